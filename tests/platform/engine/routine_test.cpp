// Routines: when each kind of wait resumes, nesting, and stopping with the owner.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace routinetest {
using namespace platform;

class Host : public Component {
 public:
  // Routines and the two callbacks write to the same log, which shows their order within a frame.
  std::vector<std::string> log;
  void Update() override { log.push_back("Update"); }
  void LateUpdate() override { log.push_back("LateUpdate"); }
};

class RoutineTest : public testsupport::EngineTest {
 protected:
  // Initialised after the EngineTest base is constructed, and anew for each test.
  Host* host = Object::Create("host")->AddComponent<Host>();
  int64_t Frame() const { return Time::FrameCount(); }
};

// Leaves count + 1 entries: one at the start and one after each wait. The coroutine keeps a
// reference, so the vector must outlive the routine.
Routine RecordFrames(std::vector<int64_t>& frames, int count) {
  for (int i = 0; i < count; ++i) {
    frames.push_back(Time::FrameCount());
    co_await NextFrame();
  }
  frames.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrameAfterUpdate) {
  std::vector<int64_t> frames;
  Frames(1);
  RoutineHandle h = host->StartRoutine(RecordFrames(frames, 3));
  EXPECT_EQ(frames, (std::vector<int64_t>{1}));
  EXPECT_TRUE(h.IsRunning());
  Frames(3);
  // The start in frame 1 and three resumes. The last resume records frame 4 and runs off the end,
  // so the routine is gone from the engine's count as well.
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ResumesBetweenUpdateAndLateUpdate) {
  // The host comes in as a parameter, not a capture: parameters are kept in the coroutine's own
  // frame, while captures would stay in the lambda object, which may be gone at a resume. The
  // other routine lambdas here follow the same rule.
  auto routine = [](Host* h) -> Routine {
    co_await NextFrame();
    h->log.push_back("routine");
  };
  host->StartRoutine(routine(host));
  host->log.clear();
  Frames(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"Update", "routine", "LateUpdate"}));
}

TEST_F(RoutineTest, ScaledSecondsPauseWithTimeScaleAndRealtimeDoNot) {
  bool scaledDone = false, realDone = false;
  auto scaled = [](bool& done) -> Routine {
    co_await Seconds(0.5f);
    done = true;
  };
  auto real = [](bool& done) -> Routine {
    co_await SecondsRealtime(0.5f);
    done = true;
  };
  host->StartRoutine(scaled(scaledDone));
  host->StartRoutine(real(realDone));
  Time::SetTimeScale(0.0f);
  // No scaled time passes in these 40 frames, yet they cover half a real second.
  Frames(40);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  Time::SetTimeScale(1.0f);
  // The scaled half second is still whole and ends between 29 and 31 frames later; the spare frame
  // allows for rounding of the summed steps.
  Frames(29);
  EXPECT_FALSE(scaledDone);
  Frames(2);
  EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, UntilContinuesAtOnceWhenAlreadyTrueElseChecksEachFrame) {
  int stage = 0;
  bool open = true;
  auto routine = [](int& stage, bool& open) -> Routine {
    // The condition is read again on each check through the reference to open. The lambda is a
    // local of the coroutine and so lives on across the waits.
    auto isOpen = [&] { return open; };
    co_await Until(isOpen);
    stage = 1;
    open = false;
    co_await Until(isOpen);
    stage = 2;
  };
  host->StartRoutine(routine(stage, open));
  // The first Until found open true and did not wait; the routine then set it false and stopped at
  // the second.
  EXPECT_EQ(stage, 1);
  Frames(5);
  EXPECT_EQ(stage, 1);
  open = true;
  Frames(1);
  EXPECT_EQ(stage, 2);
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner start");
  co_await NextFrame();
  log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
  log.push_back("outer start");
  co_await Inner(log);
  log.push_back("outer after inner");
  co_await Inner(log);
  log.push_back("outer end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
  std::vector<std::string> log;
  host->StartRoutine(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  // The end of the first Inner, Outer's next step and the start of the second Inner fall into one
  // frame: returning from a nested routine costs no extra frame.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end",
                                           "outer after inner", "inner start"}));
  Frames(1);
  EXPECT_EQ(log.back(), "outer end");
}

TEST_F(RoutineTest, StopsWithItsComponentAndWithDeactivation) {
  std::vector<int64_t> frames;
  RoutineHandle a = host->StartRoutine(RecordFrames(frames, 100));
  Host* other = Object::Create("other")->AddComponent<Host>();
  std::vector<int64_t> otherFrames;
  RoutineHandle b = other->StartRoutine(RecordFrames(otherFrames, 100));
  Frames(2);
  host->GetObject().SetActive(false);
  // Deactivation stops the routine at once, whereas the stop through Destroy is checked after a
  // further frame.
  EXPECT_FALSE(a.IsRunning());
  Destroy(&other->GetObject());
  Frames(1);
  EXPECT_FALSE(b.IsRunning());
  // Each routine had 100 waits to go through, so lists that stop growing mean that it was stopped,
  // not finished.
  const size_t seen = frames.size(), otherSeen = otherFrames.size();
  Frames(3);
  EXPECT_EQ(frames.size(), seen);
  EXPECT_EQ(otherFrames.size(), otherSeen);
  // A routine cannot start on an inactive object.
  LogCapture capture;
  // The refused start gives a handle that tests false and logs one error.
  EXPECT_FALSE(host->StartRoutine(RecordFrames(frames, 1)));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
  std::vector<int64_t> a, b;
  RoutineHandle ha = host->StartRoutine(RecordFrames(a, 100));
  RoutineHandle hb = host->StartRoutine(RecordFrames(b, 100));
  host->StopRoutine(ha);
  Frames(2);
  // Stopped during its first wait, so it has just the entry made at the start; the other has that
  // and two resumes.
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(b.size(), 3u);
  EXPECT_TRUE(hb.IsRunning());
  host->StopAllRoutines();
  EXPECT_FALSE(hb.IsRunning());
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
  std::vector<int64_t> frames;
  RoutineHandle worker = host->StartRoutine(RecordFrames(frames, 3));
  bool waited = false, emptyWaited = false;
  auto waiter = [](RoutineHandle h, bool& done) -> Routine {
    co_await h;
    done = true;
  };
  host->StartRoutine(waiter(worker, waited));
  // The empty handle takes the same path as a real one, so a waiter need not test it first.
  host->StartRoutine(waiter(RoutineHandle{}, emptyWaited));
  EXPECT_FALSE(emptyWaited) << "an empty handle resumes on the next frame, not at once";
  Frames(1);
  EXPECT_TRUE(emptyWaited);
  Frames(1);
  // After two frames the worker still has one of its three waits left.
  EXPECT_FALSE(waited);
  Frames(1);  // the worker ends in frame 3; its waiter goes on in the same frame
  EXPECT_TRUE(waited);
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineWithAnError) {
  auto thrower = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  // The throw comes after a wait, so StartRoutine returns normally and the capture below is in
  // place before the error is logged.
  RoutineHandle h = host->StartRoutine(thrower());
  LogCapture capture;
  // The exception does not leave the frame loop; it ends the routine and becomes a log entry.
  Frames(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "A routine stopped with an exception: boom"));
  EXPECT_FALSE(h.IsRunning());
}

}  // namespace routinetest
