// The input state as the frames see it: buttons, the primary pointer, touches, keys,
// and scripted presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace inputtest {
using namespace platform;

// Feeds the static Input state through its Submit calls or a script, advances the engine with
// Frames, then reads the Get calls as game code would. Reports queue up until a frame takes them
// in, so a check on fresh input belongs after a Frames call. Down and up last one frame, while
// held state and touches carry on from frame to frame. The parser tests are plain TESTs because
// they need no engine; the playback tests parse a text, hand the result to PlayScript and read the
// same buttons and touches. Some tests replace the fixture's engine and loop halfway to start time
// again.
class InputTest : public testsupport::EngineTest {
 protected:
  // Input is static and a new engine keeps the screen size, so without this a size set by one test
  // would reach the next. Tests that expect 1080 x 1920 without setting it rely on this call.
  InputTest() { Input::Reset(); }
};

// ---- buttons across frames ----

// What the backend sends before one frame, and what that frame must read.
struct ButtonFrame {
  // An empty list means no report, which is not a release: a held button stays held.
  std::vector<bool> presses;  // SubmitMouseButton(0, each) in order
  // All three can be true together. A press and release inside one frame still reads as held for
  // that frame, so code that polls only the held state does not miss a quick click.
  bool held, down, up;
};
struct ButtonCase {
  const char* name;
  std::vector<ButtonFrame> frames;
};

TEST_F(InputTest, MouseButtonSequencesGiveDownAndUpForOneFrameEach) {
  // Each row lists its frames in order, as reports followed by held, down, up. In the third row
  // the button is already held when frame 2 brings {false, true}: it reads held, down and up at
  // once, and frame 3 reads held alone.
  const ButtonCase cases[] = {
      {"press, hold, release",
       {{{true}, true, true, false},
        {{}, true, false, false},
        {{}, true, false, false},
        {{false}, false, false, true},
        {{}, false, false, false}}},
      {"press and release within one frame",
       {{{true, false}, true, true, true}, {{}, false, false, false}, {{}, false, false, false}}},
      {"release and press again within one frame",
       {{{true}, true, true, false}, {{false, true}, true, true, true}, {{}, true, false, false}}},
      {"a second press while held is not a new press",
       {{{true}, true, true, false}, {{true}, true, false, false}, {{false}, false, false, true}}},
      {"a release without a press is nothing",
       {{{false}, false, false, false}, {{}, false, false, false}}},
  };
  for (const ButtonCase& c : cases) {
    // Rows may end with the button held, as the third does, and the next row must not inherit
    // that.
    Input::Reset();
    int frame = 0;
    for (const ButtonFrame& f : c.frames) {
      // Every report goes in before the single Frames call, so one frame takes them all in. Their
      // order decides the final state: {true, false} ends released, {false, true} ends held.
      for (bool press : f.presses) Input::SubmitMouseButton(0, press);
      Frames(1);
      ++frame;
      EXPECT_EQ(Input::GetMouseButton(0), f.held) << c.name << ", frame " << frame;
      EXPECT_EQ(Input::GetMouseButtonDown(0), f.down) << c.name << ", frame " << frame;
      EXPECT_EQ(Input::GetMouseButtonUp(0), f.up) << c.name << ", frame " << frame;
    }
  }
}

