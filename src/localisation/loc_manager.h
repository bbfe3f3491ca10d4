#pragma once
// LocManager: the string table and the current language. It loads the table and the
// languages' font overrides when it initialises, picks the language before its first
// update (the stored choice under "CurrentLanguage", else the device's language), hands
// out texts by line number with "[k]" placeholders filled in, knows which language runs
// right to left, and tells every label to refresh when the language changes. On keyboard
// builds the back-quote key steps through the languages.
//
// The text operations are static and work on the registered instance; without one they
// log the missing-instance error and answer empty.
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/manager.h"
#include "localisation/font_override_scriptable.h"
#include "localisation/loc_ids.h"
#include "localisation/loc_languages.h"
#include "localisation/loc_string_table.h"
#include "platform/engine/data_asset.h"

namespace localisation {

class LocManager : public core::Manager::ManagerBase<LocManager> {
 public:
  using LanguageStrings = localisation::LanguageStrings;
  enum class FontStyles { Normal = 0, Stroked = 1, Underlined = 2 };

  static constexpr const char* locFileName = "CSVs/Loc_Strings";
  static constexpr const char* prefsKey = "CurrentLanguage";

  // The line's text in the current language; "" when the line is not in the table.
  static std::string Get(int csvLineNo);
  static std::string Get(LocIDs locID) { return Get(static_cast<int>(locID)); }
  // The same, reporting whether the line exists.
  static bool Get(int csvLineNo, std::string& output);
  static bool Get(LocIDs locID, std::string& output) {
    return Get(static_cast<int>(locID), output);
  }
  // The line's text in `language` ("" with an error when the line or language is not
  // there).
  static std::string Get(LocIDs locID, LocLanguages language);
  // By a LocIDs name ("Play"); an unknown name logs an error and gives "".
  static std::string Get(std::string_view locIDName);
  static std::string Get(std::string_view locIDName, LocLanguages language);
  // The text with every "[k]" replaced by subStrings[k] (one pass: a substituted text is
  // not searched again); placeholders without a substring stay as they are.
  static std::string Get(LocIDs locID, const std::vector<std::string>& subStrings);
  static std::string GetWithSubstrings(LocIDs locID, const std::vector<std::string>& substrings);
  // Each "[k]" replaced by the current-language text of substrings[k].
  static std::string GetWithSubstrings(LocIDs locID, std::span<const LocIDs> substrings);
  static std::string GetWithSubstrings(LocIDs locID, std::initializer_list<LocIDs> substrings) {
    return GetWithSubstrings(locID, std::span<const LocIDs>(substrings.begin(), substrings.size()));
  }
  // Marks a text to be put in the table later; returns it unchanged.
  static std::string GetLater(std::string input) { return input; }

  // 0 < line <= the number of table lines.
  static bool IsValidCSVLineNo(int csvLineNo);

  // Switches language and refreshes every label; the choice is not stored.
  static void SetLanguage(LocLanguages language);
  // Stores the current language under "CurrentLanguage" and writes every changed value.
  static void SaveLanguageSelection();
  // Refresh of every active label in the loaded scenes.
  static void RefreshAllLocalizedText();

  static bool IsLanguageRightToLeft();
  static bool IsLanguageRightToLeft(LocLanguages language) {
    return language == LocLanguages::Arabic;
  }
  // The current language's override, its font and its rich text font (nullptr / "" when
  // it has none).
  static const FontOverrideScriptable* GetOverrideFont();
  static std::string GetLanguageOverrideFont();
  static std::string GetLanguageOverrideRichTextFont();

  // The game's language for the device's language.
  static LocLanguages GetInstalledLanguage();

  LocLanguages CurrentLanguage() const { return currentLanguage; }
  const std::vector<LanguageStrings>& AllText() const { return allText; }
  const FontOverrideScriptable* FontOverride(LocLanguages language) const;

  void Save() override {}

 protected:
  void Initialise() override;
  void Start() override;
  void Update() override;

 private:
  void LoadFontOverrides();
  // The table from its text resource; empty, with the error logged, when it cannot be read.
  static std::vector<LanguageStrings> GetLanguageStrings();
  static LocManager* Current();
  void SwitchToNextLanguage();

  std::array<platform::DataRef<FontOverrideScriptable>, kLanguageCount> fontOverrides;
  std::vector<LanguageStrings> allText;
  LocLanguages currentLanguage = LocLanguages::English;
};

}  // namespace localisation

SK_ENUM_NAMES(localisation::LocManager::FontStyles,
              SK_ENUM_VALUE(localisation::LocManager::FontStyles, Normal),
              SK_ENUM_VALUE(localisation::LocManager::FontStyles, Stroked),
              SK_ENUM_VALUE(localisation::LocManager::FontStyles, Underlined));
