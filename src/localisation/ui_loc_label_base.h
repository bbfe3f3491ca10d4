#pragma once
// UILocLabelBase: a component that shows one string-table line. It fetches the line in
// the current language, fills in its placeholders, applies the language's font override
// and right-to-left flag through its kind, and shows it again whenever the language
// changes (LocManager::RefreshAllLocalizedText). Code may set a text directly instead;
// that text stays until a line number is set again.
//
// The kinds: UILocLabelText (interface text), UILocLabelTextMesh (rich text),
// LocalisedImageSwitch (a picture per language) and LocalisedURLOpener (a link per
// language).
#include <concepts>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "localisation/font_override_scriptable.h"
#include "localisation/loc_id_property.h"
#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"

namespace localisation {

class UILocLabelBase : public platform::Component {
 public:
  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("isTranslated", &UILocLabelBase::isTranslated);
    t.Add("csvLineNo", &UILocLabelBase::csvLineNo);
    t.Add("substituteStrings", &UILocLabelBase::substituteStrings);
  }

  // False leaves the label's text alone.
  bool isTranslated = true;
  // The table line; 0 means no text.
  LocIDProperty csvLineNo{1};
  // Values for "[0]", "[1]", ...
  std::vector<std::string> substituteStrings;
  // Text set by code instead of the table, while isSetDirectly.
  std::string directText;
  bool isSetDirectly = false;

  virtual platform::Color TextColour() const { return platform::Color(1, 1, 1, 1); }
  virtual void SetTextColour(const platform::Color& colour) { (void)colour; }
  // The kind's target component is known.
  virtual bool IsTextInitialised() const = 0;
  // Finds the target component.
  virtual void Init() = 0;
  virtual void SetTextContent(const std::string& text, bool isRightToLeftLanguage) = 0;
  // The text shown when the line is empty in the current language.
  virtual std::string DefaultText() const { return "MISSING!"; }
  // Shows the line again (see the class comment).
  virtual void Refresh();
  virtual void OverrideFont(const FontOverrideScriptable* fontOverride) { (void)fontOverride; }

  void SetCSVLineNo(int line);
  void SetCSVLineNo(LocIDs id) { SetCSVLineNo(static_cast<int>(id)); }
  void SetCSVLineNo(int line, std::vector<std::string> substitutes);
  void SetCSVLineNo(LocIDs id, std::vector<std::string> substitutes) {
    SetCSVLineNo(static_cast<int>(id), std::move(substitutes));
  }
  // Substitutes of any kind, each through its text form.
  template <class First, class... Rest>
  requires(!std::same_as<std::decay_t<First>, std::vector<std::string>>) void SetCSVLineNo(
      LocIDs id, First&& first, Rest&&... rest) {
    SetCSVLineNo(id, std::vector<std::string>{SubstituteText(std::forward<First>(first)),
                                              SubstituteText(std::forward<Rest>(rest))...});
  }
  void SetSubstituteStrings(std::vector<std::string> substitutes);
  template <class... Values>
  void SetSubstituteValues(Values&&... values) {
    SetSubstituteStrings(std::vector<std::string>{SubstituteText(std::forward<Values>(values))...});
  }
  // Shows `text` (left to right) and keeps it across refreshes until a line is set.
  void SetTextDirectly(const std::string& text);

  // The text form of a substitute value: strings as they are, numbers in decimal, named
  // enumerations by name, an empty optional as ""; a value whose text form cannot be
  // written gives "Error".
  template <class V>
  static std::string SubstituteText(const V& value) {
    using D = std::decay_t<V>;
    if constexpr (std::is_convertible_v<const D&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<D, bool>) {
      return value ? "True" : "False";
    } else if constexpr (platform::NamedEnum<D>) {
      return platform::EnumName(value);
    } else if constexpr (requires {
                           value.has_value();
                           *value;
                         }) {
      return value.has_value() ? SubstituteText(*value) : std::string();
    } else {
      std::ostringstream out;
      out << value;
      if (!out) return "Error";
      return out.str();
    }
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  bool started = false;
};

}  // namespace localisation