TEST_F(InputTest, ButtonsAreSeparateAndUnknownButtonsReadFalse) {
  Input::SubmitMouseButton(1, true);
  // 7 and -1 are really submitted, so the false reads below show that the reports were dropped,
  // not merely that nothing was sent.
  Input::SubmitMouseButton(7, true);
  Input::SubmitMouseButton(-1, true);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::TouchCount(), 0) << "only the primary button is a finger";
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST_F(InputTest, EventsSubmittedDuringAFrameCountFromTheNext) {
  struct Submitter : Component {
    void Update() override {
      // Update runs after frame 2 has taken its input in, so this report waits in the queue. Frame
      // 2 still reads the button as up, and frame 3 gives the down. This keeps the state constant
      // for all components within a frame.
      if (Time::FrameCount() == 2) Input::SubmitMouseButton(0, true);
    }
  };
  Object::Create("s")->AddComponent<Submitter>();
  Frames(2);
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// ---- the primary pointer and touches ----

TEST_F(InputTest, TheMouseIsFingerZero) {
  Input::SubmitMousePosition(100, 200);
  Input::SubmitMouseButton(0, true);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  // This is a copy, so it does not follow the finger; it is fetched again after the next frame.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(t.position.x, 100);
  EXPECT_FLOAT_EQ(t.position.y, 200);

  Input::SubmitMousePosition(110, 195);
  Frames(1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // Deltas are measured from the previous frame's position: 110 - 100 = 10 and 195 - 200 = -5.
  EXPECT_FLOAT_EQ(t.deltaPosition.x, 10);
  EXPECT_FLOAT_EQ(t.deltaPosition.y, -5);

  // With no new report the delta must fall back to 0 instead of repeating the last move.
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 0);

  Input::SubmitMouseButton(0, false);
  Frames(1);
  // A lifted finger stays listed for one frame so that readers can see Ended; the count drops only
  // in the frame after.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);

  // Moving the mouse with no button down moves the pointer, not a finger.
  Input::SubmitMousePosition(5, 6);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 5);
}

TEST_F(InputTest, FingerZeroDrivesTheMouseButtonAndPosition) {
  Input::SubmitTouch(0, TouchPhase::Began, {300, 400});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 300);
  EXPECT_FLOAT_EQ(Input::MousePosition().y, 400);
  Input::SubmitTouch(1, TouchPhase::Began, {10, 10});
  // Finger 1 comes and goes while finger 0 stays down. Neither its press nor its release may touch
  // the mouse state, which belongs to finger 0 alone.
  Input::SubmitTouch(1, TouchPhase::Ended, {10, 10});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a second finger is not the pointer";
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 300);
  // Canceled counts as a release for the mouse button, and the position it carries is still taken
  // in, so x becomes 320.
  Input::SubmitTouch(0, TouchPhase::Canceled, {320, 400});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 320);
}

TEST_F(InputTest, TouchPhasesAndDeltasAcrossFrames) {
  Input::SubmitTouch(3, TouchPhase::Began, {50, 60});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // A touch that has just begun has no earlier frame to measure from, so its time delta is 0.
  EXPECT_EQ(Input::GetTouch(0).deltaTime, 0.0f);

  // Several moves in one frame add up; a second finger is listed after the first.
  Input::SubmitTouch(3, TouchPhase::Moved, {55, 60});
  // The steps are 5 and then 15 across and 0 and then 20 up, giving (20, 20) in one frame. Keeping
  // only the last step would give 15 for x.
  Input::SubmitTouch(3, TouchPhase::Moved, {70, 80});
  Input::SubmitTouch(4, TouchPhase::Began, {500, 500});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  const Touch& first = Input::GetTouch(0);
  EXPECT_EQ(first.fingerId, 3);
  EXPECT_EQ(first.phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(first.deltaPosition.x, 20);
  EXPECT_FLOAT_EQ(first.deltaPosition.y, 20);
  EXPECT_FLOAT_EQ(first.deltaTime, Time::UnscaledDeltaTime());
  EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  // A report without a change keeps the touch still.
  Input::SubmitTouch(3, TouchPhase::Moved, {70, 80});
  Frames(1);
  // The phase follows the change in position, not the reported phase: Moved to the same point
  // reads Stationary. Finger 4 sent no report at all and reads the same.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  // The first finger lifts after a last move: the end carries the move.
  Input::SubmitTouch(3, TouchPhase::Ended, {75, 80});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 75);

  // Gone the frame after; reports for a finger that is not down are ignored.
  Input::SubmitTouch(3, TouchPhase::Moved, {1, 1});
  Input::SubmitTouch(9, TouchPhase::Ended, {1, 1});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  // Finger 4 has slid from index 1 to index 0. An index holds only within a frame; fingerId is
  // what identifies a touch across frames.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
}

