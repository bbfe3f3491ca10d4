// LocManager: loading the table (and both of its errors), the text operations, the
// language at start and the stored choice, the back-quote shortcut and font overrides.
#include "localisation/loc_manager.h"

#include <gtest/gtest.h>

#include "core/prefs_value_handler.h"
#include "core/service_slot.h"
#include "localisation/loc_test_support.h"
#include "localisation/text_callout_service.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"

namespace {
using namespace localisation;
using loctest::Line;
using loctest::LineOf;
using platform::LogCapture;
using platform::LogLevel;

// Lines 2 .. 5: Game_Title, Confirm_Yes (one text per language), Confirm_No (two
// placeholders), Confirm_Ok (empty in English).
std::string SmallTable() {
  // A row is found by its position, so the order here has to match LocIDs. A row put in or left
  // out would shift every text after it.
  return loctest::Join({loctest::Header(), Line("Game_Title", "Skedaddle"),
                        LineOf("Confirm_Yes", {"Yes", "Oui", "Sì", "Ja", "Sí", "是", "是", "はい",
                                               "예", "Sim", "Да", "ใช่", "نعم"}),
                        Line("Confirm_No", "[0] of [1], [2] left"), LineOf("Confirm_Ok", {""})});
}

class LocManagerCore : public loctest::LocManagerTest {
 protected:
  // The cache of font overrides outlasts a test, so it is emptied before and after each one.
  // Otherwise an override file written by one test could still be found by the next.
  LocManagerCore() { platform::DataRef<FontOverrideScriptable>::ClearCache(); }
  ~LocManagerCore() override { platform::DataRef<FontOverrideScriptable>::ClearCache(); }
};

TEST_F(LocManagerCore, AMissingTableLogsTheOpenErrorAndLeavesNoTexts) {
  LogCapture log;
  // No table has been written, so the manager starts with nothing to read.
  StartManager();
  const auto errors = log.Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can only match at the very start, so this checks how the
  // message begins.
  EXPECT_EQ(errors[0].rfind("Could not open CSV file Resources/CSVs/Loc_Strings", 0), 0u)
      << errors[0];
  EXPECT_NE(errors[0].find("text asset"), std::string::npos) << errors[0];
  EXPECT_FALSE(LocManager::IsValidCSVLineNo(1));
  EXPECT_EQ(LocManager::Get(LocIDs::Game_Title), "");
}

TEST_F(LocManagerCore, ALineWithTooFewColumnsLogsTheColumnError) {
  WriteTable(loctest::Header() + "\nGame_Title\tSkedaddle\tSkedaddle\n");
  LogCapture log;
  StartManager();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Error parsing 'Loc_Strings.csv' line 1: Incorrect number of columns "
                           "(has 2, expected 13\nGame_Title\tSkedaddle\tSkedaddle"));
  EXPECT_FALSE(LocManager::IsValidCSVLineNo(1)) << "a broken table gives no texts at all";
}

TEST_F(LocManagerCore, TextsByLineIdAndName) {
  WriteTable(SmallTable());
  StartManager();
  EXPECT_EQ(LocManager::Get(2), "Skedaddle");
  EXPECT_EQ(LocManager::Get(LocIDs::Confirm_Yes), "Yes");
  EXPECT_EQ(LocManager::Get(1), "ENGLISH") << "line 1 is the header";
  // The table has five lines, so 6 is the first number past the end, and 0 is outside because
  // lines count from 1.
  for (int outside : {0, -1, 6, 1000}) {
    // Starts with old text to show that a failed Get clears the string and does not leave the
    // caller with a previous value.
    std::string out = "stale";
    EXPECT_FALSE(LocManager::Get(outside, out)) << outside;
    EXPECT_EQ(out, "") << outside;
    EXPECT_EQ(LocManager::Get(outside), "") << outside;
    EXPECT_FALSE(LocManager::IsValidCSVLineNo(outside)) << outside;
  }
  std::string out;
  // The return value tells whether the line exists, not whether it has text. That is how an empty
  // text differs from a missing line.
  EXPECT_TRUE(LocManager::Get(LocIDs::Confirm_Ok, out)) << "an empty text still exists";
  EXPECT_EQ(out, "");
  EXPECT_TRUE(LocManager::IsValidCSVLineNo(5));

  // The language is passed in, so the current language does not matter and does not change.
  EXPECT_EQ(LocManager::Get(LocIDs::Confirm_Yes, LocLanguages::Japanese), "はい");
  EXPECT_EQ(LocManager::Get("Confirm_Yes", LocLanguages::Arabic), "نعم");
  EXPECT_EQ(LocManager::Get("Game_Title"), "Skedaddle");
  // Capture starts only now, so nothing logged by the lookups above is part of the count below.
  LogCapture log;
  EXPECT_EQ(LocManager::Get("Confirm_Maybe"), "");
  EXPECT_EQ(LocManager::Get(LocIDs::Play, LocLanguages::French), "") << "line 7 is not there";
  // The languages are numbered 0 to 12, so 13 is the first value outside them.
  EXPECT_EQ(LocManager::Get(LocIDs::Confirm_Yes, static_cast<LocLanguages>(13)), "");
  // One error for each of the three failed lookups: an unknown name, a missing line and an
  // undefined language.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(LocManager::GetLater("later"), "later");
}

