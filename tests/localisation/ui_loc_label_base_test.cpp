// The label base: what Refresh shows for each kind of line, substitutes, text set
// directly, the language's font override and right-to-left flag, and refreshing every
// label when the language changes.
#include "localisation/ui_loc_label_base.h"

#include <gtest/gtest.h>

#include "localisation/loc_test_support.h"
#include "platform/engine/log.h"

namespace {
using namespace localisation;
using loctest::Line;
using loctest::LineOf;
using platform::LogCapture;
using platform::LogLevel;

// A label kind that records what it was asked to show.
class RecordingLabel : public UILocLabelBase {
 public:
  // Reports the flag that Init sets, so a test can see from initialised that the base class ran
  // Init.
  bool IsTextInitialised() const override { return initialised; }
  void Init() override { initialised = true; }
  void SetTextContent(const std::string& text, bool isRightToLeftLanguage) override {
    shown = text;
    rightToLeft = isRightToLeftLanguage;
    // Counts calls, so a refresh that shows the same text again can be told from no refresh.
    ++shows;
  }
  void OverrideFont(const FontOverrideScriptable* fontOverride) override {
    lastOverride = fontOverride;
  }

  bool initialised = false;
  // A starting text that no table line holds: it tells a label that was never given a text from
  // one that was given an empty one.
  std::string shown = "untouched";
  bool rightToLeft = false;
  int shows = 0;
  const FontOverrideScriptable* lastOverride = nullptr;
};

class UILocLabel : public loctest::LocManagerTest {
 protected:
  UILocLabel() {
    // Font overrides are cached by DataRef beyond the life of one test, so the cache is cleared
    // here and again in the destructor to keep one fixture's files out of the next.
    platform::DataRef<FontOverrideScriptable>::ClearCache();
    // Rows are found by position and the ID column is not read, so these lines must stay in the
    // order of the LocIDs values the tests ask for. Confirm_Ok has no English, and its French text
    // repeats through the remaining languages.
    WriteTable(
        loctest::Join({loctest::Header(), Line("Game_Title", "Skedaddle"),
                       LineOf("Confirm_Yes", {"Yes", "Oui", "Sì", "Ja", "Sí", "是", "是", "はい",
                                              "예", "Sim", "Да", "ใช่", "نعم"}),
                       Line("Confirm_No", "[0] of [1]"), LineOf("Confirm_Ok", {"", "D'accord"})}));
    content.Write("data/Localisation/French_FontOverride.json", R"({"font": "NotoSans"})");
    // Comes last, because the manager initialises at once and needs the table to be written by
    // then.
    StartManager();
  }
  ~UILocLabel() override { platform::DataRef<FontOverrideScriptable>::ClearCache(); }

  RecordingLabel* MakeLabel(int line, const std::string& name = "Label") {
    auto* object = platform::Object::Create(name);
    // The object stays inactive until csvLineNo is set, so the refresh that comes with activation
    // already finds the right line.
    object->SetActive(false);
    auto* label = object->AddComponent<RecordingLabel>();
    label->csvLineNo = line;
    object->SetActive(true);
    Frames(1);
    return label;
  }
};

TEST_F(UILocLabel, RefreshShowsTheLineInTheCurrentLanguage) {
  auto* label = MakeLabel(static_cast<int>(LocIDs::Confirm_Yes));
  EXPECT_TRUE(label->initialised);
  EXPECT_EQ(label->shown, "Yes");
  // No frame is run between this call and the check, so the labels must be refreshed within
  // SetLanguage itself.
  LocManager::SetLanguage(LocLanguages::Korean);
  EXPECT_EQ(label->shown, "예") << "a language change refreshes every label";
}

TEST_F(UILocLabel, LineZeroEmptyAndMissingLines) {
  {
    LogCapture log;
    auto* none = MakeLabel(0);
    EXPECT_EQ(none->shown, "");
    EXPECT_TRUE(log.Entries().empty()) << "line 0 shows nothing and logs nothing";
  }
  auto* empty = MakeLabel(static_cast<int>(LocIDs::Confirm_Ok));
  EXPECT_EQ(empty->shown, "MISSING!");
  LocManager::SetLanguage(LocLanguages::French);
  EXPECT_EQ(empty->shown, "D'accord");

  LogCapture log;
  // The table has five lines, so 150 lies past its end. The label then logs an error and leaves
  // its text alone, unlike an existing line with an empty cell, which shows MISSING!.
  auto* missing = MakeLabel(150, "Title Text");
  EXPECT_EQ(missing->shown, "untouched");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Title Text: You are trying to use CSV Line No 150. However, this "
                           "Line No does not exist"));
}

