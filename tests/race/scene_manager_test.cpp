// The race list and the game's scene loader.
#include <gtest/gtest.h>

#include <limits>

#include "core/game_manager.h"
#include "core/prefs_value_handler.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/log.h"
#include "race/level_data.h"
#include "race/level_gameplay.h"
#include "race/scene_manager.h"
#include "support/game_fixture.h"
#include "ui/screen_manager.h"

namespace {
using namespace platform;
using race::LevelData;
using race::SceneManager;

LevelData TwoRaces() {
  LevelData data;
  data.levels = {{"1", "Race A", {}}, {"2", "Race B", {"Race B.1", "Race B.2"}}};
  return data;
}

TEST(LevelDataTest, RaceIndicesWrapAroundTheList) {
  const LevelData data = TwoRaces();
  EXPECT_EQ(data.GetInitialSceneName(0), "Race A");
  // The index wraps by the length of the list: 3 % 2 is 1, so Race B comes back.
  // RestartFromInitialScene below wraps the same way, 2 % 2 being 0.
  EXPECT_EQ(data.GetInitialSceneName(3), "Race B");
  EXPECT_EQ(data.GetRaceIndex("Race B"), 1);
  EXPECT_EQ(data.GetRaceIndex("Race Z"), std::nullopt);
  std::string scene;
  EXPECT_TRUE(data.RestartFromInitialScene(2, scene));
  EXPECT_EQ(scene, "Race A");
}

TEST(LevelDataTest, SubLevelsRunOutWithTheRightMessage) {
  const LevelData data = TwoRaces();
  struct Case {
    int race, sub;
    bool result;
    const char* scene;
    const char* message;
  };
  // The sub index counts the sub-levels already entered, so it is also the place of the next one
  // in the list: 0 gives Race B.1, 1 gives Race B.2, and 2 equals the size of the list and fails.
  // A race with no list fails at once, with its own message.
  for (Case c : {Case{1, 0, true, "Race B.1", nullptr}, Case{1, 1, true, "Race B.2", nullptr},
                 Case{1, 2, false, "", "Final sub level has already been reached"},
                 Case{0, 0, false, "", "No additional sub levels have been assigned"}}) {
    LogCapture log;
    // A start value that is no scene name shows that a failure also writes the output: it ends up
    // empty instead of keeping the old text.
    std::string next = "unchanged";
    EXPECT_EQ(data.ProgressToNextSubLevel(c.race, c.sub, next), c.result) << c.race << "/" << c.sub;
    EXPECT_EQ(next, c.scene);
    if (c.message) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, c.message));
    }
  }
}

TEST(LevelDataTest, AnEmptyListHasNoScene) {
  LevelData empty;
  LogCapture log;
  EXPECT_EQ(empty.GetInitialSceneName(0), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Level is null, failed to get initial scene"));
}

// Loading Boot starts a chain: its GameManager brings in the templates it names, and the
// SceneManager in one of them reads the race list and loads a race. The constructor loads nothing,
// so a test or a derived fixture can still replace a scene, the list or the stored index first.
class SceneManagerTest : public testsupport::GameTest {
 protected:
  SceneManagerTest() {
    content.Write(
        "data/levels.json",
        R"({"levels": [{"InitialLevelName": "Race A"}, {"InitialLevelName": "Race B"}]})");
    // Parsed data assets are cached beyond a single test, so the cache is dropped after the file
    // is written here and once more in the destructor. Otherwise a test could work with the list
    // of another.
    DataRef<LevelData>::ClearCache();
    WriteScene("Empty", R"({"objects": []})");
    WriteScene("Race A", R"({"objects": [{"name": "A"}]})");
    WriteScene("Race B", R"({"objects": [{"name": "B"}]})");
    WriteTemplate("Screens", R"({"name": "Screens", "components": [{"type": "ScreenManager"}]})");
    WriteTemplate(
        "Scenes",
        R"({"name": "Scenes", "components": [{"type": "SceneManager", "fields": {"levelData": "levels"}}]})");
    WriteScene(
        "Boot",
        R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "managerParentObject": "m", "managerTemplates": ["Screens", "Scenes"]}}]}, {"name": "M", "id": "m"}]})");
  }
  ~SceneManagerTest() override { DataRef<LevelData>::ClearCache(); }
  std::string Active() { return engine->ActiveScene() ? engine->ActiveScene()->Name() : ""; }
};

