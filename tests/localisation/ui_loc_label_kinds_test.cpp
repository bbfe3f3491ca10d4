// The label kinds on the interface toolkit: text and rich text on UiText (upper case,
// colour, font override sizes, the right-to-left flag), the per-language sprite and link.
#include <gtest/gtest.h>

#include "localisation/loc_test_support.h"
#include "localisation/localised_assets.h"
#include "localisation/ui_loc_label_text.h"
#include "platform/engine/log.h"
#include "platform/sdk/url_opener.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace {
using namespace localisation;
using loctest::Line;
using loctest::LineOf;
using platform::LogCapture;
using platform::LogLevel;

// Puts the concrete labels on objects with real interface components and runs one table through
// them. The fixture writes the table, two font overrides and an atlas before it starts the
// manager; a test then usually builds an object while it is inactive, activates it and switches
// language. A table cell serves as visible text, as a sprite name or as a link, depending on the
// component that reads it. A second, bare fixture at the end loads labels from scene files, where
// the line is given by its LocIDs name.
class UILocLabelKinds : public loctest::LocManagerTest {
 protected:
  UILocLabelKinds() {
    platform::DataRef<FontOverrideScriptable>::ClearCache();
    // Confirm_No holds links and Confirm_Ok sprite names. The French link is empty on purpose, and
    // no_such_sprite is left out of the atlas below, so both fallbacks can be reached by a change
    // of language.
    WriteTable(loctest::Join(
        {loctest::Header(), Line("Game_Title", "Skedaddle"),
         LineOf("Confirm_Yes", {"Yes <sprite=1> now", "Oui", "Sì", "Ja", "Sí", "是", "是", "はい",
                                "예", "Sim", "Да", "ใช่", "نعم"}),
         LineOf("Confirm_No", {"https://example.org/en", "", "https://example.org/it"}),
         LineOf("Confirm_Ok", {"flag_en", "flag_fr", "no_such_sprite"})}));
    content.Write("data/Localisation/French_FontOverride.json",
                  R"({"font": "Noto", "fontSizePercentage": 0.75,
                      "richTextFont": "Noto SDF", "richTextFontSizePercentage": 1.26})");
    // Has a size but no font name. The size test relies on this to show that a percentage without
    // its font has no effect.
    content.Write("data/Localisation/Italian_FontOverride.json", R"({"fontSizePercentage": 2})");
    content.Write("data/atlas.json", R"({"image": "none.png", "sprites": [
        {"name": "flag_own", "size": [4, 4]}, {"name": "flag_en", "size": [4, 4]},
        {"name": "flag_fr", "size": [4, 4]}]})");
    StartManager();
  }
  ~UILocLabelKinds() override {
    // The caches and the list of opened links are static and outlive the fixture, so they are
    // emptied here; otherwise a later test could see this atlas or these links.
    platform::DataRef<FontOverrideScriptable>::ClearCache();
    platform::DataRef<platform::SpriteAtlas>::ClearCache();
    platform::UrlOpener::Reset();
  }

  // The text component is added and sized before the label, and the object is activated last, so
  // the label finds its component and records the intended size as the base for font overrides.
  template <class Label>
  Label* MakeTextLabel(LocIDs line, float size, bool upper = false) {
    auto* object = platform::Object::Create("Label");
    object->SetActive(false);
    auto* text = object->AddComponent<platform::UiText>();
    text->fontSize = size;
    auto* label = object->AddComponent<Label>();
    label->csvLineNo = line;
    label->forceUpperCase = upper;
    object->SetActive(true);
    Frames(1);
    return label;
  }
};

TEST_F(UILocLabelKinds, TextLabelsShowTheirLineOnTheTextComponent) {
  auto* plain = MakeTextLabel<UILocLabelText>(LocIDs::Confirm_Yes, 40, true);
  EXPECT_EQ(plain->TextLabel()->Text(), "YES <sprite=1> NOW") << "tags keep their case";
  plain->SetTextColour(platform::Color(1, 0, 0, 1));
  EXPECT_EQ(plain->TextLabel()->GetColor(), platform::Color(1, 0, 0, 1));
  EXPECT_EQ(plain->TextColour(), platform::Color(1, 0, 0, 1));
  // Upper case is still forced here, yet the small Cyrillic letter stays small.
  LocManager::SetLanguage(LocLanguages::Russian);
  EXPECT_EQ(plain->TextLabel()->Text(), "Да") << "letters beyond ASCII are left as written";
}

TEST_F(UILocLabelKinds, FontOverridesScaleTheRecordedSizeAndRestoreIt) {
  // A size of 41 gives products with a fraction, 30.75 and 51.66, so rounding to the nearest (31
  // and 52) would fail where rounding down passes.
  auto* plain = MakeTextLabel<UILocLabelText>(LocIDs::Game_Title, 41);
  auto* rich = MakeTextLabel<UILocLabelTextMesh>(LocIDs::Game_Title, 41);
  struct Step {
    LocLanguages language;
    float plainSize;
    float richSize;
  };
  // The order matters. Italian follows French directly, so the recorded size must come back even
  // though an override is present. French comes round again to show that scaling starts from 41:
  // starting from the earlier 30 would give 22.
  const Step steps[] = {
      {LocLanguages::French, 30, 51},   // floor(41 * 0.75), floor(41 * 1.26)
      {LocLanguages::Italian, 41, 41},  // an override without fonts changes nothing
      {LocLanguages::German, 41, 41},   // no override: the recorded size
      {LocLanguages::French, 30, 51},  {LocLanguages::English, 41, 41},
  };
  for (const auto& step : steps) {
    LocManager::SetLanguage(step.language);
    EXPECT_FLOAT_EQ(plain->TextLabel()->FontSize(), step.plainSize)
        << platform::EnumName(step.language);
    EXPECT_FLOAT_EQ(rich->TextMesh()->FontSize(), step.richSize)
        << platform::EnumName(step.language);
  }
}