// Every boot reads the table again: an edited table gives its new texts, the earlier one
// its own again (a parsed table is kept only with the text it came from).
TEST_F(LocManagerCore, EachBootGivesTheTextsOfTheTableAsItIsThen) {
  const std::string small = SmallTable();
  const std::string edited = loctest::Join({loctest::Header(), Line("Game_Title", "Scram")});
  // The small table comes back in the third round, so a stored parse of the edited one must not be
  // used for it.
  for (const std::string* table : {&small, &edited, &small}) {
    WriteTable(*table);
    LocManager* manager = StartManager();
    EXPECT_EQ(LocManager::Get(LocIDs::Game_Title), table == &edited ? "Scram" : "Skedaddle");
    EXPECT_EQ(LocManager::IsValidCSVLineNo(5), table != &edited);
    // The manager is destroyed at once so that the next round boots a new one and reads the table
    // again.
    platform::DestroyImmediate(&manager->GetObject());
  }
}

TEST_F(LocManagerCore, SubstitutionsFillNumberedPlaceholders) {
  WriteTable(SmallTable());
  StartManager();
  // Two values fill [0] and [1]. The placeholder [2] has no value and stays in the text as it is.
  EXPECT_EQ(LocManager::GetWithSubstrings(LocIDs::Confirm_No, {"3", "10"}), "3 of 10, [2] left");
  EXPECT_EQ(LocManager::Get(LocIDs::Confirm_No, std::vector<std::string>{"a", "b", "c"}),
            "a of b, c left");
  EXPECT_EQ(LocManager::GetWithSubstrings(LocIDs::Confirm_No, std::vector<std::string>{}),
            "[0] of [1], [2] left");
  // German is set because the next call passes line ids, whose texts are looked up in the current
  // language: Confirm_Yes becomes Ja.
  LocManager::SetLanguage(LocLanguages::German);
  EXPECT_EQ(
      LocManager::GetWithSubstrings(LocIDs::Confirm_No, {LocIDs::Confirm_Yes, LocIDs::Game_Title}),
      "Ja of Skedaddle, [2] left");
}

// Each row is a separate boot with its own device locale and stored number.
TEST_F(LocManagerCore, TheStartingLanguageIsTheStoredChoiceElseTheDevices) {
  struct Case {
    const char* locale;
    // Not set means that the key is missing from the store, which is different from a stored 0.
    std::optional<int> stored;
    LocLanguages expected;
    int errors;
  };
  // A stored 3 gives German over a French device, and a stored 0 is a real choice of English. The
  // numbers 13 and -1 fall outside 0 to 12, so they log one error and the device's language is
  // used.
  const Case cases[] = {
      {"fr_FR.UTF-8", std::nullopt, LocLanguages::French, 0},
      {"zh", std::nullopt, LocLanguages::English, 0},
      {"pt_PT", std::nullopt, LocLanguages::Brazilian_Portuguese, 0},
      {"fr_FR.UTF-8", 3, LocLanguages::German, 0},
      {"fr_FR.UTF-8", 0, LocLanguages::English, 0},
      {"ja_JP", 13, LocLanguages::Japanese, 1},
      {"ja_JP", -1, LocLanguages::Japanese, 1},
  };
  for (const auto& c : cases) {
    // Both the handler's state and the store are cleared, or the choice of one row could carry
    // over into the next.
    core::PrefsValueHandler::ResetForTests();
    store.DeleteAll();
    platform::DeviceLanguage::SetLocale(c.locale);
    // The locale and the stored number have to be in place before StartManager, because the
    // language is chosen as the manager starts.
    if (c.stored) store.SetInt("CurrentLanguage", *c.stored);
    WriteTable(SmallTable());
    LogCapture log;
    auto* manager = StartManager();
    EXPECT_EQ(manager->CurrentLanguage(), c.expected) << c.locale;
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.locale;
    platform::DestroyImmediate(&manager->GetObject());
  }
}

