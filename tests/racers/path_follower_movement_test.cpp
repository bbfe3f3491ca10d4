// The racer's speed model, movement step, statuses, checkpoints, placements and reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "race/level_gameplay.h"
#include "racers/racers_test_support.h"

namespace racerstest {
namespace {
using namespace platform;
using ::testing::ElementsAre;

// Checks how far a racer moves in each frame and what state it is in afterwards, mostly on a
// straight path of three segments of ten units. Tests load a race, press or release, and step
// frame by frame, comparing the distance covered with speed times curve value times kDt. At the
// usual speed of 9 that is 0.15 units a frame, the number behind most of the limits and tolerances
// here. Movement needs a level with active gameplay, so some tests hold back the countdown or
// leave the level out, and others call ResetBean or CheckConfiguration directly without running a
// race.
class PathFollowerMovementTest : public RacerTest {};

// A linear ramp from 0.2 to 1 over half a second.
constexpr const char* kRampCurve = R"({"keys": [[0, 0.2, 1.6, 1.6], [0.5, 1, 1.6, 1.6]]})";
// The same curve as a formula, so that expected steps don't come from the curve code under test.
// The tangent 1.6 is the slope (1 - 0.2) / 0.5, which makes the curve a straight line: at 0.25 s
// it gives 0.6, and from 0.5 s on it stays at 1.
float Ramp(float t) { return std::min(0.2f + 1.6f * t, 1.0f); }

TEST_F(PathFollowerMovementTest, APressRampsTheSpeedAlongTheAccelerationCurve) {
  RacerSpec spec;
  spec.speed = 6.0f;
  spec.acceleration = kRampCurve;
  LoadRace({RacerJson(spec)});
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  racer->SetPressed(true);
  const std::vector<float> steps = StepDistances(*racer, 40);

  // Step k runs with the timer at k frames: 6 × curve(k / 60) for one frame.
  struct Row {
    int step;
    float time;
  };
  // The ramp is over after 30 frames, so steps 35 and 40 use the timer's end value of 0.5. In
  // numbers, step 15 runs at 0.25 s and covers 6 × 0.6 / 60 = 0.06 units, and step 40 covers 0.1.
  const Row rows[] = {{1, kDt},       {2, 2 * kDt}, {6, 6 * kDt}, {15, 15 * kDt},
                      {29, 29 * kDt}, {35, 0.5f},   {40, 0.5f}};
  for (const Row& row : rows)
    EXPECT_NEAR(steps[static_cast<size_t>(row.step - 1)], 6.0f * Ramp(row.time) * kDt, 1e-4f)
        << "step " << row.step;
  // The path runs along z from the origin, so the position can be compared with the distance
  // directly.
  EXPECT_NEAR(racer->GetTransform().Position().z, racer->DistanceTravelledOnCurrentPath(), 1e-4f);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
}

TEST_F(PathFollowerMovementTest, WithoutAccelerationTheFirstStepRunsAtTheCurvesEndValue) {
  RacerSpec spec;
  // The test sets the input states itself here, so that it can pass the flag that turns
  // acceleration off.
  spec.manualInput = true;
  spec.acceleration = kRampCurve;
  LoadRace({RacerJson(spec)});
  auto* racer = Find<TestRacer>("Player");
  Frames(1);

  // The step is made inside this call, as no frame runs before the checks below. With the ramp it
  // would cover about 0.034 units; without it, the full 0.15.
  racer->SetInputState(Input::Triggered, false);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
  EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath(), 9.0f * kDt, 1e-5f)
      << "moved at once, at full speed";
  // The timer is put at the end of the curve, so the held steps that follow stay at full speed too
  // and do not begin the ramp late.
  EXPECT_FLOAT_EQ(racer->AccelerationTimer(), 0.5f);

