// The screen fader's states and timing.
#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "support/game_fixture.h"
#include "ui/screen_manager.h"

namespace {
using namespace platform;
using ui::ScreenManager;
using State = ScreenManager::FadingState;

class ScreenFaderTest : public testsupport::GameTest {
 protected:
  // Fades are asked for during frames, where the frame time is known.
  ScreenFaderTest() { Frames(1); }
  ScreenManager* screens = Object::Create("screens")->AddComponent<ScreenManager>();
};

TEST_F(ScreenFaderTest, FadeDownTakesItsDurationAndEndsCoveredAndBlocking) {
  RoutineHandle fade = screens->FadeDown(0.25f);
  ASSERT_TRUE(fade);
  EXPECT_EQ(screens->CurrentState(), State::FadingDown);
  int frames = 0;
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

TEST_F(ScreenFaderTest, RequestsOutOfTurnStartNothing) {
  EXPECT_FALSE(screens->FadeUp(0.25f)) << "already revealed";
  RoutineHandle down = screens->FadeDown(0.25f);
  EXPECT_FALSE(screens->FadeDown(0.25f)) << "while fading down";
  EXPECT_FALSE(screens->FadeUp(0.25f)) << "while fading down";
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