TEST_F(LocManagerCore, OnlySavingTheSelectionStoresTheLanguage) {
  platform::DeviceLanguage::SetLocale("it_IT");
  WriteTable(SmallTable());
  auto* manager = StartManager();
  EXPECT_EQ(manager->CurrentLanguage(), LocLanguages::Italian);
  // Saves whatever is waiting to be written, so a key that is still missing afterwards shows that
  // the start itself marked nothing for saving.
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_FALSE(store.HasKey("CurrentLanguage")) << "the first start stores nothing";

  // The texts change at once, while the stored choice waits for SaveLanguageSelection.
  LocManager::SetLanguage(LocLanguages::Russian);
  EXPECT_EQ(LocManager::Get(LocIDs::Confirm_Yes), "Да");
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_FALSE(store.HasKey("CurrentLanguage")) << "SetLanguage does not store";

  LocManager::SetLanguage(LocLanguages::Italian);
  LocManager::SaveLanguageSelection();
  // Italian is number 2. The fallback of -1 is no valid language, so a missing key cannot pass for
  // a stored one.
  EXPECT_EQ(store.GetInt("CurrentLanguage", -1), 2)
      << "the player's pick is stored, also when it is the device's language";
  LocManager::SetLanguage(LocLanguages::Thai);
  LocManager::SaveLanguageSelection();
  EXPECT_EQ(store.GetInt("CurrentLanguage", -1), 11) << "written without another save point";

  LogCapture log;
  // A language outside the list is refused with one error, and the current one stays.
  LocManager::SetLanguage(static_cast<LocLanguages>(40));
  EXPECT_EQ(manager->CurrentLanguage(), LocLanguages::Thai);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Stands in for the on-screen callouts and keeps their texts in order.
struct RecordedCallouts : ITextCalloutService {
  void SpawnScreenText(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

TEST_F(LocManagerCore, BackQuoteStepsToTheNextLanguageStoresItAndSaysSo) {
  WriteTable(SmallTable());
  auto* manager = StartManager();
  RecordedCallouts callouts;
  // The service is found through this slot. The recorder is a local variable, so it has to be
  // taken out again before the test ends.
  core::ServiceSlot<ITextCalloutService>::Register(*manager, callouts);
  // Thai is number 11, so three presses give 12, then wrap round to 0, then 1. That covers the
  // step past the last language.
  LocManager::SetLanguage(LocLanguages::Thai);

  const LocLanguages expected[] = {LocLanguages::Arabic, LocLanguages::English,
                                   LocLanguages::French};
  for (LocLanguages language : expected) {
    // A press and a release, with a frame after each, so that every round is a new key press and
    // not one held down.
    platform::Input::SubmitKey(platform::KeyCode::BackQuote, true);
    Frames(1);
    platform::Input::SubmitKey(platform::KeyCode::BackQuote, false);
    Frames(1);
    EXPECT_EQ(manager->CurrentLanguage(), language);
    // The shortcut stores its choice itself, as nothing here calls a save.
    EXPECT_EQ(store.GetInt("CurrentLanguage", -1), static_cast<int>(language));
  }
  EXPECT_EQ(callouts.texts,
            (std::vector<std::string>{"Changed language to: Arabic", "Changed language to: English",
                                      "Changed language to: French"}));
  // From here on no callout service is registered, which sets up the last press.
  core::ServiceSlot<ITextCalloutService>::Unregister(callouts);

  platform::Input::SubmitKey(platform::KeyCode::BackQuote, true);
  Frames(1);
  // The step from French to Italian still happens, so changing the language does not depend on the
  // callout.
  EXPECT_EQ(manager->CurrentLanguage(), LocLanguages::Italian) << "no callout manager: no callout";
  // Still the three texts from the loop, so the recorder was not called after it was taken out.
  EXPECT_EQ(callouts.texts.size(), 3u);
}

TEST_F(LocManagerCore, FontOverridesAreDataAssetsPerLanguage) {
  WriteTable(SmallTable());
  content.Write(
      "data/Localisation/French_FontOverride.json",
      R"({"font": "NotoSans", "richTextFont": "NotoSans SDF", "fontSizePercentage": 0.9})");
  // The size is text where a number belongs, so this file exists but cannot be read as an
  // override.
  content.Write("data/Localisation/German_FontOverride.json", R"({"fontSizePercentage": "big"})");
  // Capture has to start before the manager, since the overrides are looked up and reported as it
  // starts.
  LogCapture log;
  auto* manager = StartManager();
  // The expected list begins with a comma because the message puts one before every name. French
  // is absent as the only language with a working override.
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "No FontOverride found for , Italian, German, Spanish, "
                           "Chinese_Simplified, Chinese_Traditional, Japanese, Korean, "
                           "Brazilian_Portuguese, Russian, Thai, Arabic"))
      << "English needs none; a broken one counts as missing";
  // The unreadable file gets an error of its own naming it, besides being listed in the warning.
  EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "German_FontOverride.json"));

  ASSERT_NE(manager->FontOverride(LocLanguages::French), nullptr);
  // A broken override gives null, the same as a missing one, so callers have only one case to
  // handle.
  EXPECT_EQ(manager->FontOverride(LocLanguages::German), nullptr);
  EXPECT_EQ(LocManager::GetOverrideFont(), nullptr) << "English has none";
  // The calls without a language argument follow the current language, so French has to be chosen
  // before its fonts can be read.
  LocManager::SetLanguage(LocLanguages::French);
  EXPECT_EQ(LocManager::GetLanguageOverrideFont(), "NotoSans");
  EXPECT_EQ(LocManager::GetLanguageOverrideRichTextFont(), "NotoSans SDF");
  EXPECT_FLOAT_EQ(LocManager::GetOverrideFont()->fontSizePercentage, 0.9f);
  // The French file leaves this field out, so it keeps its default of 1.
  EXPECT_FLOAT_EQ(LocManager::GetOverrideFont()->richTextFontSizePercentage, 1.0f);
}