  racer->SetInputState(Input::Held, false);
  const std::vector<float> steps = StepDistances(*racer, 3);
  for (float step : steps) EXPECT_NEAR(step, 9.0f * kDt, 1e-5f);
}

TEST_F(PathFollowerMovementTest, ASlowSegmentHalvesTheSpeedOnThatSegmentOnly) {
  LoadRace({RacerJson({})}, StraightNodes(R"(, "speedMultiplier": 0.5)"));
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  racer->SetPressed(true);

  int framesOnSlowSegment = 0, framesOnOthers = 0;
  for (int i = 0; i < 400 && !racer->HasFinishedRace(); ++i) {
    // Read before the frame, because a step runs at the speed of the segment it starts on, even
    // when it ends on the next one.
    const int segment = racer->CurrentNodeId();
    const float before = racer->DistanceTravelledOnCurrentPath();
    Frames(1);
    if (racer->HasFinishedRace()) break;  // the last step is cut at the end
    const float multiplier = segment == 1 ? 0.5f : 1.0f;
    ASSERT_NEAR(racer->DistanceTravelledOnCurrentPath() - before, 9.0f * multiplier * kDt, 1e-4f)
        << "step from " << before << " on segment " << segment;
    (segment == 1 ? framesOnSlowSegment : framesOnOthers) += 1;
  }
  EXPECT_TRUE(racer->HasFinishedRace());
  // Ten units each: the slow one takes twice as long as one of the two others.
  EXPECT_NEAR(framesOnSlowSegment, framesOnOthers, 2);
}

TEST_F(PathFollowerMovementTest, AReleaseStopsAtOnceAfterOneStepOfLengthZero) {
  // An obstruction over the release point shows that the step runs its death check.
  LoadRace({RacerJson({}), ItemJson("Bees", "TestObstruction", 0.0f, 0.5f)});
  auto* racer = Find<TestRacer>("Player");
  auto* bees = Find<TestObstruction>("Bees");
  Frames(1);
  racer->SetPressed(true);
  Frames(20);
  ASSERT_EQ(racer->GetCharacterStatus(), Status::Moving);

  racer->SetPressed(false);
  // The counters are taken after the release but before the next frame, which is when the racer
  // reacts to it.
  const int movesBefore = racer->moves;
  const int checksBefore = bees->checks;
  const float before = racer->DistanceTravelledOnCurrentPath();
  Frames(1);
  EXPECT_EQ(racer->GetInputState(), Input::ReleasedTriggered);
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Idle);
  // The move counter goes up even though no distance is covered, which is how a zero-length step
  // can be told from no step at all.
  EXPECT_EQ(racer->moves, movesBefore + 1) << "one more step";
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), before) << "of length zero";
  EXPECT_GE(bees->checks, checksBefore + 1) << "its death check ran";
  EXPECT_FALSE(racer->IsDecelerating());
  EXPECT_FLOAT_EQ(racer->AccelerationTimer(), 0.0f);

  Frames(5);
  EXPECT_EQ(racer->moves, movesBefore + 1) << "then no movement";
  EXPECT_EQ(racer->GetInputState(), Input::NotPressed);
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), before);
}

TEST_F(PathFollowerMovementTest, ReachingTheEndFinishesAndRaisesNoItemEventsInThatStep) {
  // One unit a frame: the spawn point at the very end is only reached by the last step.
  RacerSpec spec;
  // With steps this long the racer stands at 29 before its last one, still short of the spawn
  // point's start at 29.7. At the usual 0.15 a frame it would enter that range some frames before
  // the finish and raise the event.
  spec.speed = 60.0f;
  LoadRace({RacerJson(spec), ItemJson("Midway", "TestSpawnPoint", 0.5f, 0.6f),
            ItemJson("Podium", "TestSpawnPoint", 0.99f, 1.0f)});
  auto* racer = Find<TestRacer>("Player");
  auto* podium = Find<TestSpawnPoint>("Podium");
  Frames(1);
  racer->SetPressed(true);
  for (int i = 0; i < 60 && !racer->HasFinishedRace(); ++i) Frames(1);

  ASSERT_TRUE(racer->HasFinishedRace());
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), 30.0f);
  // Midway shows that events do work on this course, so the missing one for Podium is due to the
  // finishing step.
  EXPECT_THAT(racer->events, ElementsAre("enter spawn Midway", "exit spawn Midway"));
  EXPECT_TRUE(podium->entered.empty());
  EXPECT_TRUE(racer->MovementOutput().spawnPointsInfo.Contains(podium))
      << "the tracker has it all the same";
  EXPECT_THAT(racer->animationChanges, ElementsAre(Anim::ShowSuperHeroPose));

  // Over the line the racer stays finished, whatever the press does.
  const int moves = racer->moves;
  racer->SetPressed(false);
  Frames(2);
  racer->SetPressed(true);
  Frames(2);
  EXPECT_TRUE(racer->HasFinishedRace());
  EXPECT_EQ(racer->moves, moves);
  EXPECT_THAT(racer->animationChanges, ElementsAre(Anim::ShowSuperHeroPose)) << "finished once";
}

