#pragma once
// The text kinds of label, both showing their line on the interface toolkit's text
// component (platform::UiText) on the same object:
//   UILocLabelText      plain interface text; a font override scales its size by the
//                       override's fontSizePercentage;
//   UILocLabelTextMesh  rich text (inline sprites, colours); an override with a rich
//                       text font scales by richTextFontSizePercentage; it keeps the
//                       right-to-left flag of the language it shows.
// The toolkit draws every text in its one interface font and has no named materials yet,
// so an override changes the size; its font and material names wait for the toolkit's
// per-language fonts.
#include <string>

#include "localisation/loc_manager.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_text.h"

namespace localisation {

// `text` with ASCII letters upper-cased, leaving rich text tags ("<sprite=1>") and
// placeholders as they are.
std::string ToUpperOutsideTags(const std::string& text);

class UILocLabelText : public UILocLabelBase {
 public:
  static void DescribeFields(platform::FieldTable<UILocLabelText>& t) {
    UILocLabelBase::DescribeFields(t);
    t.Add("forceUpperCase", &UILocLabelText::forceUpperCase);
  }

  bool forceUpperCase = false;
  // The text size the component had when the label found it.
  float originalTextSize = 0.0f;

  platform::UiText* TextLabel() const { return textLabel.Get(); }

  platform::Color TextColour() const override;
  void SetTextColour(const platform::Color& colour) override;
  bool IsTextInitialised() const override { return static_cast<bool>(textLabel); }
  void Init() override;
  void SetTextContent(const std::string& text, bool isRightToLeftLanguage) override;
  void OverrideFont(const FontOverrideScriptable* fontOverride) override;

 protected:
  platform::Ref<platform::UiText> textLabel;
};

class UILocLabelTextMesh : public UILocLabelBase {
 public:
  static void DescribeFields(platform::FieldTable<UILocLabelTextMesh>& t) {
    UILocLabelBase::DescribeFields(t);
    t.Add("forceUpperCase", &UILocLabelTextMesh::forceUpperCase);
    t.Add("translatedFontStyle", &UILocLabelTextMesh::translatedFontStyle);
  }

  bool forceUpperCase = false;
  LocManager::FontStyles translatedFontStyle = LocManager::FontStyles::Stroked;
  float originalTextSize = 0.0f;

  platform::UiText* TextMesh() const { return textMesh.Get(); }
  // The flag of the language last shown: true while an Arabic text is shown.
  bool IsRightToLeftText() const { return isRightToLeftText; }

  platform::Color TextColour() const override;
  void SetTextColour(const platform::Color& colour) override;
  bool IsTextInitialised() const override { return static_cast<bool>(textMesh); }
  void Init() override;
  void SetTextContent(const std::string& text, bool isRightToLeftLanguage) override;
  void OverrideFont(const FontOverrideScriptable* fontOverride) override;

 protected:
  platform::Ref<platform::UiText> textMesh;
  bool isRightToLeftText = false;
};

}  // namespace localisation