TEST_F(LocManagerCore, OnlyArabicRunsRightToLeft) {
  WriteTable(SmallTable());
  StartManager();
  // Goes through the enum's own entries, so a language added later is checked too and is expected
  // to run left to right.
  for (const auto& entry : platform::EnumEntries<LocLanguages>()) {
    LocManager::SetLanguage(entry.value);
    EXPECT_EQ(LocManager::IsLanguageRightToLeft(), entry.value == LocLanguages::Arabic)
        << entry.name;
  }
}

}  // namespace

namespace {
using namespace localisation;

class FontOverrideFiles : public loctest::LocManagerTest {};

TEST_F(FontOverrideFiles, TheValidatorNamesBadAndStrayOverrides) {
  // Cleared before the files are written, so that overrides cached by an earlier test cannot be
  // taken for these.
  platform::DataRef<FontOverrideScriptable>::ClearCache();
  EXPECT_TRUE(CheckFontOverrideAssets().empty()) << "no folder, nothing to say";
  // A good file that must cause no report, which is why only two problems are expected from three
  // files.
  content.Write("data/Localisation/French_FontOverride.json", R"({"font": "Noto"})");
  // The size is a number this time, but 40 is out of range. The report has to name the field as
  // well as the file.
  content.Write("data/Localisation/German_FontOverride.json", R"({"fontSizePercentage": 40})");
  // The content is valid JSON, so the fault lies in the file name alone: Klingon is not one of the
  // game's languages.
  content.Write("data/Localisation/Klingon_FontOverride.json", R"({})");
  const auto problems = CheckFontOverrideAssets();
  // An assertion and not an expectation, because the lines below index into the list. They also
  // rely on the German report coming before the Klingon one.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("German_FontOverride.json"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("fontSizePercentage"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Klingon_FontOverride.json: not <Language>_FontOverride.json"),
            std::string::npos)
      << problems[1];
  platform::DataRef<FontOverrideScriptable>::ClearCache();
}

}  // namespace

// Texts asked for where no engine runs (a tool, a test without a scene) are empty and
// the program goes on.
TEST(LocManagerWithoutEngine, TextsAreEmptyAndNothingStops) {
  // An engine left over from another test would make the checks below prove nothing, so the test
  // stops here if there is one.
  ASSERT_FALSE(platform::Engine::HasCurrent());
  EXPECT_EQ(LocManager::Get(LocIDs::Play), "");
  std::string out = "stale";
  // The out string is cleared here too, just as for a missing line when the manager is running.
  EXPECT_FALSE(LocManager::Get(LocIDs::Play, out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(LocManager::IsValidCSVLineNo(2));
  // With no manager there is no current language to ask about, and the answer is left to right.
  EXPECT_FALSE(LocManager::IsLanguageRightToLeft());
}