TEST_F(PathFollowerMovementTest, CheckpointsAreTakenAtCheckpointNodesAndUsedOnRespawn) {
  // The extra field goes to node 2, which lies at 20 units.
  LoadRace({RacerJson({})}, StraightNodes("", R"(, "isCheckpoint": true)"));
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  EXPECT_EQ(racer->RespawnAmount(), 1) << "the placement before the first update";
  racer->SetPressed(true);

  int nodeOfCheckpointChange = -1;
  for (int i = 0; i < 200 && racer->DistanceTravelledOnCurrentPath() < 25.0f; ++i) {
    Frames(1);
    // Keeps the segment at the first change only. The starting checkpoint is node 0, so any other
    // id means that a new one was taken.
    if (nodeOfCheckpointChange < 0 && racer->CheckpointInfo().checkpointNodeId != 0)
      nodeOfCheckpointChange = racer->CurrentNodeId();
  }
  EXPECT_EQ(racer->CheckpointInfo().checkpointNodeId, 2);
  EXPECT_EQ(nodeOfCheckpointChange, 2)
      << "taken when the segment of node 2 was reached, not at node 1";
  EXPECT_EQ(racer->CheckpointInfo().checkpointPath.Get(), racer->CurrentPath());

  // Killed while holding: lies for its linger time (0.5 s), then runs on from the
  // checkpoint at full speed.
  racer->Kill(course::ObstructionDeathType::Fire);
  ASSERT_EQ(racer->GetCharacterStatus(), Status::Dead);
  int deadFrames = 0;
  for (; deadFrames < 60 && racer->GetCharacterStatus() == Status::Dead; ++deadFrames) Frames(1);
  // Half a second is 30 frames, and the frame that brings the racer back is counted as well.
  EXPECT_NEAR(deadFrames, 31, 1) << "lingered half a second";
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
  EXPECT_EQ(racer->RespawnAmount(), 2);
  // Exactly at the checkpoint, so the frame of the respawn itself does not move the racer; the
  // next frame makes the first step.
  EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath(), 20.0f, 1e-4f);
  EXPECT_FALSE(racer->ShouldAccelerate());
  const float atCheckpoint = racer->DistanceTravelledOnCurrentPath();
  Frames(1);
  EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath() - atCheckpoint, 9.0f * kDt, 1e-4f)
      << "at full speed at once";
}

TEST_F(PathFollowerMovementTest, NothingMovesBeforeGameplayIsActive) {
  // The countdown lasts one second, or 60 frames. The first 30 fall inside it, and the 40 after
  // that run past its end.
  LoadRace({RacerJson({})}, StraightNodes(), 1.0f);
  auto* racer = Find<TestRacer>("Player");
  racer->SetPressed(true);
  Frames(30);
  auto* level = race::LevelGameplay::Instance();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->IsCountingDown());
  EXPECT_EQ(racer->GetInputState(), Input::Held) << "input is read during the countdown";
  // Status and movement are separate: the press already makes the racer Moving, but no distance is
  // added until gameplay is active.
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Moving);
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), 0.0f);

  Frames(40);
  ASSERT_TRUE(level->IsGameplayActive());
  // About ten frames of the 70 are left after the countdown, enough for some 1.5 units; the low
  // limit of 0.5 leaves room for a late start.
  EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), 0.5f);
}

