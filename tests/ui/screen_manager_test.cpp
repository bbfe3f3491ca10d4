// The screen fader's states and timing.
#include <gtest/gtest.h>

#include "core/service_slot.h"
#include "fx/sound_relation_player.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "support/game_fixture.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"

namespace screenmanagertest {
namespace {
using namespace platform;
using ui::ScreenManager;
using State = ScreenManager::FadingState;

// A bare manager with no canvas group or canvases given, so the tests follow the fader through its
// state, its alpha and whether it blocks touches. Time moves just when a test calls Frames, which
// makes the frame counts exact.
class ScreenFaderTest : public testsupport::GameTest {
 protected:
  // Fades are asked for during frames, where the frame time is known.
  ScreenFaderTest() { Frames(1); }
  // Made by the member's initialiser, so it exists before the constructor's body runs its frame
  // and is part of that frame.
  ScreenManager* screens = Object::Create("screens")->AddComponent<ScreenManager>();
};

TEST_F(ScreenFaderTest, FadeDownTakesItsDurationAndEndsCoveredAndBlocking) {
  RoutineHandle fade = screens->FadeDown(0.25f);
  ASSERT_TRUE(fade);
  // The state changes within the call, before any frame, which is what lets a second request in
  // the same frame be turned down.
  EXPECT_EQ(screens->CurrentState(), State::FadingDown);
  int frames = 0;
  // The limit of 100 keeps a fade that does not end from hanging the test; the count below then
  // fails instead.
  while (fade.IsRunning() && frames < 100) {
    Frames(1);
    ++frames;
  }
  // 0.25 s is 15 frames to reach 1, and one more to notice it.
  EXPECT_EQ(frames, 16);
  // Covered means three things together: the state, full alpha and blocked touches. Code that
  // changes the game behind the fader relies on all of them.
  EXPECT_EQ(screens->CurrentState(), State::FadedDown);
  EXPECT_EQ(screens->FaderAlpha(), 1.0f);
  EXPECT_TRUE(screens->FaderBlocksTouches());
}

TEST_F(ScreenFaderTest, AnInstantFadeSetsTheEndValueOnItsSecondStep) {
  // The routine runs its first step inside this call, with the alpha still 0. The second step sets
  // 1 and the third finds the fade done, so even an instant fade takes two frames.
  RoutineHandle fade = screens->FadeDown(0.0f);
  EXPECT_EQ(screens->FaderAlpha(), 0.0f);  // first step
  Frames(1);
  EXPECT_EQ(screens->FaderAlpha(), 1.0f);  // second step
  // Fully covered but not finished: waiting for the handle, not for the alpha, is what tells that
  // the fade is over.
  EXPECT_TRUE(fade.IsRunning());
  Frames(1);
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_EQ(screens->CurrentState(), State::FadedDown);
}

TEST_F(ScreenFaderTest, RequestsOutOfTurnStartNothing) {
  // A refused request gives back an empty handle, which reads as false. Callers can test it before
  // waiting.
  EXPECT_FALSE(screens->FadeUp(0.25f)) << "already revealed";
  RoutineHandle down = screens->FadeDown(0.25f);
  EXPECT_FALSE(screens->FadeDown(0.25f)) << "while fading down";
  EXPECT_FALSE(screens->FadeUp(0.25f)) << "while fading down";
  // A quarter of a second needs 16 frames, so 20 are enough for the fade to end.
  Frames(20);
  EXPECT_FALSE(down.IsRunning());
  RoutineHandle up = screens->FadeUp(0.25f);
  ASSERT_TRUE(up);
  // The rule holds both ways: a running fade is not turned round by a request for the opposite
  // one.
  EXPECT_FALSE(screens->FadeDown(0.25f)) << "while fading up";
  Frames(20);
  EXPECT_EQ(screens->CurrentState(), State::FadedUp);
  EXPECT_EQ(screens->FaderAlpha(), 0.0f);
  EXPECT_FALSE(screens->FaderBlocksTouches());
}

}  // namespace

namespace {
using ui::ScreenBase;
using ui::ScreenStartOfRound;
using ui::ScreenType;

// Screens loaded from templates and kept by type. Both are built on the same component class, so
// it is the type given to LoadScreen, not the class, that tells them apart.
class ScreenRegistryTest : public testsupport::GameTest {
 protected:
  ScreenRegistryTest() {
    WriteTemplate("screens/Start",
                  R"({"name": "Start", "components": [{"type": "ScreenStartOfRound"}]})");
    // Differs from Start in one field, so any difference in how the two are closed comes from
    // requireManualDisable.
    WriteTemplate(
        "screens/Sticky",
        R"({"name": "Sticky", "components": [{"type": "ScreenStartOfRound", "fields": {"requireManualDisable": true}}]})");
    // Has no screen component at all, to see what loading does with a template that makes
    // something else.
    WriteTemplate("screens/NotAScreen", R"({"name": "Nothing"})");
    screens->LoadScreen(ScreenType::ScreenStartOfRound, platform::TemplateRef{"screens/Start"});
    // Filed under ScreenHUD although its component is ScreenStartOfRound: the manager takes the
    // type from the caller.
    screens->LoadScreen(ScreenType::ScreenHUD, platform::TemplateRef{"screens/Sticky"});
  }
  ScreenManager* screens = Object::Create("screens")->AddComponent<ScreenManager>();
};

TEST_F(ScreenRegistryTest, LoadedScreensStartDisabledAndAreFoundByTypeAndClass) {
  auto* start = screens->GetScreen<ScreenStartOfRound>(ScreenType::ScreenStartOfRound);
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->IsEnabled());
  // Nothing was loaded under ScreenPause. Asking for it gives null, so callers have to check.
  EXPECT_EQ(screens->GetScreen<ScreenStartOfRound>(ScreenType::ScreenPause), nullptr);
  // Loading a taken type again keeps the first.
  screens->LoadScreen(ScreenType::ScreenStartOfRound, platform::TemplateRef{"screens/Sticky"});
  // The same pointer as before: a second load must not replace a screen that others may already
  // hold.
  EXPECT_EQ(screens->GetScreen<ScreenStartOfRound>(ScreenType::ScreenStartOfRound), start);
  // Begins after the repeated load above, so the count of one error covers the template without a
  // screen and nothing else.
  LogCapture log;
  screens->LoadScreen(ScreenType::ScreenPause, platform::TemplateRef{"screens/NotAScreen"});
  EXPECT_EQ(screens->GetScreen<ScreenBase>(ScreenType::ScreenPause), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ScreenRegistryTest, EnablingAScreenClosesTheActiveOneUnlessItNeedsAManualDisable) {
  auto* start = screens->GetScreen<ScreenBase>(ScreenType::ScreenStartOfRound);
  auto* sticky = screens->GetScreen<ScreenBase>(ScreenType::ScreenHUD);
  // The second argument asks for the active screen to be closed first. Nothing is active yet, so
  // here it has no effect.
  screens->EnableScreen(ScreenType::ScreenHUD, true);
  EXPECT_TRUE(sticky->IsEnabled());
  screens->EnableScreen(ScreenType::ScreenStartOfRound, true);
  EXPECT_TRUE(sticky->IsEnabled()) << "a manual-disable screen stays under the next one";
  EXPECT_TRUE(start->IsEnabled());
  // Both screens are enabled now, but just the one opened last counts as active.
  EXPECT_EQ(screens->ActiveScreen(), start);
  // None opens nothing, but with the second argument true it still closes the active screen. This
  // is the way to leave no screen active.
  screens->EnableScreen(ScreenType::None, true);
  EXPECT_FALSE(start->IsEnabled());
  EXPECT_EQ(screens->ActiveScreen(), nullptr);
  // A screen that needs a manual disable is closed by naming its type, as done here.
  screens->DisableScreen(ScreenType::ScreenHUD);
  EXPECT_FALSE(sticky->IsEnabled());
  // The frame lets the unloading finish. After it the type is free and reads as null, like one
  // that was not loaded.
  screens->UnloadScreen(ScreenType::ScreenHUD);
  Frames(1);
  EXPECT_EQ(screens->GetScreen<ScreenBase>(ScreenType::ScreenHUD), nullptr);
}

}  // namespace
}  // namespace screenmanagertest

