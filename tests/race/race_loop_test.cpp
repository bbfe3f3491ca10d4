// The game's main loop with the shipped content, in-process from the boot scene: each
// race scene's level goes from its menu into the race, the round ends, and the pre-end
// screen's continue (what its button does: keep what was collected, load the next race)
// takes the player on — round after round, with the race index kept in the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/prefs_value_handler.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/selectable.h"
#include "progression/bean_manager.h"
#include "race/level_gameplay.h"
#include "race/scene_manager.h"
#include "racers/path_follower_player.h"
#include "racers/player_autopilot.h"
#include "screens/default_button.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"
#include "ui/screen_manager.h"
#include "ui/screen_type.h"

namespace raceloopstest {
namespace {
using namespace platform;
using race::LevelGameplay;
using Usage = LevelGameplay::UsageState;

struct Round {
  std::string scene;
  int raceIndex = 0;
  bool won = false;
  int place = 0;
  int consecutiveLoses = 0;
  bool racersStopped = false;
};

class RaceLoopTest : public testsupport::GameTest {
 protected:
  RaceLoopTest() {
    Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
    Random::InitState(7);
  }
  ~RaceLoopTest() override {
    loop.reset();
    engine.reset();
    platform::SetCurrentPreferences(&store);
  }

  // Saves go to a file, as the game's do.
  void UseSaveFile() {
    saveFile = std::make_unique<PreferencesStore>(saves.Path() / "prefs.json");
    platform::SetCurrentPreferences(saveFile.get());
  }

  std::string ActiveScene() const {
    return engine->ActiveScene() ? engine->ActiveScene()->Name() : "";
  }

  // Plays until `rounds` rounds have ended (or `frameLimit` frames), continuing after each
  // unless it is the last. `cutLastRoundAfterFrames` cuts the last round short (a kill
  // mid-round) once it has raced that long.
  std::vector<Round> Play(int rounds, bool autopilot, int cutLastRoundAfterFrames = -1) {
    std::vector<Round> played;
    // A reference, not a pointer: a new level may take the old one's address.
    Ref<LevelGameplay> seen;
    int framesInRound = 0;
    for (int frame = 0; frame < 60 * 60 * 12 && static_cast<int>(played.size()) < rounds; ++frame) {
      Frames(1);
      ++framesInRound;
      LevelGameplay* level = LevelGameplay::Instance();
      if (!level) continue;
      if (seen.Get() != level) {
        seen = level;
        framesInRound = 0;
        level->startRaceAtOnce = true;
        if (autopilot && level->Player()) racers::PlayerAutopilot::AttachTo(*level->Player());
      }
      // The bean tutorial, from the third race on: the player reads the new bean's
      // message, takes the bean it offers and goes back to the race tab, as the bean
      // screen's tutorial leads them.
      if (level->CurrentState() == Usage::BeanSelect && progression::BeanManager::IsFTUEActive()) {
        ui::ScreenManager::Instance()->DismissTextPopupScreen();
        progression::BeanManager::CompleteBeanFTUE();
        level->ChangeActiveTab(ui::ScreenType::ScreenRaceSelect);
        ++tutorials;
      }
      // A pop-up over the finished race (the rating question at its race): the player
      // presses its default button.
      if (ui::ScreenManager::HasInstance() && level->Player() &&
          level->Player()->HasFinishedRace() &&
          (ui::ScreenManager::Instance()->IsConfirmationScreenEnabled() ||
           ui::ScreenManager::Instance()->IsRewardScreenEnabled()))
        if (Button* button = screens::DefaultButton::Current()) {
          button->Press();
          ++popupsAnswered;
        }
      if (cutLastRoundAfterFrames >= 0 && static_cast<int>(played.size()) == rounds - 1 &&
          level->CurrentState() == Usage::Gameplay && framesInRound > cutLastRoundAfterFrames)
        return played;
      if (level->CurrentState() != Usage::PreEndOfRound) continue;
      if (!race::SceneManager::Instance()->SceneLoaded()) continue;
      Round round;
      round.scene = ActiveScene();
      round.raceIndex = race::SceneManager::Instance()->CurrentRaceIndex();
      round.won = !level->PlayerHasLostRace();
      round.place = level->Player() ? level->Player()->PodiumPosition() : 0;
      round.consecutiveLoses = level->ConsecutiveLoses();
      round.racersStopped = !level->IsGameplayActive();
      played.push_back(round);
      if (static_cast<int>(played.size()) == rounds) break;
      // The pre-end screen's continue.
      level->TransitionFromPreEndOfRoundToMainMenu();
      race::SceneManager::Instance()->LoadNextRaceScene();
    }
    return played;
  }

  int tutorials = 0;
  int popupsAnswered = 0;
  testsupport::TempDir saves;
  std::unique_ptr<PreferencesStore> saveFile;
};

TEST_F(RaceLoopTest, SevenRoundsFromAFreshSaveWalkTheRaceListInOrder) {
  LogCapture log;
  ASSERT_EQ(engine->LoadSceneNow("Boot"), "");
  const std::vector<Round> rounds = Play(7, true);
  ASSERT_EQ(rounds.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rounds[static_cast<size_t>(i)].raceIndex, i) << "one race further each round";
    EXPECT_EQ(rounds[static_cast<size_t>(i)].scene, "Race 1.0" + std::to_string(i))
        << "the races in their list's order";
    // A won round ends with the player first; a lost one with a bot over the line first.
    EXPECT_EQ(rounds[static_cast<size_t>(i)].won, rounds[static_cast<size_t>(i)].place == 1);
  }
  int wins = 0;
  for (const Round& r : rounds) wins += r.won ? 1 : 0;
  EXPECT_GE(wins, 4) << "the autopilot wins most of the first races";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(tutorials, 1) << "the bean tutorial's menu came once, at the fourth race";
  EXPECT_EQ(popupsAnswered, rounds[3].won ? 1 : 0) << "the rating question after a fourth won";
  EXPECT_EQ(race::SceneManager::Instance()->CurrentRaceIndex(), 6);
}

TEST_F(RaceLoopTest, AnIdlePlayerLosesTheRoundAndTheBotsStopThere) {
  ASSERT_EQ(engine->LoadSceneNow("Boot"), "");
  const std::vector<Round> rounds = Play(2, false);
  ASSERT_EQ(rounds.size(), 2u);
  for (const Round& round : rounds) {
    EXPECT_FALSE(round.won);
    EXPECT_TRUE(round.racersStopped) << "a lost race stops the racers at once";
    EXPECT_EQ(round.consecutiveLoses, 1) << "a new race scene counts from its own start";
  }
  EXPECT_EQ(rounds[1].raceIndex, 1) << "continuing after a loss goes on to the next race";
  const LevelGameplay* level = LevelGameplay::Instance();
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->Player(), nullptr);
  EXPECT_FALSE(level->Player()->HasFinishedRace());
}

TEST_F(RaceLoopTest, StoppingMidRoundKeepsWhatWasSavedBefore) {
  UseSaveFile();
  ASSERT_EQ(engine->LoadSceneNow("Boot"), "");
  const std::vector<Round> rounds = Play(3, true, 60 * 5);
  ASSERT_EQ(rounds.size(), 2u);
  ASSERT_EQ(LevelGameplay::Instance()->CurrentState(), Usage::Gameplay) << "cut mid-round";
  // The process goes without a word: no quit, no save. What is on disk is what the next
  // start reads.
  PreferencesStore afterKill(saves.Path() / "prefs.json");
  EXPECT_EQ(afterKill.GetInt("RaceId"), 2) << "the race reached before the cut";
}

}  // namespace
}  // namespace raceloopstest