TEST_F(InputTest, ATouchThatBeginsAndEndsInOneFrameEndsInTheNext) {
  Input::SubmitTouch(2, TouchPhase::Began, {10, 20});
  // A touch has a single phase per frame, so the end is held back one frame to let Began be seen.
  // Its position is kept with it, hence x = 12 in the second frame. Buttons and keys differ: they
  // can report down and up in the same frame.
  Input::SubmitTouch(2, TouchPhase::Ended, {12, 20});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 12);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, AnIndexOutsideTheTouchesIsAnError) {
  // The capture has to exist before the call that logs.
  LogCapture log;
  // A bad index still yields a touch to read, marked by finger -1 and Canceled, so callers can
  // tell it from a real one.
  const Touch& t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input::GetTouch(0): there are 0 touches."));
}

// ---- keyboard ----

TEST_F(InputTest, KeysGoDownAndUpForOneFrame) {
  Input::SubmitKey(KeyCode::Space, true);
  Input::SubmitKey(KeyCode::A, true);
  Input::SubmitKey(KeyCode::A, false);
  // None is submitted as pressed to show that it never counts as a key, even when reported.
  Input::SubmitKey(KeyCode::None, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::Alpha9));
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
  EXPECT_FALSE(Input::GetMouseButton(0)) << "keys are not the pointer";
  Frames(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
  Input::SubmitKey(KeyCode::Space, false);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// ---- reset and engines ----

TEST_F(InputTest, ResetForgetsEverything) {
  Input::SetScreenSize(720, 1280);
  Input::SubmitMouseButton(0, true);
  Input::SubmitKey(KeyCode::Escape, true);
  Input::SubmitTouch(1, TouchPhase::Began, {1, 1});
  // This frame turns the reports above into current state. The button 1 report below stays queued
  // and the script stays unplayed, so Reset has all three kinds to clear.
  Frames(1);
  Input::SubmitMouseButton(1, true);  // queued, not yet taken in
  Input::PlayScript(InputScript::HoldFromStart());
  Input::Reset();
  // Frames run after the reset because a surviving queue entry or script would show up only once a
  // frame took it in.
  Frames(2);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::ScreenWidth(), 1080);
  EXPECT_EQ(Input::ScreenHeight(), 1920);
}

TEST_F(InputTest, ANewEngineStartsCleanAndKeepsTheScreenSize) {
  Input::SetScreenSize(720, 1280);
  Input::SubmitMouseButton(0, true);
  Frames(1);
  ASSERT_TRUE(Input::GetMouseButton(0));
  // The loop was built on a reference to the engine, so it goes first. Resetting the engine before
  // make_unique also destroys the old one before the new one is constructed; plain assignment
  // would have both alive for a moment.
  loop.reset();
  engine.reset();
  engine = std::make_unique<Engine>();
  loop = std::make_unique<HeadlessLoop>(*engine);
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::TouchCount(), 0);
  // This differs from Reset, which would put the width back to 1080.
  EXPECT_EQ(Input::ScreenWidth(), 720);
  // The new engine's frames take in input, with no reader needed in the frame.
  Input::SubmitMouseButton(0, true);
  Frames(1);
  Input::SubmitMouseButton(0, false);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, DownIsOverAfterAFrameNobodyRead) {
  // Down in a frame nobody reads is over by the next.
  Input::SubmitMouseButton(0, true);
  Frames(1);
  // The down ends because a frame passed, not because someone read it.
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, TheScreenSizeMustBePositive) {
  LogCapture log;
  // One side at 0 is enough to refuse the whole call, and the earlier size stays in force.
  Input::SetScreenSize(0, 100);
  EXPECT_EQ(Input::ScreenWidth(), 1080);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Input::SetScreenSize: the size must be above 0, got 0 x 100."));
}

// ---- scripts ----

TEST(InputScriptParse, ReadsTimesActionsCommentsAndBlankLines) {
  // Starts non-empty so that the check below proves a successful parse clears the message.
  std::string error = "stale";
  // The text mixes a comment line, a blank line, leading spaces, a tab, a trailing comment, a CRLF
  // ending and a last line with no newline. None of these may add a step or cause an error.
  const auto script = InputScript::Parse(
      "# a tap, then a hold\n"
      "\n"
      "0.5 down\n"
      "  0.75\tup   # let go\r\n"
      "0.75 down\n"
      "3 up",
      error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(error, "");
  const auto& steps = script->Steps();
  // This must stop the test on failure: the loop below indexes the four expected entries by the
  // number of steps.
  ASSERT_EQ(steps.size(), 4u);
  using A = InputScript::Action;
  // The two steps at 0.75 keep their order in the text. Equal times are allowed; only going back
  // in time is refused.
  const std::pair<double, A> expected[] = {
      {0.5, A::Down}, {0.75, A::Up}, {0.75, A::Down}, {3.0, A::Up}};
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_DOUBLE_EQ(steps[i].time, expected[i].first) << i;
    EXPECT_EQ(steps[i].action, expected[i].second) << i;
  }
  // A text without steps is a valid script, not a failure, so the result can be dereferenced.
  EXPECT_TRUE(InputScript::Parse("", error)->Steps().empty());
  EXPECT_TRUE(InputScript::Parse("# nothing\n\n", error)->Steps().empty());
}