TEST_F(SceneManagerTest, StartUpLoadsTheSceneOfTheStoredRaceThroughTheBlankScene) {
  store.SetInt("RaceId", 3);
  ASSERT_EQ(engine->LoadSceneNow("Boot"), "");
  bool sawEmpty = false;
  // The load is spread over frames, so the test polls, for at most 120 of them. The blank scene is
  // only up in passing and has to be looked for after each one.
  for (int i = 0; i < 120 && Active() != "Race B"; ++i) {
    Frames(1);
    sawEmpty |= Active() == "Empty";
  }
  EXPECT_EQ(Active(), "Race B");
  EXPECT_TRUE(sawEmpty);
  SceneManager* scenes = SceneManager::Instance();
  ASSERT_NE(scenes, nullptr);
  EXPECT_EQ(scenes->TimesFinishedGame(), 1) << "race 3 of two races is the second pass";
  Frames(30);
  EXPECT_TRUE(scenes->SceneLoaded());
  EXPECT_EQ(ui::ScreenManager::Instance()->CurrentState(), ui::ScreenManager::FadingState::FadedUp);
  ASSERT_TRUE(core::GameManager::HasInstance()) << "the managers survived both loads";
  EXPECT_EQ(core::GameManager::Instance()->GetObject().GetScene(),
            engine->DontDestroyOnLoadScene());
}

TEST_F(SceneManagerTest, LoadingWithoutAScreenManagerStillReachesTheRace) {
  WriteScene(
      "Boot",
      R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "managerParentObject": "m", "managerTemplates": ["Scenes"]}}]}, {"name": "M", "id": "m"}]})");
  store.SetInt("RaceId", 1);
  ASSERT_EQ(engine->LoadSceneNow("Boot"), "");
  for (int i = 0; i < 120 && Active() != "Race B"; ++i) Frames(1);
  EXPECT_EQ(Active(), "Race B");
  SceneManager* scenes = SceneManager::Instance();
  ASSERT_NE(scenes, nullptr);
  Frames(5);
  EXPECT_TRUE(scenes->SceneLoaded());
}

// Whatever the save holds, the race index the game works with is a sane one, so that
// the next race (index + 1) cannot overflow.
TEST_F(SceneManagerTest, AStoredRaceIndexOutsideTheRangeStartsFromTheFirstRace) {
  struct Case {
    int stored;
    int expected;
    bool logged;
  };
  // The largest int is the value whose index + 1 would overflow, and -1 lies just below the range.
  // The three bad values become 0 with one error, while 1 passes through silently.
  for (const Case c : {Case{std::numeric_limits<int>::max(), 0, true}, Case{-1, 0, true},
                       Case{std::numeric_limits<int>::min(), 0, true}, Case{1, 1, false}}) {
    SCOPED_TRACE(c.stored);
    core::PrefsValueHandler::ResetForTests();
    store.SetInt("RaceId", c.stored);
    auto* scenes = Object::Create("Scenes")->AddComponent<SceneManager>();
    // The capture opens after the component has been added, so the expected error is one logged
    // when the index is read, not when the manager is created.
    LogCapture log;
    EXPECT_EQ(scenes->CurrentRaceIndex(), c.expected);
    EXPECT_EQ(log.Count(LogLevel::Error), c.logged ? 1 : 0);
    if (c.logged) {
      EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "[RaceId]"));
    }
    Destroy(&scenes->GetObject());
    Frames(1);
  }
}

