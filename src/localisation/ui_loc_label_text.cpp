/*
 * Puts localised lines and their colour on an engine text component, and resizes that component
 * when a language's font override calls for it. Init must find the component and note its size at
 * that moment before anything else has effect: until then colour reads come from the base class
 * and the setters return at once. Both label classes follow the same steps and share the
 * upper-casing, lookup and scaling helpers; they differ in the override fields they read and in
 * the right-to-left flag.
 */
#include "localisation/ui_loc_label_text.h"

#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace localisation {

SK_REGISTER_COMPONENT(UILocLabelText);
SK_REGISTER_COMPONENT(UILocLabelTextMesh);

// Works byte by byte with no nesting: the first closing mark ends a tag, and an unclosed one
// shields the rest of the text. "go [name] now" becomes "GO [name] NOW".
std::string ToUpperOutsideTags(const std::string& text) {
  std::string out = text;
  bool inTag = false;
  bool inPlaceholder = false;
  for (char& c : out) {
    if (c == '<') inTag = true;
    if (c == '[') inPlaceholder = true;
    if (!inTag && !inPlaceholder && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '>') inTag = false;
    if (c == ']') inPlaceholder = false;
  }
  return out;
}

namespace {
// The text component on the label's object; an error naming the object when there is none.
platform::UiText* FindText(const platform::Component& label) {
  auto* text = label.GetComponent<platform::UiText>();
  if (!text)
    platform::Log::Error("Could not find Text component attached to '" + label.GetObject().Name() +
                         "'");
  return text;
}

// A size scaled by an override's percentage, cut to a whole number (never below 1).
float ScaledSize(float original, float percentage) {
  // With an original of 33 and a percentage of 0.85 the product 28.05 becomes 28.
  return std::max(1.0f, std::floor(original * percentage));
}
}  // namespace

// ---- UILocLabelText ----

platform::Color UILocLabelText::TextColour() const {
  return textLabel ? textLabel->GetColor() : UILocLabelBase::TextColour();
}

void UILocLabelText::SetTextColour(const platform::Color& colour) {
  if (textLabel) textLabel->SetColor(colour);
}

void UILocLabelText::Init() {
  platform::UiText* text = FindText(*this);
  if (!text) return;
  textLabel = text;
  originalTextSize = text->FontSize();
}

void UILocLabelText::SetTextContent(const std::string& text, bool isRightToLeftLanguage) {
  (void)isRightToLeftLanguage;  // plain interface text has no direction of its own
  if (!textLabel) return;
  textLabel->SetText(forceUpperCase ? ToUpperOutsideTags(text) : text);
}

// Scales from the size noted in Init, not the current one, so repeated overrides do not compound;
// no override or an empty font name puts that size back.
void UILocLabelText::OverrideFont(const FontOverrideScriptable* fontOverride) {
  if (!textLabel) return;
  if (fontOverride && !fontOverride->font.empty())
    textLabel->SetFontSize(ScaledSize(originalTextSize, fontOverride->fontSizePercentage));
  else
    textLabel->SetFontSize(originalTextSize);
}

// ---- UILocLabelTextMesh ----

platform::Color UILocLabelTextMesh::TextColour() const {
  return textMesh ? textMesh->GetColor() : UILocLabelBase::TextColour();
}

void UILocLabelTextMesh::SetTextColour(const platform::Color& colour) {
  if (textMesh) textMesh->SetColor(colour);
}

void UILocLabelTextMesh::Init() {
  platform::UiText* text = FindText(*this);
  if (!text) return;
  textMesh = text;
  originalTextSize = text->FontSize();
}

void UILocLabelTextMesh::SetTextContent(const std::string& text, bool isRightToLeftLanguage) {
  if (!textMesh) return;
  isRightToLeftText = isRightToLeftLanguage;
  textMesh->SetText(forceUpperCase ? ToUpperOutsideTags(text) : text);
}

void UILocLabelTextMesh::OverrideFont(const FontOverrideScriptable* fontOverride) {
  if (!textMesh) return;
  if (fontOverride && !fontOverride->richTextFont.empty())
    textMesh->SetFontSize(ScaledSize(originalTextSize, fontOverride->richTextFontSizePercentage));
  else
    textMesh->SetFontSize(originalTextSize);
}

}  // namespace localisation
