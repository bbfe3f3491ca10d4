/*
 * Turns a locale name into one of the game's languages in two steps: SystemLanguageFromLocale
 * lower-cases the leading code and looks it up, then LanguageForSystemLanguage maps the result
 * through a switch. Chinese alone reads past the language code, through ChineseFrom and Subtags.
 * Neither step keeps state or reports failure: an empty or unlisted name still ends in a usable
 * language, English.
 */
#include "localisation/device_language.h"

#include <string>
#include <vector>

namespace localisation {

namespace {
// Changes A to Z alone, whatever the process locale, so codes compare the same on every device.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsSeparator(char c) { return c == '_' || c == '-' || c == '.' || c == '@'; }

// The locale's parts after the language, up to its encoding or modifier, lower-cased:
// "zh_Hant_TW.UTF-8" → {"hant", "tw"}.
std::vector<std::string> Subtags(std::string_view locale) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < locale.size() && !IsSeparator(locale[i])) ++i;
  // Ends at '.' or '@' as well as at the end of the text: "zh_TW.UTF-8" gives {"tw"}, and the "-8"
  // of the encoding is not mistaken for a part.
  while (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
    // Stepping over the separator first makes every pass advance. A doubled separator, as in
    // "zh__TW", adds an empty part, which matches no script or region.
    const size_t start = ++i;
    while (i < locale.size() && !IsSeparator(locale[i])) ++i;
    parts.push_back(Lower(locale.substr(start, i - start)));
  }
  return parts;
}

SystemLanguage ChineseFrom(std::string_view locale) {
  const auto parts = Subtags(locale);
  // The script is looked for in all parts before any region counts, so "zh_Hant_CN" is traditional
  // although CN alone means simplified.
  for (const auto& part : parts) {
    if (part == "hans") return SystemLanguage::ChineseSimplified;
    if (part == "hant") return SystemLanguage::ChineseTraditional;
  }
  for (const auto& part : parts) {
    if (part == "cn" || part == "sg") return SystemLanguage::ChineseSimplified;
    if (part == "tw" || part == "hk" || part == "mo") return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::Chinese;
}
}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  size_t end = 0;
  while (end < locale.size() && !IsSeparator(locale[end])) ++end;
  const std::string code = Lower(locale.substr(0, end));
  // A name that starts with a separator has an empty code too, and "C.UTF-8" is cut to "c" before
  // this test.
  if (code.empty() || code == "c" || code == "posix") return SystemLanguage::Unknown;
  struct Code {
    const char* code;
    SystemLanguage language;
  };
  static constexpr Code kCodes[] = {
      {"ar", SystemLanguage::Arabic},  {"en", SystemLanguage::English},
      {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},
      {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},  {"pt", SystemLanguage::Portuguese},
      {"ru", SystemLanguage::Russian}, {"es", SystemLanguage::Spanish},
      {"th", SystemLanguage::Thai},
  };
  if (code == "zh") return ChineseFrom(locale);
  // The whole code must match, not its beginning: "fil" does not become French or anything else
  // listed, but Other.
  for (const auto& entry : kCodes)
    if (code == entry.code) return entry.language;
  return SystemLanguage::Other;
}

LocLanguages LanguageForSystemLanguage(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Arabic:
      return LocLanguages::Arabic;
    case SystemLanguage::French:
      return LocLanguages::French;
    case SystemLanguage::German:
      return LocLanguages::German;
    case SystemLanguage::Italian:
      return LocLanguages::Italian;
    case SystemLanguage::Japanese:
      return LocLanguages::Japanese;
    case SystemLanguage::Korean:
      return LocLanguages::Korean;
    // The region was dropped earlier, so "pt_PT" and "pt_BR" both arrive here and get the
    // Brazilian text.
    case SystemLanguage::Portuguese:
      return LocLanguages::Brazilian_Portuguese;
    case SystemLanguage::Russian:
      return LocLanguages::Russian;
    case SystemLanguage::Spanish:
      return LocLanguages::Spanish;
    case SystemLanguage::Thai:
      return LocLanguages::Thai;
    case SystemLanguage::ChineseSimplified:
      return LocLanguages::Chinese_Simplified;
    case SystemLanguage::ChineseTraditional:
      return LocLanguages::Chinese_Traditional;
    // Unknown, Other, English and unspecified Chinese land here. A SystemLanguage value added
    // without its own case would also turn into English, with no message.
    default:
      return LocLanguages::English;
  }
}

}  // namespace localisation