TEST_F(SceneManagerTest, SettingTheRaceIndexStoresItAndSaves) {
  ASSERT_EQ(engine->LoadSceneNow("Boot"), "");
  Frames(5);
  SceneManager* scenes = SceneManager::Instance();
  ASSERT_NE(scenes, nullptr);
  const int flushes = store.FlushCount();
  scenes->SetCurrentRaceIndex(1);
  EXPECT_EQ(store.GetInt("RaceId"), 1);
  EXPECT_EQ(store.FlushCount(), flushes + 1);
  scenes->SetCurrentRaceIndex(1);
  EXPECT_EQ(store.FlushCount(), flushes + 1) << "an unchanged index saves nothing";
  EXPECT_EQ(scenes->CurrentRaceIndex(), 1);
}

// Three races, the second with two sub-levels, loaded through the game's scene loader.
class SceneProgressionTest : public SceneManagerTest {
 protected:
  SceneProgressionTest() {
    content.Write("data/levels.json", R"({"levels": [{"InitialLevelName": "Race A"},
      {"InitialLevelName": "Race B", "SubLevelName": ["Race B.1", "Race B.2"]},
      {"InitialLevelName": "Race C"}]})");
    DataRef<LevelData>::ClearCache();
    for (const char* name : {"Race B.1", "Race B.2", "Race C"})
      WriteScene(name, R"({"objects": [{"name": "X"}]})");
  }
  SceneManager* Boot(int storedRace) {
    store.SetInt("RaceId", storedRace);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. A failed
    // boot can therefore return null, which callers check before using the pointer.
    EXPECT_EQ(engine->LoadSceneNow("Boot"), "");
    Settle();
    return SceneManager::Instance();
  }
  // Runs frames until the running load is over and a race scene is up.
  void Settle() {
    // The first frame runs unconditionally: just after a load is asked for, the old scene may
    // still look settled, and the loop would end before the load had begun.
    Frames(1);
    for (int i = 0; i < 200 && !Settled(); ++i) Frames(1);
  }
  bool Settled() {
    const std::string active = Active();
    return SceneManager::HasInstance() && SceneManager::Instance()->SceneLoaded() &&
           active != "Boot" && active != "Empty";
  }
};

TEST_F(SceneProgressionTest, ContinuingWalksTheSubLevelsThenTheNextRacesAndTheListRepeats) {
  SceneManager* scenes = Boot(1);
  ASSERT_NE(scenes, nullptr);
  ASSERT_EQ(Active(), "Race B");
  EXPECT_TRUE(scenes->HasLoadedSubLevel());
  struct Step {
    const char* scene;
    int raceIndex, subLevel;
  };
  // Starting at race 1, the sub-levels raise only the sub-level count. Once both are used, the
  // race index goes up and the count returns to 0. The index is stored unwrapped and wrapped only
  // to find the scene: 3 % 3 gives Race A, 4 % 3 Race B.
  const Step steps[] = {
      {"Race B.1", 1, 1}, {"Race B.2", 1, 2}, {"Race C", 2, 0}, {"Race A", 3, 0}, {"Race B", 4, 0}};
  for (const Step& step : steps) {
    scenes->LoadNextRaceScene();
    Settle();
    EXPECT_EQ(Active(), step.scene);
    EXPECT_EQ(scenes->CurrentRaceIndex(), step.raceIndex) << step.scene;
    EXPECT_EQ(scenes->CurrentSubLevelRaceIndex(), step.subLevel) << step.scene;
    EXPECT_EQ(store.GetInt("RaceId"), step.raceIndex) << "stored as it changes";
  }
  scenes->LoadScene(scenes->CurrentRaceIndex());
  Settle();
  EXPECT_EQ(scenes->TimesFinishedGame(), 1) << "race 4 of three is in the second pass";
}

