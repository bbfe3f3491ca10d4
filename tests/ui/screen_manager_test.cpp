// The screen fader's states and timing.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "support/game_fixture.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"

namespace screenmanagertest {
namespace {
using namespace platform;
using ui::ScreenManager;
using State = ScreenManager::FadingState;

class ScreenFaderTest : public testsupport::GameTest {
 protected:
  // Fades are asked for during frames, where the frame time is known.
  ScreenFaderTest() { Frames(1); }
  // This initializer runs before the constructor body, so the manager already exists when the
  // first frame runs.
  ScreenManager* screens = Object::Create("screens")->AddComponent<ScreenManager>();
};

// The fade begins inside the call: the state is FadingDown before another frame has run. At the
// end the alpha is exactly 1 and the fader blocks touches.
TEST_F(ScreenFaderTest, FadeDownTakesItsDurationAndEndsCoveredAndBlocking) {
  RoutineHandle fade = screens->FadeDown(0.25f);
  ASSERT_TRUE(fade);
  EXPECT_EQ(screens->CurrentState(), State::FadingDown);
  int frames = 0;
  // The limit of 100 keeps a fade that never ends from hanging the test; the count check below
  // then fails.
  while (fade.IsRunning() && frames < 100) {
    Frames(1);
    ++frames;
  }
  // 0.25 s is 15 frames to reach 1, and one more to notice it.
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(screens->CurrentState(), State::FadedDown);
  EXPECT_EQ(screens->FaderAlpha(), 1.0f);
  EXPECT_TRUE(screens->FaderBlocksTouches());
}

// Even a zero duration passes through the routine. The call itself runs the first step and leaves
// alpha at 0, the first frame sets it to 1, and the routine ends only on the second frame. A
// caller that waits on the handle therefore waits two frames.
TEST_F(ScreenFaderTest, AnInstantFadeSetsTheEndValueOnItsSecondStep) {
  RoutineHandle fade = screens->FadeDown(0.0f);
  EXPECT_EQ(screens->FaderAlpha(), 0.0f);  // first step
  Frames(1);
  EXPECT_EQ(screens->FaderAlpha(), 1.0f);  // second step
  EXPECT_TRUE(fade.IsRunning());
  Frames(1);
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_EQ(screens->CurrentState(), State::FadedDown);
}

// A refused request returns an empty handle, which tests as false. A new manager counts as
// revealed, so FadeUp is refused at first, and during a fade both directions are refused.
TEST_F(ScreenFaderTest, RequestsOutOfTurnStartNothing) {
  EXPECT_FALSE(screens->FadeUp(0.25f)) << "already revealed";
  RoutineHandle down = screens->FadeDown(0.25f);
  EXPECT_FALSE(screens->FadeDown(0.25f)) << "while fading down";
  EXPECT_FALSE(screens->FadeUp(0.25f)) << "while fading down";
  // More than the 16 frames that a fade of 0.25 s takes.
  Frames(20);
  EXPECT_FALSE(down.IsRunning());
  RoutineHandle up = screens->FadeUp(0.25f);
  ASSERT_TRUE(up);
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

class ScreenRegistryTest : public testsupport::GameTest {
 protected:
  // The templates must be on disk before LoadScreen names them. Start and Sticky use the same
  // component class and differ in requireManualDisable. Sticky is registered under ScreenHUD, so
  // the key is the type passed in and not the class.
  ScreenRegistryTest() {
    WriteTemplate("screens/Start",
                  R"({"name": "Start", "components": [{"type": "ScreenStartOfRound"}]})");
    WriteTemplate(
        "screens/Sticky",
        R"({"name": "Sticky", "components": [{"type": "ScreenStartOfRound", "fields": {"requireManualDisable": true}}]})");
    // Has no components, so loading it yields no screen.
    WriteTemplate("screens/NotAScreen", R"({"name": "Nothing"})");
    screens->LoadScreen(ScreenType::ScreenStartOfRound, platform::TemplateRef{"screens/Start"});
    screens->LoadScreen(ScreenType::ScreenHUD, platform::TemplateRef{"screens/Sticky"});
  }
  ScreenManager* screens = Object::Create("screens")->AddComponent<ScreenManager>();
};

TEST_F(ScreenRegistryTest, LoadedScreensStartDisabledAndAreFoundByTypeAndClass) {
  // A lookup needs a type that has been loaded; ScreenPause has not been at this point and gives
  // null.
  auto* start = screens->GetScreen<ScreenStartOfRound>(ScreenType::ScreenStartOfRound);
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->IsEnabled());
  EXPECT_EQ(screens->GetScreen<ScreenStartOfRound>(ScreenType::ScreenPause), nullptr);
  // Loading a taken type again keeps the first.
  screens->LoadScreen(ScreenType::ScreenStartOfRound, platform::TemplateRef{"screens/Sticky"});
  // The same pointer as before shows that the second load did not replace the screen.
  EXPECT_EQ(screens->GetScreen<ScreenStartOfRound>(ScreenType::ScreenStartOfRound), start);
  // The capture has to exist before the failing load to count its message. That load leaves the
  // type unregistered and logs one error.
  LogCapture log;
  screens->LoadScreen(ScreenType::ScreenPause, platform::TemplateRef{"screens/NotAScreen"});
  EXPECT_EQ(screens->GetScreen<ScreenBase>(ScreenType::ScreenPause), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Follows two screens through the rule. Enabling Start leaves Sticky open because of its flag, and
// Start becomes the active screen.
TEST_F(ScreenRegistryTest, EnablingAScreenClosesTheActiveOneUnlessItNeedsAManualDisable) {
  auto* start = screens->GetScreen<ScreenBase>(ScreenType::ScreenStartOfRound);
  auto* sticky = screens->GetScreen<ScreenBase>(ScreenType::ScreenHUD);
  screens->EnableScreen(ScreenType::ScreenHUD, true);
  EXPECT_TRUE(sticky->IsEnabled());
  screens->EnableScreen(ScreenType::ScreenStartOfRound, true);
  EXPECT_TRUE(sticky->IsEnabled()) << "a manual-disable screen stays under the next one";
  EXPECT_TRUE(start->IsEnabled());
  EXPECT_EQ(screens->ActiveScreen(), start);
  // Enabling None closes the active screen and opens no other, so it serves as a way to close.
  screens->EnableScreen(ScreenType::None, true);
  EXPECT_FALSE(start->IsEnabled());
  EXPECT_EQ(screens->ActiveScreen(), nullptr);
  // Sticky is no longer the active screen, yet it can still be closed by its type.
  screens->DisableScreen(ScreenType::ScreenHUD);
  EXPECT_FALSE(sticky->IsEnabled());
  screens->UnloadScreen(ScreenType::ScreenHUD);
  // The lookup after unloading is made once a frame has passed.
  Frames(1);
  EXPECT_EQ(screens->GetScreen<ScreenBase>(ScreenType::ScreenHUD), nullptr);
}

}  // namespace
}  // namespace screenmanagertest
