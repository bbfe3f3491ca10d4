// The device's language: locale names read as languages, and the game's language for each.
#include "localisation/device_language.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdk/device_language.h"

namespace {
using localisation::LanguageForSystemLanguage;
using localisation::LocLanguages;
using localisation::SystemLanguage;
using localisation::SystemLanguageFromLocale;

// Each row is checked in two steps, from locale name to system language and from there to the
// game's language, so a failure shows which step is wrong.
TEST(DeviceLanguage, LocaleNamesMapToTheGamesLanguages) {
  struct Case {
    const char* locale;
    SystemLanguage system;
    LocLanguages game;
  };
  // The rows cover both separators, encoding and modifier suffixes, and letter case. For Chinese a
  // script beats a region: zh_HK is Traditional, but zh-Hans-HK is Simplified. Plain zh names
  // neither script, so the game falls back to English, as it does for languages it lacks. Both
  // kinds of Portuguese give the Brazilian texts.
  const Case cases[] = {
      {"ar_EG.UTF-8", SystemLanguage::Arabic, LocLanguages::Arabic},
      {"fr_FR.UTF-8", SystemLanguage::French, LocLanguages::French},
      {"fr-CA", SystemLanguage::French, LocLanguages::French},
      {"de_DE@euro", SystemLanguage::German, LocLanguages::German},
      {"it", SystemLanguage::Italian, LocLanguages::Italian},
      {"ja_JP", SystemLanguage::Japanese, LocLanguages::Japanese},
      {"ko-KR", SystemLanguage::Korean, LocLanguages::Korean},
      {"pt_PT", SystemLanguage::Portuguese, LocLanguages::Brazilian_Portuguese},
      {"pt-BR", SystemLanguage::Portuguese, LocLanguages::Brazilian_Portuguese},
      {"ru_RU.KOI8-R", SystemLanguage::Russian, LocLanguages::Russian},
      {"ES_es", SystemLanguage::Spanish, LocLanguages::Spanish},
      {"th_TH", SystemLanguage::Thai, LocLanguages::Thai},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, LocLanguages::Chinese_Simplified},
      {"zh-SG", SystemLanguage::ChineseSimplified, LocLanguages::Chinese_Simplified},
      {"zh-Hans-HK", SystemLanguage::ChineseSimplified, LocLanguages::Chinese_Simplified},
      {"zh_TW", SystemLanguage::ChineseTraditional, LocLanguages::Chinese_Traditional},
      {"zh_HK.Big5", SystemLanguage::ChineseTraditional, LocLanguages::Chinese_Traditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional, LocLanguages::Chinese_Traditional},
      {"zh", SystemLanguage::Chinese, LocLanguages::English},
      {"zh.UTF-8", SystemLanguage::Chinese, LocLanguages::English},
      {"en_US.UTF-8", SystemLanguage::English, LocLanguages::English},
      {"nl_NL", SystemLanguage::Other, LocLanguages::English},
      {"C", SystemLanguage::Unknown, LocLanguages::English},
      {"POSIX", SystemLanguage::Unknown, LocLanguages::English},
      {"C.UTF-8", SystemLanguage::Unknown, LocLanguages::English},
      {"", SystemLanguage::Unknown, LocLanguages::English},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.system) << c.locale;
    // Uses the computed system language and not the table's, so this checks the whole chain from
    // the locale name.
    EXPECT_EQ(LanguageForSystemLanguage(SystemLanguageFromLocale(c.locale)), c.game) << c.locale;
  }
}

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvironmentLocale : public ::testing::Test {
 protected:
  // Starts every test with the three variables unset and no locale set by hand, so the machine's
  // own settings cannot change the result.
  EnvironmentLocale() {
    for (int i = 0; i < 3; ++i) {
      // The value is copied into a string before unsetenv, because the pointer from getenv need
      // not stay valid once the environment changes.
      const char* value = std::getenv(kNames[i]);
      // Unset and empty are kept apart, so a variable that was set to nothing is put back as empty
      // and not removed.
      saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(kNames[i]);
    }
    platform::DeviceLanguage::SetLocale(std::nullopt);
  }
  // The environment belongs to the whole process, so without this the values set here would reach
  // every later test.
  ~EnvironmentLocale() override {
    for (int i = 0; i < 3; ++i) {
      if (saved[i])
        ::setenv(kNames[i], saved[i]->c_str(), 1);
      else
        ::unsetenv(kNames[i]);
    }
    // The locale set by hand is also process-wide and would otherwise go on hiding the variables.
    platform::DeviceLanguage::SetLocale(std::nullopt);
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Filled by the constructor at the same index as kNames, and nullopt where the variable was not
  // set.
  std::optional<std::string> saved[3];
};

// The variables are added from the weakest to the strongest and none is removed, so each check
// shows the new one winning over those already there.
TEST_F(EnvironmentLocale, LcAllThenLcMessagesThenLangNameTheLanguage) {
  // With nothing set the result is an empty name, which the table above reads as Unknown and so as
  // English.
  EXPECT_EQ(platform::DeviceLanguage::Locale(), "");
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(platform::DeviceLanguage::Locale(), "de_DE.UTF-8");
  ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
  EXPECT_EQ(platform::DeviceLanguage::Locale(), "fr_FR.UTF-8");
  ::setenv("LC_ALL", "", 1);
  EXPECT_EQ(platform::DeviceLanguage::Locale(), "fr_FR.UTF-8") << "an empty LC_ALL is not set";
  ::setenv("LC_ALL", "ja_JP", 1);
  EXPECT_EQ(platform::DeviceLanguage::Locale(), "ja_JP");
  // LC_ALL still holds ja_JP here, so the answer can only come from the locale set by hand.
  platform::DeviceLanguage::SetLocale("ko_KR");
  EXPECT_EQ(platform::DeviceLanguage::Locale(), "ko_KR") << "a front-end's own source wins";
}

}  // namespace