TEST_F(UILocLabel, SubstitutesFillThePlaceholders) {
  auto* label = MakeLabel(static_cast<int>(LocIDs::Confirm_No));
  EXPECT_EQ(label->shown, "[0] of [1]");
  label->SetCSVLineNo(LocIDs::Confirm_No, 3, 10);
  EXPECT_EQ(label->shown, "3 of 10");
  // Replaces the values but keeps the line set before: [0] becomes nothing and [1] becomes 2.5.
  label->SetSubstituteValues(std::string(), 2.5f);
  EXPECT_EQ(label->shown, " of 2.5") << "an empty value removes its placeholder";
  label->SetSubstituteValues(std::optional<int>(), LocLanguages::Thai);
  EXPECT_EQ(label->shown, " of Thai");
  // Setting a line without values also drops the earlier ones, so the placeholders show again.
  label->SetCSVLineNo(LocIDs::Confirm_No);
  EXPECT_EQ(label->shown, "[0] of [1]") << "no values: no substitutes";
  // A vector is taken as the list of values itself, not as one value for [0].
  label->SetCSVLineNo(LocIDs::Confirm_No, std::vector<std::string>{"a", "b"});
  EXPECT_EQ(label->shown, "a of b");
}

TEST_F(UILocLabel, ATextSetDirectlyStaysUntilALineIsSet) {
  auto* label = MakeLabel(static_cast<int>(LocIDs::Game_Title));
  // Game_Title reads the same in every language, so the right-to-left flag is what shows that the
  // change arrived.
  LocManager::SetLanguage(LocLanguages::Arabic);
  EXPECT_TRUE(label->rightToLeft);
  label->SetTextDirectly("Player One");
  EXPECT_EQ(label->shown, "Player One");
  EXPECT_FALSE(label->rightToLeft) << "a direct text is shown left to right";
  LocManager::SetLanguage(LocLanguages::Spanish);
  EXPECT_EQ(label->shown, "Player One");
  // Setting a line ends the direct text and picks up the language chosen in the meantime, here
  // Spanish.
  label->SetCSVLineNo(LocIDs::Confirm_Yes);
  EXPECT_EQ(label->shown, "Sí");
}

TEST_F(UILocLabel, RightToLeftAndFontOverrideFollowTheLanguage) {
  auto* label = MakeLabel(static_cast<int>(LocIDs::Confirm_Yes));
  LocManager::SetLanguage(LocLanguages::Arabic);
  EXPECT_EQ(label->shown, "نعم");
  EXPECT_TRUE(label->rightToLeft);
  EXPECT_EQ(label->lastOverride, nullptr);
  // French is the one language for which the fixture writes an override file.
  LocManager::SetLanguage(LocLanguages::French);
  EXPECT_FALSE(label->rightToLeft);
  ASSERT_NE(label->lastOverride, nullptr);
  EXPECT_EQ(label->lastOverride->font, "NotoSans");
  LocManager::SetLanguage(LocLanguages::English);
  EXPECT_EQ(label->lastOverride, nullptr) << "a language without one clears the override";
}

TEST_F(UILocLabel, UntranslatedAndInactiveLabelsAreLeftAlone) {
  auto* untranslated = MakeLabel(static_cast<int>(LocIDs::Confirm_Yes));
  // Switched off after the first refresh, so the label already shows Yes and has to keep it when
  // German is chosen.
  untranslated->isTranslated = false;
  auto* hidden = MakeLabel(static_cast<int>(LocIDs::Confirm_Yes));
  hidden->GetObject().SetActive(false);
  // Taken after the object is hidden, so the later comparison covers the language change alone.
  const int shows = hidden->shows;
  LocManager::SetLanguage(LocLanguages::German);
  EXPECT_EQ(untranslated->shown, "Yes");
  EXPECT_EQ(hidden->shows, shows) << "only active labels are refreshed";
  hidden->GetObject().SetActive(true);
  EXPECT_EQ(hidden->shown, "Ja") << "enabling refreshes";
}

// Needs no fixture, since SubstituteText is called on the class without a label or a table. An
// empty optional gives an empty text, which is how a missing value removes its placeholder.
TEST(UILocLabelSubstitutes, ValuesBecomeTheirTextForm) {
  EXPECT_EQ(UILocLabelBase::SubstituteText(42), "42");
  EXPECT_EQ(UILocLabelBase::SubstituteText("text"), "text");
  EXPECT_EQ(UILocLabelBase::SubstituteText(std::optional<int>()), "");
  EXPECT_EQ(UILocLabelBase::SubstituteText(std::optional<int>(7)), "7");
  EXPECT_EQ(UILocLabelBase::SubstituteText(LocLanguages::Korean), "Korean");
  EXPECT_EQ(UILocLabelBase::SubstituteText(true), "True");
}

}  // namespace