TEST(InputScriptParse, ABadLineIsReportedWithItsNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"0.5", "line 1: expected \"SECONDS down|up|tap\", got \"0.5\""},
      {"# start\n1 down\n\ndown", "line 4: expected \"SECONDS down|up|tap\", got \"down\""},
      {"soon down", "line 1: \"soon\" is not a time in seconds"},
      {"1.5s down", "line 1: \"1.5s\" is not a time in seconds"},
      {"nan down", "line 1: \"nan\" is not a time in seconds"},
      {"inf up", "line 1: \"inf\" is not a time in seconds"},
      {"-1 down", "line 1: the time -1 is negative"},
      {"1 down\n0.5 up", "line 2: the time 0.5 is before the previous line's 1"},
      {"1 press", "line 1: \"press\" is not down, up or tap"},
      {"1 Down", "line 1: \"Down\" is not down, up or tap"},
      {"1 down up", "line 1: unexpected \"up\" after \"down\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(InputScriptParse, TapsTakeAPathOrAPoint) {
  std::string error;
  // Everything after tap is its target. Two numbers make a point and anything else is a path, so
  // "12 Button" is a path despite its leading number.
  const auto script = InputScript::Parse(
      "0.5 tap ScreenHUD/PauseButton\n"
      "1 tap 540 960.5\n"
      "1.5 tap Race Menu/Start Button\n"
      "2 tap 12 Button\n"
      "2.5 down\n"
      "3 up\n"
      "3 tap -20 2000\n",
      error);
  ASSERT_TRUE(script) << error;
  const auto& steps = script->Steps();
  ASSERT_EQ(steps.size(), 7u);
  using A = InputScript::Action;
  EXPECT_EQ(steps[0].action, A::Tap);
  EXPECT_EQ(steps[0].path, "ScreenHUD/PauseButton");
  // The line number is kept in the step so that a tap that fails during play can still name its
  // line.
  EXPECT_EQ(steps[0].line, 1);
  // An empty path marks a tap on a point; a tap resolver can tell the two kinds apart by it.
  EXPECT_EQ(steps[1].path, "");
  EXPECT_FLOAT_EQ(steps[1].point.x, 540.0f);
  EXPECT_FLOAT_EQ(steps[1].point.y, 960.5f);
  EXPECT_EQ(steps[2].path, "Race Menu/Start Button") << "names may hold spaces";
  EXPECT_EQ(steps[3].path, "12 Button") << "not two numbers: a path";
  EXPECT_EQ(steps[6].action, A::Tap);
  EXPECT_FLOAT_EQ(steps[6].point.y, 2000.0f) << "off the reference but on a taller screen";

  struct Case {
    const char* text;
    const char* error;
  };
  // A tap needs the pointer up, since it makes its own press. In the script above, the "3 up" just
  // before "3 tap" satisfies this even though both share a time.
  const Case cases[] = {
      {"1 tap", "line 1: tap needs an interface path or X Y after it"},
      {"1 down\n2 tap ScreenHUD/PauseButton",
       "line 2: tap while the pointer is held down (add an \"up\" before it)"},
      {"1 tap 1e9 10", "line 1: tap 1e9 10 is far off the screen"},
  };
  for (const Case& c : cases) {
    // The same error string is reused, so each failed parse has to replace the previous message,
    // not add to it.
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(InputScriptParse, LoadNamesTheFile) {
  testsupport::TempDir dir;
  dir.Write("good.txt", "0 down\n1 up\n");
  dir.Write("bad.txt", "0 down\n1 jump\n");
  std::string error;
  const auto good = InputScript::Load((dir / "good.txt").string(), error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->Steps().size(), 2u);
  // The message begins with the path exactly as it was passed in, so the full path is kept to
  // build the expected text.
  const std::string bad = (dir / "bad.txt").string();
  EXPECT_FALSE(InputScript::Load(bad, error));
  EXPECT_EQ(error, bad + ": line 2: \"jump\" is not down, up or tap");
  const std::string missing = (dir / "missing.txt").string();
  // A file that cannot be read gets a message with no line number, unlike a parse error.
  EXPECT_FALSE(InputScript::Load(missing, error));
  EXPECT_EQ(error, missing + ": cannot read the input script");
}

TEST_F(InputTest, AScriptPressIsSeenInTheFirstFrameThatReachesItsTime) {
  // The cases cover the very start, times that fall on a frame (0.5 s and 2 s) and one that falls
  // between two (0.51 s).
  const double times[] = {0.0, 0.5, 0.51, 2.0};
  for (double time : times) {
    // A fresh engine, so unscaled time starts again at 0.
    loop.reset();
    engine.reset();
    engine = std::make_unique<Engine>();
    loop = std::make_unique<HeadlessLoop>(*engine);
    std::string error;
    auto script = InputScript::Parse(std::to_string(time) + " down", error);
    ASSERT_TRUE(script) << error;
    Input::PlayScript(*script);
    int64_t downFrame = -1;
    double timeBefore = -1.0;
    // The latest press is due in frame 120, so 200 frames leave room. If none comes, downFrame
    // stays -1 and the assertion after the loop fails.
    for (int i = 0; i < 200 && downFrame < 0; ++i) {
      const double before = Time::UnscaledTime();
      Frames(1);
      if (Input::GetMouseButtonDown(0)) {
        downFrame = Time::FrameCount();
        timeBefore = before;
      }
    }
    ASSERT_GT(downFrame, 0) << time;
    // At 60 frames a second, 0.5 s gives frame 30, 0.51 s gives 30.6 and so frame 31, and 2 s
    // gives frame 120. Time 0 would give frame 0, so max lifts it to 1, the first frame there is.
    // The 1e-9 keeps a product a hair above a whole number from rounding up to the next frame.
    EXPECT_EQ(downFrame, static_cast<int64_t>(std::max(1.0, std::ceil(time * 60 - 1e-9)))) << time;
    if (downFrame > 1) {
      EXPECT_LT(timeBefore, time) << "the frame before had not reached it";
    }
    EXPECT_TRUE(Input::GetMouseButton(0));
  }
}

TEST_F(InputTest, AScriptPressesAtTheScreenCentreOnUnscaledTime) {
  Input::SetScreenSize(720, 1280);
  Time::SetTimeScale(0.0f);  // paused game time does not hold the script back
  std::string error;
  auto script = InputScript::Parse("0.5 down\n1 up\n1.5 down\n1.5 up\n", error);
  ASSERT_TRUE(script) << error;
  Input::PlayScript(*script);
  std::vector<int64_t> downs, ups, held;
  // 120 frames are 2 s, which runs past the last step at 1.5 s and would show any stray press
  // after it.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    if (Input::GetMouseButtonDown(0)) downs.push_back(Time::FrameCount());
    if (Input::GetMouseButtonUp(0)) ups.push_back(Time::FrameCount());
    if (Input::GetMouseButton(0)) held.push_back(Time::FrameCount());
    // Frame 45 is 0.75 s, in the middle of the first hold. A script's press gives a touch as the
    // mouse does, at half of 720 x 1280.
    if (Time::FrameCount() == 45) {
      ASSERT_EQ(Input::TouchCount(), 1);
      EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 360);
      EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 640);
    }
  }
  EXPECT_EQ(downs, (std::vector<int64_t>{30, 90}));
  EXPECT_EQ(ups, (std::vector<int64_t>{60, 90})) << "a press and release at one time share a frame";
  ASSERT_EQ(held.size(), 31u);  // frames 30..59 and the tap at 90
  EXPECT_EQ(held.front(), 30);
  EXPECT_EQ(held[29], 59);
  EXPECT_EQ(held.back(), 90);
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 360);
}