// The player's path ends in the end-of-race stage where it poses; the race itself ends at
// the same line for every racer.
TEST_F(PathFollowerMovementTest, EveryRacerFinishesAtTheSameLineAndThePlayerWalksOnToItsStage) {
  // The stage is a templated path of 3 units, added behind the player's 30. It is written before
  // the race loads, because the level names it.
  WriteTemplate("stages/Stage", R"({"name": "Stage", "components": [{"type": "PathHandler",
    "fields": {"pathType": "TemplatedPath", "pathNodes": [{"localPosition": [0, 0, 0]},
    {"localPosition": [0, 0, 3]}]}}]})");
  RacerSpec bot;
  bot.name = "Bot";
  bot.player = false;
  LoadRace({RacerJson({}), RacerJson(bot)}, StraightNodes(), 0.0f, true,
           R"("endOfRaceTemplate": "stages/Stage", )");
  auto* player = Find<TestRacer>("Player");
  auto* other = Find<TestRacer>("Bot");
  Frames(1);
  ASSERT_NE(player->CurrentPath(), nullptr);
  ASSERT_NE(other->CurrentPath(), nullptr);
  // Length and finish line part here: 33 units to walk, but the race still ends at 30.
  EXPECT_NEAR(player->CurrentPath()->GetPathLength(paths::PathParseType::Global), 33.0f, 1e-3f);
  EXPECT_NEAR(player->CurrentPath()->GetFinishLineDistPoint(), 30.0f, 1e-3f);
  EXPECT_NEAR(other->CurrentPath()->GetFinishLineDistPoint(), 30.0f, 1e-3f)
      << "a path without a stage ends at its end";
  player->SetPressed(true);
  other->SetPressed(true);

  int64_t playerFinished = -1, otherFinished = -1;
  float progressWhenFinished = 0.0f;
  // Runs until both have finished, noting the frame number for each just once. Thirty units take
  // about 200 frames, so 400 is a generous limit.
  for (int i = 0; i < 400 && (playerFinished < 0 || otherFinished < 0); ++i) {
    Frames(1);
    if (playerFinished < 0 && player->HasFinishedRace()) {
      playerFinished = Time::FrameCount();
      progressWhenFinished = player->RaceProgress();
      EXPECT_LT(player->DistanceTravelledOnCurrentPath(), 30.0f + 9.0f * kDt + 1e-3f)
          << "over the line, not on the podium";
    }
    if (otherFinished < 0 && other->HasFinishedRace()) otherFinished = Time::FrameCount();
    // Progress is measured to the finish line and capped there. Measured over the whole path, the
    // player would have only 30 / 33, about 0.91, when it finishes.
    EXPECT_LE(player->RaceProgress(), 1.0f);
  }
  ASSERT_GT(playerFinished, 0);
  EXPECT_EQ(playerFinished, otherFinished) << "equal speeds over equal races tie";
  EXPECT_FLOAT_EQ(progressWhenFinished, 1.0f);
  EXPECT_FALSE(player->HasReachedEndOfPath()) << "the stage is still ahead";

  // Over the line the player walks on to the end of its stage and stays finished.
  Frames(60);
  EXPECT_TRUE(player->HasReachedEndOfPath());
  EXPECT_TRUE(player->HasFinishedRace());
  EXPECT_NEAR(player->DistanceTravelledOnCurrentPath(), 33.0f, 1e-3f);
  EXPECT_NEAR(other->DistanceTravelledOnCurrentPath(), 30.0f, 1e-3f);
}

TEST_F(PathFollowerMovementTest, WithoutALevelARacerReadsNoInputAndStaysPut) {
  // The last argument leaves the level out. Unlike in a countdown, where the press is read and
  // just not acted on, the input state itself stays NotPressed.
  LoadRace({RacerJson({})}, StraightNodes(), 0.0f, false);
  auto* racer = Find<TestRacer>("Player");
  racer->SetPressed(true);
  Frames(10);
  EXPECT_EQ(racer->GetInputState(), Input::NotPressed);
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), 0.0f);
  EXPECT_FLOAT_EQ(racer->CurrentPathMovementSpeed(), 0.0f);
}