namespace screenmanagertest {
namespace {
using namespace platform;
using ui::HeaderFlags;
using ui::ScreenBase;
using ui::ScreenManager;
using ui::ScreenType;

// Records what the screens ask of the header.
class FakeHeader : public ui::CurrencyHeaderBase {
 public:
  // Folds the flags into one number by OR, so their order and any repeats do not matter. Each call
  // replaces what the last one showed.
  void SetHeaderObjectEnabled(std::span<const HeaderFlags> flags) override {
    int bits = 0;
    for (HeaderFlags f : flags) bits |= ui::HeaderBits(f);
    shown = bits;
  }
  void SetCanvasGroupActive(bool active) override { headerVisible = active; }
  int CurrentHeaderFlags() const override { return shown; }
  // Starts at -1 so that a call with no flags, which gives 0, can be told from no call at all.
  int shown = -1;
  // Starts true, so a test that finds it false knows that someone hid the header.
  bool headerVisible = true;
};

class FakeSounds : public fx::ISoundRelationPlayer {
 public:
  // Keeps the requests in order, so tests can check both which sound was asked for and how many
  // times.
  void PlayAudio(fx::AudioSoundRelationType relation) override { played.push_back(relation); }
  bool StopAudio(fx::AudioSoundRelationType) override { return false; }
  std::vector<fx::AudioSoundRelationType> played;
};

class FakeConfirmation : public ui::ConfirmationScreenBase {
 public:
  bool IsEnabled() const override { return enabled; }
  // Opens the screen and keeps the callback for the test to answer later, as a player's tap would.
  // The unnamed parameters are not recorded.
  void Enable(std::function<void(bool)> optionChosen, localisation::LocIDs header,
              const std::string& headerSubString, localisation::LocIDs,
              const std::string& descriptionSubString, const ui::SpriteRef*,
              bool showSuperPowerContent, std::optional<Color> backgroundColor,
              std::optional<Color>) override {
    enabled = true;
    answer = std::move(optionChosen);
    lastHeader = header;
    // Joined with a bar so that one comparison covers both texts and also shows if they were
    // swapped.
    substrings = headerSubString + "|" + descriptionSubString;
    superPower = showSuperPowerContent;
    // Notes just whether a background colour came along, not which one.
    tinted = backgroundColor.has_value();
  }
  bool enabled = false;
  std::function<void(bool)> answer;
  localisation::LocIDs lastHeader = localisation::LocIDs::None;
  std::string substrings;
  bool superPower = false;
  bool tinted = false;
};

class FakeMainMenu : public ui::MainMenuScreenBase {
 public:
  // Keeps the last tab asked for; None means that no request has come since the test last reset
  // it.
  void SetSubScreenActive(ScreenType screenType) override { tab = screenType; }
  ScreenType tab = ScreenType::None;
};

// The real manager with fakes for the header and the sounds, so tests see what a screen asks of
// them. Screens are made by hand through MakeScreen, and a test that needs one in the registry
// puts it there itself.
class ScreenManagerServicesTest : public testsupport::GameTest {
 protected:
  ScreenManagerServicesTest() {
    Object* managerObject = Object::Create("screens");
    // Inactive until the header is set: the manager hides the header as it starts, so a header
    // given later would stay visible.
    managerObject->SetActive(false);
    screens = managerObject->AddComponent<ScreenManager>();
    header = Object::Create("header")->AddComponent<FakeHeader>();
    screens->currencyHeader = header;
    managerObject->SetActive(true);
    core::ServiceSlot<fx::ISoundRelationPlayer>::Register(*screens, sounds);
  }
  ~ScreenManagerServicesTest() override {
    // `sounds` is a member and dies right after this body. Left registered, the slot would go on
    // pointing at a destroyed object in later tests.
    core::ServiceSlot<fx::ISoundRelationPlayer>::Unregister(sounds);
  }
  // A screen object with a canvas, a touch receiver and a canvas group.
  ScreenBase* MakeScreen(ScreenType type, HeaderFlags flags, fx::AudioSoundRelationType sound) {
    Object* o = Object::Create(EnumName(type), &screens->GetTransform());
    // The screen must not start before its canvas group, header flags and sound are set, so the
    // object is made inactive and switched on last.
    o->SetActive(false);
    o->AddComponent<Canvas>();
    o->AddComponent<GraphicRaycaster>();
    auto* group = o->AddComponent<CanvasGroup>();
    ScreenBase* screen = nullptr;
    // The main menu needs the fake that records its tab. Other types share one plain screen class,
    // as `type` serves here to name the object and to make this choice, not to register it.
    if (type == ScreenType::ScreenMainMenu) {
      screen = o->AddComponent<FakeMainMenu>();
    } else {
      screen = o->AddComponent<ui::ScreenStartOfRound>();
    }
    // The screen shows and hides itself through this group, so it is set by hand before the object
    // is switched on.
    screen->canvasGroup = group;
    screen->visibleHeaderObjects = flags;
    screen->enableAudio = sound;
    o->SetActive(true);
    return screen;
  }