TEST_F(UILocLabelKinds, RichTextKeepsTheRightToLeftFlagOfItsLanguage) {
  auto* rich = MakeTextLabel<UILocLabelTextMesh>(LocIDs::Confirm_Yes, 40);
  EXPECT_FALSE(rich->IsRightToLeftText());
  LocManager::SetLanguage(LocLanguages::Arabic);
  EXPECT_EQ(rich->TextMesh()->Text(), "نعم");
  EXPECT_TRUE(rich->IsRightToLeftText());
  LocManager::SetLanguage(LocLanguages::English);
  EXPECT_FALSE(rich->IsRightToLeftText());
}

TEST_F(UILocLabelKinds, ATextLabelWithoutItsComponentSaysSo) {
  // Opened before the component is added, so the error is caught whether it is logged on adding or
  // in the first frame.
  LogCapture log;
  auto* object = platform::Object::Create("Lonely Label");
  object->AddComponent<UILocLabelText>();
  Frames(1);
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "Could not find Text component attached to 'Lonely Label'"));
}

TEST_F(UILocLabelKinds, TheImageShowsTheLanguagesSpriteOrItsOwn) {
  auto* object = platform::Object::Create("Flag");
  object->SetActive(false);
  auto* image = object->AddComponent<platform::UiImage>();
  std::vector<std::string> errors;
  image->atlas = platform::DataRef<platform::SpriteAtlas>::Load("atlas", errors);
  // errors[0] is read only when the assertion fails, that is, when the list has an entry.
  ASSERT_TRUE(errors.empty()) << errors[0];
  // Set before activation, since this is the sprite the switch must remember and return to when
  // the atlas lacks the one named by the table.
  image->sprite = "flag_own";
  auto* flag = object->AddComponent<LocalisedImageSwitch>();
  flag->csvLineNo = LocIDs::Confirm_Ok;
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(image->SpriteName(), "flag_en");
  EXPECT_TRUE(flag->loadedImage);
  LocManager::SetLanguage(LocLanguages::French);
  EXPECT_EQ(image->SpriteName(), "flag_fr");
  LocManager::SetLanguage(LocLanguages::Italian);
  EXPECT_EQ(image->SpriteName(), "flag_own") << "a sprite the atlas lacks: the image's own";
  // loadedImage tells whether the sprite on show came from the table line, so it falls back to
  // false together with the sprite.
  EXPECT_FALSE(flag->loadedImage);
}

TEST_F(UILocLabelKinds, TheLinkFollowsTheLanguageWithAFallback) {
  auto* object = platform::Object::Create("Privacy");
  object->SetActive(false);
  auto* link = object->AddComponent<LocalisedURLOpener>();
  link->csvLineNo = LocIDs::Confirm_No;
  link->fallbackUrlToOpen = "https://example.org/fallback";
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(link->urlToOpen, "https://example.org/en");
  LocManager::SetLanguage(LocLanguages::French);
  EXPECT_EQ(link->urlToOpen, "https://example.org/fallback") << "an empty line: the fallback";
  // Opened once under French and once under Italian, so the list at the end shows that OpenURL
  // uses the link of the moment, in the order of the calls.
  link->OpenURL();
  LocManager::SetLanguage(LocLanguages::Italian);
  link->OpenURL();
  EXPECT_EQ(platform::UrlOpener::Opened(),
            (std::vector<std::string>{"https://example.org/fallback", "https://example.org/it"}));
}

}  // namespace

namespace {
using namespace localisation;

// Starts without a table or a manager, so the test can write its own table first and keep the
// manager across the scene load.
class UILocLabelContent : public loctest::LocManagerTest {};

TEST_F(UILocLabelContent, ALabelInASceneNamesItsLineAndShowsIt) {
  WriteTable(loctest::Join({loctest::Header(), loctest::Line("Game_Title", "Skedaddle")}));
  // Managers outlive scene loads, as under the GameManager.
  platform::DontDestroyOnLoad(&StartManager()->GetObject());
  WriteScene("Title", R"({"objects": [{"name": "Title", "components": [
      {"type": "UiText", "fields": {"fontSize": 60}},
      {"type": "UILocLabelText", "fields": {"csvLineNo": "Game_Title", "forceUpperCase": true}}]}]})");
  // LoadSceneNow returns its error as text, so an empty string means the scene was loaded.
  ASSERT_EQ(engine->LoadSceneNow("Title"), "");
  Frames(1);
  auto* label = platform::FindObjectOfType<UILocLabelText>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->TextLabel()->Text(), "SKEDADDLE");

  // The name is misspelt on purpose. A wrong line name must fail the load, not leave the label on
  // some other line.
  WriteScene("Bad", R"({"objects": [{"name": "Title", "components": [
      {"type": "UiText"}, {"type": "UILocLabelTextMesh", "fields": {"csvLineNo": "Game_Titel"}}]}]})");
  const std::string error = engine->LoadSceneNow("Bad");
  // The file, the field and the value are looked for separately, so the wording between them is
  // free to change.
  EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("field \"csvLineNo\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"Game_Titel\" is not a LocIDs name"), std::string::npos) << error;
}

}  // namespace