TEST_F(PathFollowerMovementTest, SwappingPlacesRaisesOneGainedAndOneLostEventAfterAllUpdates) {
  // The player starts first; the faster bot, created after it (so updated after it),
  // overtakes it.
  RacerSpec bot;
  bot.name = "Bot";
  bot.player = false;
  // The bot starts 3 units behind and gains 1.3 / 60 a frame, so it passes after about 138.5
  // frames, between two frame ends. A speed of 10.5 would bring both level after exactly 120.
  bot.speed = 10.3f;  // never level with the player at the end of a frame
  LoadRace({RacerJson({}), RacerJson(bot)});
  auto* player = Find<TestRacer>("Player");
  auto* racerBot = Find<TestRacer>("Bot");
  Frames(1);
  player->SetPressed(true);
  // Gives the player a lead of 20 × 0.15 = 3 units and so its first gained place. The bot gets no
  // lost event for this, as the single entry in its list shows below.
  Frames(20);
  racerBot->SetPressed(true);

  int64_t crossingFrame = -1;
  for (int i = 0; i < 200 && crossingFrame < 0; ++i) {
    Frames(1);
    if (racerBot->DistanceTravelledOnCurrentPath() > player->DistanceTravelledOnCurrentPath())
      crossingFrame = Time::FrameCount();
  }
  ASSERT_GT(crossingFrame, 0);
  // Runs on for a while so that a repeated or late event would show up in the counts. Both racers
  // stay short of the end at 30, the bot at about 29.
  Frames(30);

  ASSERT_EQ(player->placements.size(), 2u);
  EXPECT_EQ(player->placements[0].other, "Bot");
  EXPECT_TRUE(player->placements[0].gained) << "moving off first";
  EXPECT_EQ(player->placements[1].other, "Bot");
  EXPECT_FALSE(player->placements[1].gained);
  // In this frame the player was updated before the bot went past it. The event can carry the same
  // frame number for both only if places are compared after every racer has moved.
  EXPECT_EQ(player->placements[1].frame, crossingFrame);
  ASSERT_EQ(racerBot->placements.size(), 1u);
  EXPECT_EQ(racerBot->placements[0].other, "Player");
  EXPECT_TRUE(racerBot->placements[0].gained);
  EXPECT_EQ(racerBot->placements[0].frame, crossingFrame);
}

TEST_F(PathFollowerMovementTest, ResetBeanPutsTheRacerBackAtTheStart) {
  LoadRace({RacerJson({})});
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  TestPower power;
  racer->ActivateSuperPower(&power);
  racer->SetPressed(true);
  // Sixty frames are 9 units, far enough that the distance, the position and the previous frame's
  // distance all have something to lose.
  Frames(60);
  ASSERT_GT(racer->DistanceTravelledOnCurrentPath(), 5.0f);
  auto* copy = dynamic_cast<TestPower*>(racer->ActiveSuperPower());
  ASSERT_NE(copy, nullptr);

  // Released before the reset, so the press can't start the racer again. No frame runs afterwards:
  // everything checked below has to be done within ResetBean.
  racer->SetPressed(false);
  racer->ResetBean();
  EXPECT_EQ(racer->GetCharacterStatus(), Status::Idle);
  EXPECT_EQ(racer->GetInputState(), Input::NotPressed);
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), 0.0f);
  EXPECT_LT(Vector3::Distance(racer->GetTransform().Position(), {0, 0, 0}), 1e-5f);
  EXPECT_FLOAT_EQ(racer->DistanceTravelledPreviousFrame(), 0.0f);
  // Zero, although the placement at the start of a race counts as one: the reset clears the count
  // and its own placement adds nothing.
  EXPECT_EQ(racer->RespawnAmount(), 0);
  EXPECT_EQ(racer->ActiveSuperPower(), nullptr) << "the power was deactivated and dropped";
  EXPECT_EQ(racer->CheckpointInfo().checkpointNodeId, 0);
  EXPECT_FALSE(racer->IsDecelerating());
  EXPECT_FLOAT_EQ(racer->AccelerationTimer(), 0.0f);
  EXPECT_EQ(racer->animationChanges.back(), Anim::DefaultState);
  EXPECT_GE(racer->subStateReverts, 1);
}