TEST_F(SceneProgressionTest, AReplayReturnsToTheRaceOfTheProgressAndRestartsFromItsFirstScene) {
  SceneManager* scenes = Boot(2);
  ASSERT_NE(scenes, nullptr);
  // Replays race 1 while the progress stands at 2. PreviousRaceIndex holds the replayed race
  // meanwhile, so continuing walks Race B's sub-levels instead of moving on from Race C.
  scenes->LoadRandomRaceScene(1);
  Settle();
  EXPECT_EQ(Active(), "Race B");
  EXPECT_EQ(scenes->PreviousRaceIndex(), 1);
  scenes->LoadNextRaceScene();
  Settle();
  EXPECT_EQ(Active(), "Race B.1") << "the replayed race's own sub-level";
  scenes->LoadInitialLevel();
  Settle();
  EXPECT_EQ(Active(), "Race B") << "a restart goes back to the replayed race's first scene";
  EXPECT_EQ(scenes->CurrentSubLevelRaceIndex(), 0);
  // The restart set the count back to 0, so both sub-levels come round again. After the last one
  // the loader returns to Race C, the race of the progress, and clears the previous index.
  for (const char* expected : {"Race B.1", "Race B.2", "Race C"}) {
    scenes->LoadNextRaceScene();
    Settle();
    EXPECT_EQ(Active(), expected);
  }
  EXPECT_EQ(scenes->CurrentRaceIndex(), 2) << "finishing a replay leaves the progress alone";
  EXPECT_EQ(scenes->PreviousRaceIndex(), std::nullopt);
}

TEST_F(SceneProgressionTest, ASecondContinueWhileLoadingIsRefusedAndTheDebugStepBackStopsAtZero) {
  SceneManager* scenes = Boot(0);
  ASSERT_NE(scenes, nullptr);
  LogCapture log;
  // No frame runs between the two calls, so the second meets a load still under way. It is refused
  // with an error and must not move the index, which ends at 1, not 2.
  scenes->LoadNextRaceScene();
  scenes->LoadNextRaceScene();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Already changing scene"));
  Settle();
  EXPECT_EQ(Active(), "Race B");
  EXPECT_EQ(scenes->CurrentRaceIndex(), 1) << "one step only";
  scenes->LoadPreviousRaceScene();
  Settle();
  EXPECT_EQ(Active(), "Race A");
  EXPECT_EQ(scenes->CurrentRaceIndex(), 0);
  scenes->LoadPreviousRaceScene();
  Settle();
  EXPECT_EQ(scenes->CurrentRaceIndex(), 0);
  EXPECT_EQ(Active(), "Race A");
}

// The scene loader drives the level of the scene it loaded, once a frame: the level's
// countdown takes its time, not half of it.
TEST_F(SceneProgressionTest, TheLoadedLevelIsUpdatedOnceAFrameByTheSceneLoader) {
  WriteScene("Race C", R"({"objects": [{"name": "Level", "components": [{"type": "LevelGameplay",
    "fields": {"countdownTime": 1, "startRaceAtOnce": true}}]}]})");
  SceneManager* scenes = Boot(2);
  ASSERT_NE(scenes, nullptr);
  ASSERT_EQ(Active(), "Race C");
  auto* level = race::LevelGameplay::Instance();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(scenes->CurrentScene(), level);
  for (int i = 0; i < 200 && !level->IsCountingDown(); ++i) Frames(1);
  ASSERT_TRUE(level->IsCountingDown());
  // At 60 frames a second, 50 frames use 0.83 of the one-second countdown; a level updated twice a
  // frame would have used 1.67 and be finished. With 15 more, 65 frames make 1.08 seconds and the
  // race is on.
  Frames(50);
  EXPECT_TRUE(level->IsCountingDown()) << "50 frames of a one-second countdown";
  Frames(15);
  EXPECT_TRUE(level->IsGameplayActive());

  scenes->LoadNextRaceScene();
  Frames(1);
  // Waits for the old level to be gone. The loader must have let go of it by then, or CurrentScene
  // would still point to a destroyed object.
  for (int i = 0; i < 60 && race::LevelGameplay::Instance(); ++i) Frames(1);
  EXPECT_EQ(scenes->CurrentScene(), nullptr) << "the level goes before the next scene comes";
}

}  // namespace
