// The shipped first race played in-process: the cameras its course places along the path
// take over one after another as the held bean runs past their nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/interactable_on_path_base.h"
#include "course/path_surface.h"
#include "paths/path_handler.h"
#include "paths/paths_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "platform/render/camera_rig.h"
#include "race/level_gameplay.h"
#include "racers/path_follower_player.h"
#include "racers/player_autopilot.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;

class ShippedRaceTest : public testsupport::GameTest {
 protected:
  ShippedRaceTest() { Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR); }
  ~ShippedRaceTest() override { Input::Reset(); }
  // The first race, going from its menu straight into the race.
  void LoadRace() {
    ASSERT_EQ(engine->LoadSceneNow("Race 1.00"), "");
    ASSERT_NE(race::LevelGameplay::Instance(), nullptr);
    race::LevelGameplay::Instance()->startRaceAtOnce = true;
  }
};

TEST_F(ShippedRaceTest, RunningTheFirstRaceSwitchesToEachSectionsCamera) {
  LogCapture log;
  LoadRace();
  Input::PlayScript(InputScript::HoldFromStart());
  auto* player = FindObjectOfType<racers::PathFollowerPlayer>();
  ASSERT_NE(player, nullptr);
  // Well timed presses (a held press would wait at the swing bar for good).
  racers::PlayerAutopilot::AttachTo(*player);

  std::vector<std::string> liveCameras;
  // Over the line the bean walks on to the podium of its end-of-race stage.
  for (int frame = 0; frame < 60 * 30 && !player->HasReachedEndOfPath(); ++frame) {
    Frames(1);
    // A bot over the line first ends the race for the player; play it out to the line.
    if (auto* level = race::LevelGameplay::Instance();
        level && level->PlayerHasLostRace() && !level->IsGameplayActive())
      level->SetGameplayActive(true);
    const VirtualCamera* live = player->CurrentLiveCamera();
    const std::string name = live ? live->GetObject().Name() : "none";
    if (liveCameras.empty() || liveCameras.back() != name) liveCameras.push_back(name);
    if (live) {
      EXPECT_TRUE(live->GetObject().ActiveInHierarchy()) << name;
      EXPECT_EQ(live->follow.Get(), &player->GetTransform()) << name;
    }
  }
  EXPECT_TRUE(player->HasFinishedRace());
  EXPECT_EQ(liveCameras, (std::vector<std::string>{"Start Camera", "Bend Camera", "Sweep Camera",
                                                   "Podium Camera"}));
  // The gems it picks up find no currency manager in this bare race: that is all.
  for (const std::string& message : log.Messages(LogLevel::Error))
    EXPECT_NE(message.find("CurrencyManager"), std::string::npos) << message;

  // The level's reset before a race makes the first node's camera live again.
  player->ResetCamera();
  ASSERT_NE(player->CurrentLiveCamera(), nullptr);
  EXPECT_EQ(player->CurrentLiveCamera()->GetObject().Name(), "Start Camera");
  const auto cameras = FindObjectsOfType<VirtualCamera>(true);
  int active = 0;
  for (const VirtualCamera* camera : cameras)
    active += camera->GetObject().ActiveInHierarchy() ? 1 : 0;
  EXPECT_EQ(active, 1) << "only the live camera's object is active";
}

TEST_F(ShippedRaceTest, ARunningBeanPlaysItsFootstepsWhereItRuns) {
  LoadRace();
  Input::PlayScript(InputScript::HoldFromStart());
  auto* player = FindObjectOfType<racers::PathFollowerPlayer>();
  ASSERT_NE(player, nullptr);
  Frames(60 * 4);  // the countdown
  Audio::Reset();
  Frames(60);
  int steps = 0;
  for (const auto& record : Audio::RecentlyPlayed())
    if (record.id == "Footstep") {
      ++steps;
      ASSERT_TRUE(record.position.has_value()) << "a footstep is heard where it falls";
    }
  // Eight beans running for a second, two steps per half-second stride each.
  EXPECT_GE(steps, 8 * 3);
  Audio::Reset();
}

// The drawn track of a shipped race leaves the ground open where its falling floors drop
// and its monkey bars hang over the water, and nowhere else on a plain straight.
TEST_F(ShippedRaceTest, TheTrackOfTheFallingFloorRaceHasAGapUnderEachFloorAndTheBars) {
  ASSERT_EQ(engine->LoadSceneNow("Race 1.05"), "");
  Frames(1);
  auto* manager = paths::PathsManager::Find();
  ASSERT_NE(manager, nullptr);
  paths::PathHandler* path = manager->MasterPaths().at(0).Get();
  ASSERT_NE(path, nullptr);
  const auto gaps = course::PathSurface::FindGaps(*path);
  std::vector<std::pair<float, float>> expected;
  for (const auto& record :
       path->GetPathItemsCollection(paths::PathParseType::Global).AllInteractables()) {
    const auto* item = dynamic_cast<const course::InteractableOnPathBase*>(record.item.Get());
    if (!item) continue;
    using course::ObstructionType;
    if (item->obstructionType == ObstructionType::FallingFloor ||
        item->obstructionType == ObstructionType::MonkeyBars)
      expected.push_back({record.startDistPoint, record.endDistPoint});
  }
  ASSERT_EQ(expected.size(), 3u) << "two falling floors and one stretch of bars";
  ASSERT_EQ(gaps.size(), expected.size()) << "nothing else in this race leaves a gap";
  for (size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_FLOAT_EQ(gaps[i].from, expected[i].first) << i;
    EXPECT_FLOAT_EQ(gaps[i].to, expected[i].second) << i;
  }
}

}  // namespace