TEST_F(InputTest, AScriptedTapPressesWhereTheResolverSaysAndLiftsNextFrame) {
  Input::SetScreenSize(540, 1200);  // a tall phone: the reference fits its width, scale 0.5
  std::string error;
  auto script = InputScript::Parse("0.5 tap 100 200\n1 tap Menu/Play\n", error);
  ASSERT_TRUE(script) << error;
  std::vector<std::string> asked;
  // The step tells the resolver what to find; it returns a screen position, or nothing with the
  // reason in `why`. Each return spells out std::optional<Vector2> because a lambda's deduced
  // return type must be the same at every return.
  Input::SetTapResolver([&](const InputScript::Step& step, std::string& why) {
    asked.push_back(step.path);
    if (step.path.empty()) return std::optional<Vector2>(Input::ReferenceToScreen(step.point));
    if (step.path == "Menu/Play") return std::optional<Vector2>(Vector2{300, 400});
    why = "nothing there";
    return std::optional<Vector2>();
  });
  Input::PlayScript(*script);
  struct Press {
    int64_t frame;
    Vector2 at;
  };
  std::vector<Press> downs;
  std::vector<int64_t> ups;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    // The position is stored in the frame of the press, since the second tap moves the pointer
    // later.
    if (Input::GetMouseButtonDown(0)) downs.push_back({Time::FrameCount(), Input::MousePosition()});
    if (Input::GetMouseButtonUp(0)) ups.push_back(Time::FrameCount());
  }
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].frame, 30);
  // Reference (100, 200) from the top-left, at scale 0.5 on a screen counted from the bottom.
  EXPECT_FLOAT_EQ(downs[0].at.x, 50.0f);
  // 1200 - 200 * 0.5 = 1100, and across 100 * 0.5 = 50.
  EXPECT_FLOAT_EQ(downs[0].at.y, 1100.0f);
  EXPECT_EQ(downs[1].frame, 60);
  EXPECT_FLOAT_EQ(downs[1].at.x, 300.0f);
  EXPECT_FLOAT_EQ(downs[1].at.y, 400.0f);
  EXPECT_EQ(ups, (std::vector<int64_t>{31, 61})) << "each tap lifts in the frame after";
  // Exactly two questions for two taps: the lift in the following frame does not ask again.
  EXPECT_EQ(asked, (std::vector<std::string>{"", "Menu/Play"}));
  EXPECT_EQ(Input::ScriptError(), "");
}

