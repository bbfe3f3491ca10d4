#pragma once
// UiText: text in an interface rectangle — rich text (text_layout.h), nine alignments,
// wrapping at spaces, auto-size between limits, bold, an outline (stroke) drawn around
// every glyph, and inline sprites from `spriteAtlas`.
//
// The text is laid out when it is drawn or measured, and again only after something that
// changes the layout (text, size, rectangle); headless nothing is laid out unless asked.
// Fonts: the interface font (UiFonts), loaded on first need.
#include <string>
#include <string_view>

#include "platform/engine/data_asset.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

class UiText : public Graphic {
 public:
  static void DescribeFields(FieldTable<UiText>& t) {
    Graphic::DescribeFields(t);
    t.Add("text", &UiText::text);
    t.Add("fontSize", &UiText::fontSize).InRange(1, 1000);
    t.Add("bold", &UiText::bold);
    t.Add("alignment", &UiText::alignment);
    t.Add("wrap", &UiText::wrap);
    t.Add("richText", &UiText::richText);
    t.Add("autoSize", &UiText::autoSize);
    t.Add("minSize", &UiText::minSize).InRange(1, 1000);
    t.Add("maxSize", &UiText::maxSize).InRange(1, 1000);
    t.Add("lineSpacing", &UiText::lineSpacing).InRange(0.1, 10);
    t.Add("outlineColor", &UiText::outlineColor);
    t.Add("outlineWidth", &UiText::outlineWidth).InRange(0, 64);
    t.Add("spriteAtlas", &UiText::spriteAtlas);
  }

  const std::string& Text() const { return text; }
  // Keeps the layout when the text is the same.
  void SetText(std::string_view value);
  float FontSize() const { return fontSize; }
  void SetFontSize(float value);
  void SetAlignment(UiAlignment value);
  void SetBold(bool value);

  // The layout for the current rectangle (built now if anything changed); nullptr when
  // no font can be had.
  const TextLayout* Layout();
  // The size the text wants on unbroken lines (what a content size fitter uses).
  Vector2 PreferredSize();
  // The size used after auto-size.
  float ResolvedFontSize();

  void Populate(UiDrawContext& context) override;
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  std::string text;
  float fontSize = 40.0f;
  bool bold = false;
  UiAlignment alignment = UiAlignment::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  bool autoSize = false;
  float minSize = 18.0f;
  float maxSize = 72.0f;
  float lineSpacing = 1.0f;
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;  // reference units; 0 draws no outline
  DataRef<SpriteAtlas> spriteAtlas;

 private:
  // What the layout was built from.
  struct Key {
    std::string text;
    float fontSize = 0, width = -1, height = -1, minSize = 0, maxSize = 0, lineSpacing = 0;
    Color color;
    bool bold = false, wrap = false, richText = false, autoSize = false;
    UiAlignment alignment = UiAlignment::MiddleCenter;
  };
  bool KeyChanged() const;
  RichText parsed;
  TextLayout layout;
  // The preferred size, kept while what it depends on stays the same.
  RichText measuredText;
  TextLayout measuredLayout;
  Key measured;
  Vector2 preferred;
  bool hasPreferred = false;
  Key built;
  bool hasLayout = false;
};

// The interface font: the one the renderer baked, else the default font loaded on first
// use (headless layout and tests). nullptr when neither can be had.
class UiFonts {
 public:
  static const FontAtlas* Default();
  // The renderer's atlas (or nullptr to fall back to loading one).
  static void SetDefault(const FontAtlas* font);
};

}  // namespace platform
