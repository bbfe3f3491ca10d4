// The pop-ups, built from the shipped screen manager and their templates: the confirmation
// question answered by a finger or by Enter, the text pop-up that keeps its first request,
// the rewards frame's claim, the loading screen over the fader, and the default button
// every screen's template names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <functional>
#include <nlohmann/json.hpp>

#include "localisation/loc_manager.h"
#include "localisation/loc_test_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"
#include "screens/default_button.h"
#include "screens/interface_taps.h"
#include "screens/popup_samples.h"
#include "screens/screen_confirmation.h"
#include "screens/screen_loading.h"
#include "screens/screen_rewards.h"
#include "screens/screen_text_popup.h"
#include "support/shipped_content.h"
#include "ui/screen_manager.h"

namespace popupstest {
namespace {
using namespace platform;
using localisation::LocIDs;

// Opens each pop-up through the shipped ScreenManager and answers it as a player would, with a
// scripted tap on an element's path or with the Enter key. The constructor resets the input,
// copies the templates and data, starts localisation and only then makes the manager, running one
// frame before a test begins. Callbacks given to the pop-ups record what they hear in local
// variables, so a test can count answers as well as look at the texts, the canvas and the enabled
// state. The last test needs none of this and reads the templates as plain JSON.
class PopupsTest : public loctest::LocManagerTest {
 protected:
  PopupsTest() {
    // Input is static state, so keys and scripts left by an earlier test are dropped before
    // anything here listens.
    Input::Reset();
    for (const char* file :
         {"templates/managers/ScreenManager.json", "templates/screens/ScreenTextPopup.json",
          "templates/screens/ScreenConfirmation.json", "templates/screens/ScreenRewards.json",
          "templates/screens/ScreenLoading.json", "data/ui/ui_atlas.json",
          "data/ui/currency_icons.json"})
      content.Write(file, testsupport::ReadShipped(file));
    WriteTable(testsupport::ReadShipped("CSVs/Loc_Strings.txt"));
    // Localisation is started before the screen manager is made, so that the pop-ups can look up
    // their texts from the beginning.
    StartManager();
    Object* made = Instantiate(TemplateRef{"managers/ScreenManager"});
    // Null when the template cannot be made or has no ScreenManager; tests that use the pointer
    // directly assert it first.
    manager = made ? made->GetComponent<ui::ScreenManager>() : nullptr;
    screens::UseInterfaceTaps();
    Frames(1);
  }

  // The text shown at `path` under the pop-up's object.
  static std::string TextAt(Component& popup, const char* path) {
    // A path that leads nowhere and an object without a UiText both give "(none)", so a wrong path
    // appears as a failed comparison instead of a null access.
    Transform* found = popup.GetTransform().Find(path);
    const UiText* text = found ? found->GetObject().GetComponent<UiText>() : nullptr;
    return text ? text->Text() : "(none)";
  }
  static bool Shown(Component& popup) {
    // Looks at the Canvas on the pop-up's own object, which must be there. Tests check this beside
    // IsEnabled, since the screen's state and what is drawn are kept separately.
    return popup.GetObject().GetComponent<Canvas>()->Enabled();
  }
  // A finger's tap on the element at `path`, as an input script plays it.
  void Tap(const std::string& path) {
    std::string error;
    // The script is a single line of time, command and path, set 0.02 s ahead so that the tap is
    // still to come when playing starts. At 1 s it reads "1.020000 tap " and then the path.
    auto script =
        InputScript::Parse(std::to_string(Time::TimeSinceStart() + 0.02) + " tap " + path, error);
    // A failed assertion leaves only this helper, not the test that called it, so the test goes on
    // without the tap.
    ASSERT_TRUE(script) << error;
    Input::PlayScript(*script);
    // Gives the script time to reach the tap and play it out before its error text is read.
    Frames(4);
    EXPECT_EQ(Input::ScriptError(), "");
  }
  // Press and release each get a frame of their own. The key is therefore up again at the end, and
  // the next call counts as a new press.
  void Enter() {
    Input::SubmitKey(KeyCode::Return, true);
    Frames(1);
    Input::SubmitKey(KeyCode::Return, false);
    Frames(1);
  }

