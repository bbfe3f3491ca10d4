#pragma once
// A language's font override, a data asset at content/data/Localisation/<Language>_
// FontOverride.json: the fonts and materials its labels use instead of their own, and how
// much larger or smaller its text is set. A language without one keeps each label's own
// font and size.
#include <string>
#include <vector>

#include "platform/engine/fields.h"

namespace localisation {

struct FontOverrideScriptable {
  static void DescribeFields(platform::FieldTable<FontOverrideScriptable>& t) {
    t.Add("font", &FontOverrideScriptable::font);
    t.Add("richTextFont", &FontOverrideScriptable::richTextFont);
    t.Add("normalMaterial", &FontOverrideScriptable::normalMaterial);
    t.Add("strokedMaterial", &FontOverrideScriptable::strokedMaterial);
    t.Add("underlinedMaterial", &FontOverrideScriptable::underlinedMaterial);
    t.Add("fontSizePercentage", &FontOverrideScriptable::fontSizePercentage).InRange(0.1, 10);
    t.Add("richTextFontSizePercentage", &FontOverrideScriptable::richTextFontSizePercentage)
        .InRange(0.1, 10);
  }

  // Font names of the interface text and of the rich text renderer; "" for none.
  std::string font;
  std::string richTextFont;
  // Materials of the rich text font; "" for none.
  std::string normalMaterial;
  std::string strokedMaterial;
  std::string underlinedMaterial;
  // Text size relative to a label's own.
  float fontSizePercentage = 1.0f;
  float richTextFontSizePercentage = 1.0f;
};

// What `skedaddle validate` says of the overrides in content/data/Localisation/: each
// file is named "<Language>_FontOverride.json" after a LocLanguages value and loads.
std::vector<std::string> CheckFontOverrideAssets();

}  // namespace localisation