TEST_F(PathFollowerMovementTest, ResetBeanWithoutAPathLogsAndStillEndsAtNodeZero) {
  // The path starts 5 units to the side, so node 0 is not the origin.
  LoadRace({}, R"([{"localPosition": [5, 0, 0]}, {"localPosition": [5, 0, 10]}])");
  struct Case {
    const char* name;
    bool started;
    const char* error;
  };
  const Case cases[] = {
      {"never started", false,
       "ResetBean was invoked BEFORE Start had initialised the PathFollower. This seems like a "
       "critical error!"},
      {"lost its current path", true,
       "Somehow we invoked ResetBean when the currentPath was not assigned. This seems like a "
       "critical error!"},
  };
  for (const Case& c : cases) {
    Object* object = Object::Create(c.name);
    // With no frame run yet, the component's start has not happened. The other case lets it happen
    // and then takes the current path away.
    auto* racer = object->AddComponent<TestRacer>();
    if (c.started) {
      Frames(1);
      racer->ForgetCurrentPath();
    }
    // Created after the setup, so that the count of one error covers ResetBean alone.
    LogCapture log;
    racer->ResetBean();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
    ASSERT_NE(racer->CurrentPath(), nullptr) << c.name;
    EXPECT_EQ(racer->CurrentPath(), racer->PathStartedOn()) << c.name;
    EXPECT_EQ(racer->CheckpointInfo().checkpointPath.Get(), racer->CurrentPath()) << c.name;
    // Asked of the racer's own path rather than written as a fixed point, since the racer may be
    // on a lane beside the master path.
    const Vector3 node0 =
        racer->CurrentPath()->GetNodeWorldPosition(0, paths::PathParseType::Global);
    EXPECT_LT(Vector3::Distance(racer->GetTransform().Position(), node0), 1e-5f) << c.name;
    EXPECT_EQ(racer->RespawnAmount(), 0) << c.name;

    // For the racer that had not started, its start comes in these frames. A second setup would
    // count a placement and raise the amount to 1.
    Frames(2);
    EXPECT_EQ(racer->RespawnAmount(), 0) << c.name << ": not set up a second time by its own start";
    // The frame after it completes the removal, so the next case begins without this racer.
    Destroy(object);
    Frames(1);
  }
}

TEST_F(PathFollowerMovementTest, TimeToMoveDistanceFollowsTheRestOfTheRamp) {
  // A straight ramp from 0 to 1 over one second; 9 units a second at the top.
  RacerSpec spec;
  spec.acceleration = R"({"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]})";
  LoadRace({RacerJson(spec)});
  auto* racer = Find<TestRacer>("Player");
  Frames(1);
  racer->SetPressed(true);
  Frames(29);  // 29 steps: the timer is at 29 frames; asking adds one more

  struct Row {
    float distance;
    float multiplier;
  };
  const Row rows[] = {{0.0f, 1.0f}, {0.5f, 1.0f},  {2.0f, 1.0f},
                      {5.0f, 1.0f}, {20.0f, 1.0f}, {20.0f, 0.5f}};
  for (const Row& row : rows) {
    // Read anew for each row because every query moves the timer on by one frame: the first row
    // works from 30 frames, the last from 35.
    const float timer = racer->AccelerationTimer() + kDt;  // the evaluation inside advances it
    const float current = 9.0f * timer;
    const float top = 9.0f * row.multiplier;
    const float remaining = 1.0f - timer;
    // In the row for 5 units the timer is 33 / 60 = 0.55, so the speed is 4.95 and 0.45 s of ramp
    // remain. The ramp covers (4.95 + 9) / 2 × 0.45, about 3.14 units, and the other 1.86 take
    // 0.21 s at 9, which makes about 0.66 s.
    const float t = racer->TimeToMoveDistance(row.distance, row.multiplier);
    // Distance covered in t seconds rising straight from `current` to `top`, then at top.
    const float ramp = std::min(t, remaining);
    // Negative in the last row: with a multiplier of 0.5 the top is 4.5, while the racer is
    // already at 5.25, so the expected motion slows down to its top speed.
    const float rate = (top - current) / remaining;
    const float covered =
        current * ramp + 0.5f * rate * ramp * ramp + top * std::max(0.0f, t - remaining);
    EXPECT_NEAR(covered, row.distance, 1e-3f) << row.distance << " at x" << row.multiplier;
  }
  // With no speed the distance is never reached, and the answer is infinity rather than a failed
  // division or a very large number.
  EXPECT_EQ(racer->TimeToMoveDistance(3.0f, 0.0f), std::numeric_limits<float>::infinity());

  // At full speed it is distance over top speed.
  Frames(60);
  ASSERT_GE(racer->AccelerationTimer(), 1.0f);
  EXPECT_NEAR(racer->TimeToMoveDistance(18.0f), 2.0f, 1e-5f);
}