  ScreenManager* screens = nullptr;
  FakeHeader* header = nullptr;
  FakeSounds sounds;
};

TEST_F(ScreenManagerServicesTest, StartingUpHidesTheCurrencyHeader) {
  // The fixture alone brings this about: switching the manager's object on is enough, with no
  // frame and no screen.
  EXPECT_FALSE(header->headerVisible);
}

TEST_F(ScreenManagerServicesTest, EnablingShowsTheScreenItsHeaderItemsAndPlaysItsSound) {
  ScreenBase* screen =
      MakeScreen(ScreenType::ScreenHUD, HeaderFlags::Gameplay, fx::AudioSoundRelationType::UI_In);
  auto* group = screen->canvasGroup.Get();
  ASSERT_FALSE(screen->IsEnabled()) << "disabled on creation";
  // A new screen is hidden by its alpha and by its canvas, although its object is active.
  EXPECT_EQ(group->Alpha(), 0.0f);
  EXPECT_FALSE(screen->GetComponent<Canvas>()->Enabled());
  screen->Enable();
  // 26 is 16 + 8 + 2, so Gameplay stands for three header bits, passed on together.
  EXPECT_EQ(header->shown, 26);
  EXPECT_EQ(sounds.played, std::vector{fx::AudioSoundRelationType::UI_In});
  EXPECT_EQ(group->Alpha(), 1.0f);
  // Alpha alone would show a screen that cannot be touched: the group, the canvas and the
  // raycaster all have to be switched on together.
  EXPECT_TRUE(group->BlocksRaycasts());
  EXPECT_TRUE(screen->GetComponent<Canvas>()->Enabled());
  EXPECT_TRUE(screen->GetComponent<GraphicRaycaster>()->Enabled());
  // An early return for an enabled screen keeps the sound from playing twice when two callers ask
  // for the same screen.
  screen->Enable();
  EXPECT_EQ(sounds.played.size(), 1u) << "enabling an enabled screen does nothing";
  screen->Disable();
  EXPECT_FALSE(screen->IsEnabled());
  EXPECT_EQ(group->Alpha(), 0.0f);
  // Disabling undoes it all: a raycaster or group left on would let an invisible screen take
  // touches.
  EXPECT_FALSE(group->Interactable());
  EXPECT_FALSE(screen->GetComponent<GraphicRaycaster>()->Enabled());
}

TEST_F(ScreenManagerServicesTest, AScreenWithoutSoundPlaysNothing) {
  ScreenBase* screen = MakeScreen(ScreenType::ScreenHUD, HeaderFlags::None,
                                  fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO);
  screen->Enable();
  EXPECT_TRUE(sounds.played.empty());
  // 0 and not the fake's starting -1: the header was told to show nothing, so items of an earlier
  // screen go away.
  EXPECT_EQ(header->shown, 0);
}

TEST_F(ScreenManagerServicesTest, ItemsLiftedToTheTopCanvasReturnFirstInFirstOut) {
  Object* top = Object::Create("Top");
  // Set by hand, since this manager is not made from a template and would have nowhere to lift
  // items to.
  screens->topCanvas = top->AddComponent<Canvas>();
  // Two separate homes, so that the parent of a returned item shows which of them came back and
  // that it went to its own.
  Transform* home1 = &Object::Create("home1")->GetTransform();
  Transform* home2 = &Object::Create("home2")->GetTransform();
  Transform* first = &Object::Create("first", home1)->GetTransform();
  Transform* second = &Object::Create("second", home2)->GetTransform();
  ScreenManager::MoveItemToTopCanvas(first);
  ScreenManager::MoveItemToTopCanvas(second);
  EXPECT_EQ(first->Parent(), &top->GetTransform());
  EXPECT_EQ(second->Parent(), &top->GetTransform());
  // Returns one item per call and leaves the other lifted, so callers need as many calls as there
  // were lifts.
  ScreenManager::RemoveItemToTopCanvas();
  EXPECT_EQ(first->Parent(), home1) << "the first lifted comes back first";
  EXPECT_EQ(second->Parent(), &top->GetTransform());
  ScreenManager::RemoveItemToTopCanvas();
  EXPECT_EQ(second->Parent(), home2);
  ScreenManager::RemoveItemToTopCanvas();  // nothing left: nothing happens
  EXPECT_EQ(second->Parent(), home2);
}

TEST_F(ScreenManagerServicesTest, PopUpsAreForwardedOnlyWhenSet) {
  // The callback writes to this local, so it must not be called after the test ends.
  bool answered = false;
  auto answer = [&answered](bool yes) { answered = yes; };
  // Uses the short form without texts to insert. With no screen to show it, the request is dropped
  // and not kept for later.
  screens->EnableConfirmationScreen(answer, localisation::LocIDs::Game_Title,
                                    localisation::LocIDs::Play, nullptr);
  EXPECT_FALSE(screens->IsConfirmationScreenEnabled()) << "no confirmation screen set";
  auto* confirmation = Object::Create("confirm")->AddComponent<FakeConfirmation>();
  screens->screenConfirmation = confirmation;
  // The long form carries a text for the header and one for the description; "a|b" below shows
  // that each arrived in its place.
  screens->EnableConfirmationScreen(answer, localisation::LocIDs::Game_Title, "a",
                                    localisation::LocIDs::Play, "b", nullptr);
  EXPECT_TRUE(screens->IsConfirmationScreenEnabled());
  EXPECT_EQ(confirmation->lastHeader, localisation::LocIDs::Game_Title);
  EXPECT_EQ(confirmation->substrings, "a|b");
  EXPECT_FALSE(confirmation->superPower);
  // Calling an empty std::function throws, so the callback is checked first.
  ASSERT_TRUE(confirmation->answer);
  confirmation->answer(true);
  EXPECT_TRUE(answered);
  // Goes to the same confirmation screen as the plain form, with the super power content switched
  // on and the colours passed along.
  screens->EnableSuperPowerConfirmationScreen(answer, localisation::LocIDs::Play, "",
                                              localisation::LocIDs::Play, "", nullptr,
                                              Color(1, 0, 0, 1), Color(0, 0, 1, 1));
  EXPECT_TRUE(confirmation->superPower);
  EXPECT_TRUE(confirmation->tinted);
  // No reward screen was set, and asking about it gives false instead of failing on the missing
  // one.
  EXPECT_FALSE(screens->IsRewardScreenEnabled());
}

TEST_F(ScreenManagerServicesTest, OnlyTabScreensOpenInTheMainMenu) {
  // The cast holds because MakeScreen builds a FakeMainMenu for exactly this type.
  auto* menu =
      static_cast<FakeMainMenu*>(MakeScreen(ScreenType::ScreenMainMenu, HeaderFlags::Both,
                                            fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO));
  // The registry holds screens loaded from templates; this one is put there by hand.
  screens->RegisterScreen(ScreenType::ScreenMainMenu, menu);
  struct Case {
    ScreenType type;
    bool opens;
  };
  // Tab screens and others take turns, so a result left over from the row before would show up as
  // a failure.
  for (Case c : {Case{ScreenType::ScreenSettings, false}, Case{ScreenType::ScreenRaceSelect, true},
                 Case{ScreenType::ScreenStore, true}, Case{ScreenType::ScreenHUD, false}}) {
    // Both are reset for each row: a menu still open, or a tab still set, would make a refused
    // type look accepted.
    menu->tab = ScreenType::None;
    menu->Disable();
    // Made inside the loop, so a row sees its own messages and not the error of an earlier one.
    LogCapture log;
    ScreenManager::EnableMainMenuScreen(c.type);
    // A refused type leaves the menu closed and the tab untouched, and logs an error. An accepted
    // one opens the menu, picks the tab and logs no such error.
    EXPECT_EQ(menu->IsEnabled(), c.opens) << EnumName(c.type);
    EXPECT_EQ(menu->tab, c.opens ? c.type : ScreenType::None) << EnumName(c.type);
    EXPECT_EQ(log.Contains(LogLevel::Error, "Screen is not a main menu screen"), !c.opens)
        << EnumName(c.type);
  }
}

TEST_F(ScreenManagerServicesTest, NoneAndInvalidChangeNothing) {
  ScreenBase* screen = MakeScreen(ScreenType::ScreenHUD, HeaderFlags::Both,
                                  fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO);
  screens->RegisterScreen(ScreenType::ScreenHUD, screen);
  screens->EnableScreen(ScreenType::ScreenHUD, true);
  screens->DisableScreen(ScreenType::None);
  screens->DisableScreen(ScreenType::Invalid);
  // With false, None does nothing at all; it would close the active screen with true.
  screens->EnableScreen(ScreenType::None, false);
  // Invalid differs from None here: even with true it leaves the active screen open.
  screens->EnableScreen(ScreenType::Invalid, true);
  EXPECT_TRUE(screen->IsEnabled());
  EXPECT_EQ(screens->ActiveScreen(), screen);
  // An unregistered type closes the active screen (when asked) and opens nothing.
  screens->EnableScreen(ScreenType::ScreenPause, true);
  // The close comes before the look-up of the new type, so a type without a screen leaves none
  // active.
  EXPECT_FALSE(screen->IsEnabled());
  EXPECT_EQ(screens->ActiveScreen(), nullptr);
}

TEST_F(ScreenManagerServicesTest, DisablingAnyScreenStopsEveryTween) {
  ScreenBase* screen = MakeScreen(ScreenType::ScreenHUD, HeaderFlags::Both,
                                  fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO);
  // An object outside the manager and the screen, to show that the stop reaches every tween and
  // not just those of the screen being closed.
  Object* elsewhere = Object::Create("elsewhere");
  // Lasts a whole second and no frame is run, so it cannot have ended by itself before the check.
  Tweens::Scale(elsewhere->GetTransform(), Vector3(2, 2, 2), 1.0f);
  ASSERT_TRUE(Tweens::IsTweening(*elsewhere));
  // The screen has been disabled since it was made, yet the tweens stop: unlike Enable, a repeated
  // Disable is not without effect. Calling it needlessly can cut off animations elsewhere.
  screen->Disable();
  EXPECT_FALSE(Tweens::IsTweening(*elsewhere));
}

}  // namespace
}  // namespace screenmanagertest