TEST_F(InputTest, ATapThatCannotBePlacedStopsTheScriptAndIsKept) {
  LogCapture log;
  std::string error;
  auto script = InputScript::Parse("0.25 tap Nowhere/Button\n0.5 down\n", error);
  ASSERT_TRUE(script) << error;
  Input::PlayScript(*script);  // no resolver: a path cannot be found
  bool pressed = false;
  // 60 frames reach 1 s, well past the "down" at 0.5 s, so a script that carried on after the
  // failed tap would be caught.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    pressed = pressed || Input::GetMouseButton(0);
  }
  EXPECT_FALSE(pressed) << "the steps after the failed tap do not run";
  EXPECT_EQ(Input::ScriptError(), "line 1: tap Nowhere/Button: no interface to find it in");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Input script: line 1: tap Nowhere/Button: no interface to find it in"));
  Input::PlayScript(InputScript::Idle());
  EXPECT_EQ(Input::ScriptError(), "") << "a new script starts clean";
}

TEST_F(InputTest, HoldFromStartAndIdle) {
  Input::PlayScript(InputScript::HoldFromStart());
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Together with the first frame this makes 300 frames, or 5 s, without a release.
  Frames(299);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));

  // Idle replaces a script still waiting to press.
  Input::Reset();
  std::string error;
  Input::PlayScript(*InputScript::Parse("0.5 down", error));
  Input::PlayScript(InputScript::Idle());
  bool anything = false;
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    // Releases and touches are watched as well as presses, because replacing a script must not
    // leave a stray one behind.
    anything = anything || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0) ||
               Input::TouchCount() > 0;
  }
  EXPECT_FALSE(anything);
}

}  // namespace inputtest