TEST_F(PathFollowerMovementTest, APlacedRacerTakesItsBeanSettingsAndStartsAtItsPath) {
  WriteScene("Race", R"({"objects": [
    {"name": "Paths", "components": [{"type": "PathsManager", "fields": {"masterPaths": ["main"]}}]},
    {"name": "Main Path", "position": [0, 1, 0], "components": [{"type": "PathHandler", "id": "main",
      "fields": {"pathNodes": [{"localPosition": [0, 0, 4]}, {"localPosition": [0, 0, 14]}]}}]},
    {"name": "Racer", "components": [{"type": "PathFollower", "fields": {
      "beanData": {"baseMovementSpeed": 7.5, "deathLingerDuration": 1.25},
      "baseMovementAcceleration": [[0, 0.5], [0.4, 1]], "bodyOffset": [0, 0.1, 0]}}]}]})");
  ASSERT_EQ(engine->LoadSceneNow("Race"), "");
  auto* racer = Find<racers::PathFollower>("Racer");
  // Checked before any frame runs, so the values from beanData have to be in the racer's own
  // fields once the scene is loaded.
  EXPECT_FLOAT_EQ(racer->baseMovementSpeed, 7.5f);
  EXPECT_FLOAT_EQ(racer->deathLingerDuration, 1.25f);
  Frames(1);
  // Not the player: the one master path is the player's, so it gets a lane beside it.
  ASSERT_NE(racer->CurrentPath(), nullptr);
  EXPECT_EQ(racer->CurrentPath()->GetObject().Name(), "Main Path (Clone)");
  EXPECT_EQ(racer->PathStartedOn(), racer->CurrentPath());
  // Node 0 lies at 4 along z, under a path object raised by 1, and the lane is set 0.7 to the
  // side. GroundPosition then adds the bodyOffset of 0.1 to the height.
  EXPECT_LT(Vector3::Distance(racer->GetTransform().Position(), {-0.7f, 1, 4}), 1e-5f);
  EXPECT_LT(Vector3::Distance(racer->GroundPosition(), {-0.7f, 1.1f, 4}), 1e-5f);
}

TEST_F(PathFollowerMovementTest, AnAccelerationCurveWithoutKeysIsAContentProblem) {
  // No race or scene is needed: the check looks at the component's fields and is called before the
  // racer has started.
  auto* racer = Object::Create("Racer")->AddComponent<racers::PathFollower>();
  std::vector<std::string> problems;
  racer->CheckConfiguration(problems);
  EXPECT_THAT(
      problems,
      ElementsAre("field \"baseMovementAcceleration\": no keys (the racer could never move)"));
  // Emptied so that the first message can't be taken for a result of the second check. Giving the
  // curve keys is the sole change between the two.
  problems.clear();
  racer->baseMovementAcceleration = AnimationCurve::Linear(0, 0, 1, 1);
  racer->CheckConfiguration(problems);
  EXPECT_TRUE(problems.empty());
}

TEST_F(PathFollowerMovementTest, ARacerTurnedAwayWhileStandingTurnsBackTowardsItsTarget) {
  LoadRace({RacerJson({})});
  auto* racer = Find<TestRacer>("Player");
  Frames(30);  // standing long enough to face its target exactly
  Transform& transform = racer->GetTransform();
  const Quaternion target = racer->TargetRotation();
  ASSERT_LT(Quaternion::Angle(transform.Rotation(), target), 0.01f);
  // Each turn starts from the target again, because the 300 frames at the end of the loop bring
  // the racer back to it. The negative angle makes sure that it turns back the short way from
  // either side.
  for (const float degrees : {90.0f, 30.0f, -45.0f}) {
    SCOPED_TRACE(degrees);
    transform.SetRotation(Quaternion::AngleAxis(degrees, Vector3::Up()) * target);
    Frames(1);
    // A twentieth of the way back each frame.
    EXPECT_NEAR(Quaternion::Angle(transform.Rotation(), target), std::fabs(degrees) * 0.95f, 0.05f);
    // What is left after n frames is 0.95 to the power n, which for 300 is about two
    // ten-millionths, so even 90 degrees end far below the limit of 0.01.
    Frames(300);
    EXPECT_LT(Quaternion::Angle(transform.Rotation(), target), 0.01f);
  }
}

}  // namespace
}  // namespace racerstest