  ui::ScreenManager* manager = nullptr;
};

TEST_F(PopupsTest, TheConfirmationAsksOnceAndHearsTheAnswerOfTheButtonPressed) {
  ASSERT_NE(manager, nullptr);
  // The manager holds its pop-ups by a more general type, so the cast also checks that the
  // template supplied the right class.
  auto* confirm = dynamic_cast<screens::ScreenConfirmation*>(manager->screenConfirmation.Get());
  ASSERT_NE(confirm, nullptr) << "the screen manager holds the confirmation pop-up";
  EXPECT_FALSE(confirm->IsEnabled());
  EXPECT_FALSE(Shown(*confirm));

  // The second request answers into a list of its own, so an answer sent to the wrong callback is
  // seen even when the first list looks right.
  std::vector<bool> answers, ignored;
  // Header and description are each given as a text id and a string. Here the header uses its id,
  // and the description leaves its id empty and shows the string "800".
  manager->EnableConfirmationScreen([&](bool yes) { answers.push_back(yes); },
                                    LocIDs::Refill_Energy, "", LocIDs::Empty, "800", nullptr);
  manager->EnableConfirmationScreen([&](bool yes) { ignored.push_back(yes); }, LocIDs::Pause, "",
                                    LocIDs::Empty, "nope", nullptr);
  Frames(1);
  EXPECT_TRUE(confirm->IsEnabled());
  EXPECT_TRUE(Shown(*confirm));
  EXPECT_EQ(TextAt(*confirm, "Panel/Header"), localisation::LocManager::Get(LocIDs::Refill_Energy));
  EXPECT_EQ(TextAt(*confirm, "Panel/Description"), "800") << "the second request is ignored";
  EXPECT_FALSE(confirm->simpleContent->ActiveSelf()) << "no icon, no picture";

  Tap("ScreenConfirmation/Panel/NoButton");
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(confirm->IsEnabled());
  EXPECT_FALSE(Shown(*confirm));

  // Asked again, answered by Enter: the default button is yes.
  ui::SpriteRef energy;
  std::vector<std::string> errors;
  energy.atlas = DataRef<SpriteAtlas>::Load("ui/ui_atlas", errors);
  energy.sprite = "icon_energy";
  manager->EnableConfirmationScreen([&](bool yes) { answers.push_back(yes); },
                                    LocIDs::Refill_Energy, LocIDs::Empty, &energy);
  Frames(1);
  // The first request passed no icon and kept simpleContent off. This one passes a sprite, which
  // turns it on and fills the picture.
  EXPECT_TRUE(confirm->simpleContent->ActiveSelf());
  EXPECT_EQ(confirm->simpleImage->SpriteName(), "icon_energy");
  // Enter acts on the current default button, so this is checked first; otherwise a wrong answer
  // below would not show which of the two was at fault.
  EXPECT_EQ(screens::DefaultButton::Current(), confirm->yesButtonObject->GetComponent<Button>());
  Enter();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_TRUE(ignored.empty());
  Enter();
  EXPECT_EQ(answers.size(), 2u) << "a closed pop-up hears nothing more";
}

TEST_F(PopupsTest, ASecondTextPopupIsIgnoredAndTheFirstOnesCallbackRunsOnClose) {
  ASSERT_NE(manager, nullptr);
  auto* popup = dynamic_cast<screens::ScreenTextPopup*>(manager->ScreenTextPopup());
  ASSERT_NE(popup, nullptr);
  int first = 0, second = 0;
  manager->EnableTextPopupScreen([&] { ++first; }, LocIDs::Popup_Ad_Failure_Header, "",
                                 LocIDs::Popup_Ad_Failure_Body, "");
  // Sent while the first pop-up is still open, so neither its text nor its callback may take
  // effect.
  manager->EnableTextPopupScreen([&] { ++second; }, LocIDs::Pause, "", LocIDs::Empty, "x");
  Frames(1);
  EXPECT_EQ(TextAt(*popup, "Panel/Description"),
            localisation::LocManager::Get(LocIDs::Popup_Ad_Failure_Body));
  EXPECT_TRUE(popup->closeButtonObject->ActiveSelf());
  Tap("ScreenTextPopup/Panel/CloseButton");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(popup->IsEnabled());

  // Without a close button only code closes it; the callback runs once.
  manager->EnableTextPopupScreenWithManualClose([&] { ++second; }, LocIDs::Pause, "", LocIDs::Empty,
                                                "wait");
  Frames(1);
  EXPECT_FALSE(popup->closeButtonObject->ActiveSelf());
  EXPECT_EQ(screens::DefaultButton::Current(), nullptr) << "Enter cannot close it";
  // Dismissed twice on purpose: the second call finds the pop-up already closed and must not run
  // the callback again. The ignored request left second at 0, so the 1 below comes from this close
  // alone.
  manager->DismissTextPopupScreen();
  manager->DismissTextPopupScreen();
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(Shown(*popup));
}

TEST_F(PopupsTest, TheRewardsFrameClaimsOnceAndTheLoadingScreenCoversTheGameOverTheFader) {
  ASSERT_NE(manager, nullptr);
  auto* rewards = dynamic_cast<screens::ScreenRewards*>(manager->screenRewards.Get());
  ASSERT_NE(rewards, nullptr);
  int claims = 0;
  rewards->ShowReward(LocIDs::Empty, "250", LocIDs::EOR_Race_Completed, "3", nullptr,
                      [&] { ++claims; });
  Frames(1);
  EXPECT_EQ(TextAt(*rewards, "Panel/Name"), "250");
  // When an id and a string are both given, the string fills the place in the localised text, so
  // "3" becomes part of the sentence.
  EXPECT_EQ(TextAt(*rewards, "Panel/Description"),
            localisation::LocManager::Get(LocIDs::EOR_Race_Completed, {"3"}));
  Tap("ScreenRewards/Panel/ClaimButton");
  EXPECT_EQ(claims, 1);
  EXPECT_FALSE(rewards->IsEnabled());

  auto* loading = dynamic_cast<screens::ScreenLoading*>(manager->LoadingScreen());
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->IsShowing());
  const RoutineHandle show = loading->Show(5.0f);  // the time asked for is not used
  EXPECT_TRUE(show.IsRunning());
  // The limit of 60 frames turns a fade that never ends into a failed check below instead of a
  // test that hangs.
  for (int i = 0; i < 60 && show.IsRunning(); ++i) Frames(1);
  EXPECT_FALSE(show.IsRunning());
  // Show ends only when the fader is fully down, and the loading screen has to be drawn above it,
  // or the player would see only the cover.
  EXPECT_EQ(manager->CurrentState(), ui::ScreenManager::FadingState::FadedDown);
  EXPECT_TRUE(loading->IsShowing());
  EXPECT_GT(loading->GetObject().GetComponent<Canvas>()->EffectiveSortingOrder(),
            manager->faderCanvasGroup->GetComponent<Canvas>()->EffectiveSortingOrder())
      << "above the fader's black cover";
  const RoutineHandle hide = loading->Hide(0.0f);
  for (int i = 0; i < 60 && hide.IsRunning(); ++i) Frames(1);
  EXPECT_FALSE(loading->IsShowing());
  // Hiding also brings the fader back up, so the game is visible again once the routine has ended.
  EXPECT_EQ(manager->CurrentState(), ui::ScreenManager::FadingState::FadedUp);
}

TEST_F(PopupsTest, ASamplePopupOpensByClassNameAndAnUnknownNameIsRefused) {
  std::string error;
  EXPECT_TRUE(screens::OpenSamplePopup("ScreenConfirmation", error)) << error;
  EXPECT_TRUE(manager->IsConfirmationScreenEnabled());
  // A refused name returns false and fills error with a message that quotes the name. The
  // confirmation opened above does not matter to this.
  EXPECT_FALSE(screens::OpenSamplePopup("ScreenNope", error));
  EXPECT_NE(error.find("no pop-up named \"ScreenNope\""), std::string::npos) << error;
}

// Every screen's and pop-up's template names its default button: the object the screen
// expects, or none where the screen has no button.
TEST(ScreenTemplates, EachNamesItsDefaultButton) {
  struct Case {
    const char* name;
    const char* button;  // the button object's name; nullptr: none
  };
  // Each name serves three times: as the class, as the template's file name and as the "name"
  // value inside it.
  const Case cases[] = {{"ScreenHUD", "PauseButton"},       {"ScreenStartOfRound", nullptr},
                        {"ScreenTextPopup", "CloseButton"}, {"ScreenConfirmation", "YesButton"},
                        {"ScreenRewards", "ClaimButton"},   {"ScreenLoading", nullptr}};
  for (const Case& c : cases) {
    const auto json = nlohmann::json::parse(
        testsupport::ReadShipped(std::string("templates/screens/") + c.name + ".json"));
    ASSERT_EQ(json.value("name", ""), c.name) << "named after its class";
    // Points into json, so it is valid only within this pass of the loop. If several components
    // matched, the last one would be used.
    const nlohmann::json* named = nullptr;
    for (const auto& component : json["components"])
      // DefaultButton or one of its kinds (the HUD's names the introduction's power button).
      if (component.value("type", "").ends_with("DefaultButton")) named = &component;
    ASSERT_NE(named, nullptr) << c.name;
    // On a const json value operator[] needs the key to exist, so a template without a button has
    // to hold an explicit null here.
    const nlohmann::json& button = (*named)["fields"]["button"];
    if (!c.button) {
      EXPECT_TRUE(button.is_null()) << c.name;
      continue;
    }
    ASSERT_TRUE(button.is_string()) << c.name;
    // The id names a Button on the expected object.
    const std::string id = button.get<std::string>();
    // Searches the object tree depth first, and is a std::function so that it can call itself by
    // name. A match needs both parts: for ScreenConfirmation, an object named YesButton that has a
    // Button component with the very id that was named.
    std::function<bool(const nlohmann::json&)> holds = [&](const nlohmann::json& object) {
      if (object.value("name", "") == c.button)
        for (const auto& component : object["components"])
          if (component.value("type", "") == "Button" && component.value("id", "") == id)
            return true;
      // An object without children yields an empty array here, which ends the descent at that
      // branch.
      for (const auto& child : object.value("children", nlohmann::json::array()))
        if (holds(child)) return true;
      return false;
    };
    EXPECT_TRUE(holds(json)) << c.name << ": " << id;
  }
}

}  // namespace
}  // namespace popupstest
