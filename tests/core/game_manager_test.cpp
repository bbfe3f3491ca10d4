// Managers and start-up: registration, the start-up sequence, the central save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/manager.h"
#include "core/startup_services.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "support/game_fixture.h"
#include "ui/screen_manager.h"

namespace managertest {
using namespace platform;
using core::GameManager;
using core::Manager;

// Alpha and Beta both append to this one list, which is what lets a test check the order of steps
// across managers. It outlives a test, so the fixture clears it, and the save test clears it again
// to leave start-up steps out.
std::vector<std::string> g_events;
// When true, AlphaManager asks for BetaManager in the middle of its own initialisation. The
// fixture sets it back to false for each test.
bool askForBeta = false;

// A manager that records its steps and may ask for another manager while initialising.
class AlphaManager : public Manager::ManagerBase<AlphaManager> {
 public:
  int initialisations = 0;
  void Save() override { g_events.push_back("Alpha.Save"); }

 protected:
  void Initialise() override;
};

class BetaManager : public Manager::ManagerBase<BetaManager> {
 public:
  int initialisations = 0;
  void Save() override { g_events.push_back("Beta.Save"); }

 protected:
  void Initialise() override {
    ++initialisations;
    g_events.push_back("Beta.Initialise");
  }
};

// Defined here and not in the class because it calls BetaManager, which has to be a complete type
// first. Alpha's event is recorded before Beta is asked for, so it comes first in the list.
void AlphaManager::Initialise() {
  ++initialisations;
  g_events.push_back("Alpha.Initialise");
  if (askForBeta) BetaManager::Instance();
}

// A first-scene loader standing in for the race scene loader.
class FirstSceneRecorder : public Manager::ManagerBase<FirstSceneRecorder>,
                           public core::IFirstSceneLoader {
 public:
  int loads = 0;
  // Stays -1 until the load happens. The frame is kept so that a test can compare it with the
  // frame in which the fade began.
  int64_t loadFrame = -1;
  void LoadFirstScene() override {
    ++loads;
    loadFrame = Time::FrameCount();
  }
  // Records nothing, so g_events holds only the steps of Alpha and Beta.
  void Save() override {}

 protected:
  void Initialise() override {}
};

// The JSON templates and scenes below name components by their type text, so these types have to
// be registered before a scene that uses them is loaded.
SK_REGISTER_COMPONENT(AlphaManager);
SK_REGISTER_COMPONENT(BetaManager);
SK_REGISTER_COMPONENT(FirstSceneRecorder);

class GameManagerTest : public testsupport::GameTest {
 protected:
  // Resets the globals left by the previous test and writes one template for each manager. Writing
  // a template creates no manager; a test picks the ones it wants, and their order, through Boot.
  GameManagerTest() {
    g_events.clear();
    askForBeta = false;
    WriteTemplate("managers/Screens",
                  R"({"name": "Screens", "components": [{"type": "ScreenManager"}]})");
    WriteTemplate("managers/Alpha",
                  R"({"name": "Alpha", "components": [{"type": "AlphaManager"}]})");
    WriteTemplate("managers/Beta", R"({"name": "Beta", "components": [{"type": "BetaManager"}]})");
    WriteTemplate("managers/First",
                  R"({"name": "First", "components": [{"type": "FirstSceneRecorder"}]})");
  }
  // A boot scene with a GameManager making these templates (JSON list items).
  std::string Boot(const std::string& templates) {
    // The templates text is pasted between the brackets of the list, so callers supply the quotes
    // and commas themselves and may include null. The id "mgrs" ties the parent field to the
    // Managers object. The returned text is empty when the load succeeded.
    WriteScene("Boot", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
         "managerParentObject": "mgrs", "managerTemplates": [)" +
                           templates + R"(]}}]},
      {"name": "Managers", "id": "mgrs"}]})");
    return engine->LoadSceneNow("Boot");
  }
  // Looks the object up anew at each call, so after a scene load it shows whether the GameManager
  // is still there.
  GameManager* Game() { return FindObjectOfType<GameManager>(); }
};

TEST_F(GameManagerTest, AMissingTemplateIsSkippedAndStartUpStillFinishes) {
  LogCapture log;
  ASSERT_EQ(Boot(R"("managers/Screens", null, "managers/First")"), "");
  // Start-up is spread over several frames, so these must run before its results can be checked.
  Frames(10);
  GameManager* game = Game();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(log.Messages(LogLevel::Info),
            (std::vector<std::string>{"Loaded Manager [ ScreenManager ]",
                                      "Loaded Manager [ FirstSceneRecorder ]"}));
  // The index is the position in the template list, where slot 1 holds null.
  EXPECT_EQ(log.Messages(LogLevel::Error),
            (std::vector<std::string>{"Failed to load manager at index 1"}));
  // A failed template keeps its slot as an empty entry, so positions here match those in the
  // template list. Code that walks the list must allow for empty entries.
  ASSERT_EQ(game->ManagerObjects().size(), 3u);
  EXPECT_TRUE(game->ManagerObjects()[0]);
  EXPECT_FALSE(game->ManagerObjects()[1]);
  EXPECT_TRUE(game->ManagerObjects()[2]);
  EXPECT_EQ(FirstSceneRecorder::Instance()->loads, 1);
  EXPECT_TRUE(game->HasLoadedManagers());
  // The saved managers skip the empty slot.
  game->Save();
}

TEST_F(GameManagerTest, ManagersComeOnePerFrameBeforeTheScreenIsCovered) {
  ASSERT_EQ(Boot(R"("managers/Screens", "managers/Alpha", "managers/First")"), "");
  GameManager* game = Game();
  ui::ScreenManager* screens = ui::ScreenManager::Instance();
  ASSERT_TRUE(game && screens);
  // -1 means that no fade has been seen. If none starts within 20 frames the loop ends with it
  // unchanged and the check after the loop fails.
  int64_t fadeStartFrame = -1;
  // Steps a single frame at a time to catch the first one in which the screen is no longer fully
  // revealed. Up to then the managers must not be reported as loaded.
  for (int i = 0; i < 20 && fadeStartFrame < 0; ++i) {
    EXPECT_FALSE(game->HasLoadedManagers());
    Frames(1);
    if (screens->CurrentState() != ui::ScreenManager::FadingState::FadedUp)
      fadeStartFrame = Time::FrameCount();
  }
  // Three templates at one per frame mean that covering cannot begin before frame 3.
  EXPECT_GE(fadeStartFrame, 3);
  // Leaves enough frames for covering the screen, loading the first scene and revealing it again.
  Frames(30);
  EXPECT_TRUE(game->HasLoadedManagers());
  EXPECT_EQ(screens->CurrentState(), ui::ScreenManager::FadingState::FadedUp)
      << "revealed again at the end";
  EXPECT_EQ(screens->FaderAlpha(), 0.0f);
  EXPECT_GT(FirstSceneRecorder::Instance()->loadFrame, fadeStartFrame)
      << "the first scene is asked for once covered";
  // Each manager initialised once, in order, under the configured parent.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Alpha.Initialise"}));
  Transform* parent = game->GetTransform().Find("Managers");
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->ChildCount(), 3u);
  // Child 1 comes from the second template, so the children also follow the template order.
  EXPECT_EQ(parent->GetChild(1)->GetObject().Name(), "Alpha") << "named exactly like the template";
}

TEST_F(GameManagerTest, StartUpWithoutAScreenManagerLogsAndStillLoadsTheFirstScene) {
  LogCapture log;
  // The list holds no Screens template, so both uses of the screen manager during start-up find
  // nothing, and start-up must go on without it.
  ASSERT_EQ(Boot(R"("managers/First")"), "");
  Frames(10);
  GameManager* game = Game();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->HasLoadedManagers());
  ASSERT_TRUE(FirstSceneRecorder::HasInstance());
  EXPECT_EQ(FirstSceneRecorder::Instance()->loads, 1);
  // Once before covering the screen and once before revealing it.
  EXPECT_EQ(log.Messages(LogLevel::Error),
            (std::vector<std::string>(
                2,
                "You are trying to call upon the instance of ScreenManager, but it does not exist "
                "in the scene. You'll need to add it manually first.")));
}

TEST_F(GameManagerTest, ManagersSurviveSceneLoads) {
  ASSERT_EQ(Boot(R"("managers/Screens", "managers/Alpha", "managers/First")"), "");
  Frames(10);
  WriteScene("Other", R"({"objects": [{"name": "Thing"}]})");
  // The Other scene contains no GameManager and no managers, so whatever is found after this load
  // was carried over from Boot.
  ASSERT_EQ(engine->LoadSceneNow("Other"), "");
  EXPECT_NE(Game(), nullptr);
  EXPECT_TRUE(AlphaManager::HasInstance());
}

TEST_F(GameManagerTest, SaveRunsEveryManagerInOrderThenWritesChangedValues) {
  ASSERT_EQ(Boot(R"("managers/Screens", "managers/Beta", "managers/Alpha")"), "");
  Frames(10);
  // A changed value is needed for the flush check below, because a save point with nothing dirty
  // does not flush.
  core::PrefsValueHandler::SetInt("SomeKey", 4);
  // Taken as a baseline so that flushes made during start-up do not count.
  const int flushes = store.FlushCount();
  g_events.clear();
  Game()->Save();
  // Beta comes before Alpha because the templates were listed that way; neither the names nor the
  // order of registration decide it.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Beta.Save", "Alpha.Save"}));
  EXPECT_EQ(store.FlushCount(), flushes + 1);
  EXPECT_EQ(store.GetInt("SomeKey"), 4);
  // Quitting saves too.
  g_events.clear();
  loop->Shutdown();
  EXPECT_EQ(g_events, (std::vector<std::string>{"Beta.Save", "Alpha.Save"}));
}

TEST_F(GameManagerTest, DestroyingTheGameManagerDestroysEveryManager) {
  ASSERT_EQ(Boot(R"("managers/Screens", "managers/Alpha")"), "");
  Frames(10);
  // The Ref turns false once its object is destroyed, so it can still be tested after that, which
  // a raw pointer could not.
  Ref<AlphaManager> alpha(AlphaManager::Instance());
  ASSERT_TRUE(alpha);
  Destroy(&Game()->GetObject());
  // The frame lets the destruction take effect before the checks.
  Frames(1);
  EXPECT_FALSE(alpha);
  EXPECT_FALSE(AlphaManager::HasInstance());
}

// Reuses the fixture for its resets and scene helpers, but these tests never boot a GameManager:
// they add managers directly or through a small scene.
class ManagerBaseTest : public GameManagerTest {};

TEST_F(ManagerBaseTest, InstanceOfAManagerThatExistsNowhereLogsAndIsEmpty) {
  LogCapture log;
  // HasInstance has to be checked first, while the log is still empty, because Instance logs an
  // error when it finds nothing.
  EXPECT_FALSE(BetaManager::HasInstance());
  EXPECT_EQ(log.Entries().size(), 0u) << "HasInstance logs nothing";
  EXPECT_EQ(BetaManager::Instance(), nullptr);
  EXPECT_EQ(log.Messages(LogLevel::Error),
            (std::vector<std::string>{
                "You are trying to call upon the instance of BetaManager, but it does not exist "
                "in the scene. You'll need to add it manually first."}));
}

TEST_F(ManagerBaseTest, ALaterManagerReplacesTheInstanceSilently) {
  auto* first = Object::Create("a")->AddComponent<BetaManager>();
  EXPECT_EQ(BetaManager::Instance(), first);
  LogCapture log;
  auto* second = Object::Create("b")->AddComponent<BetaManager>();
  // The newest manager wins and nothing is logged, so code that kept the first pointer would now
  // be talking to a different object than Instance returns.
  EXPECT_EQ(BetaManager::Instance(), second);
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(ManagerBaseTest, AskingTooEarlyRegistersAndInitialisesOnTheSpot) {
  // Alpha comes first in the file and asks for Beta while initialising.
  askForBeta = true;
  WriteScene("Pair", R"({"objects": [{"name": "A", "components": [{"type": "AlphaManager"}]},
                                     {"name": "B", "components": [{"type": "BetaManager"}]}]})");
  LogCapture log;
  ASSERT_EQ(engine->LoadSceneNow("Pair"), "");
  // This text differs from the one for a manager that does not exist: here Beta is found, but its
  // own initialisation has not run yet.
  EXPECT_EQ(log.Messages(LogLevel::Error),
            (std::vector<std::string>{"You are trying to call upon the instance of BetaManager too "
                                      "early. It has not been initialised yet."}));
  // Beta was initialised on the spot, then again by its own creation step.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"Alpha.Initialise", "Beta.Initialise", "Beta.Initialise"}));
}

TEST_F(ManagerBaseTest, DontDestroyMarksOnlyARootRegisteredInstance) {
  auto* root = Object::Create("root")->AddComponent<BetaManager>();
  root->DontDestroy();
  // A root object is moved into the engine's special scene, which is how it outlives scene loads.
  EXPECT_EQ(root->GetObject().GetScene(), engine->DontDestroyOnLoadScene());
  Object* holder = Object::Create("holder");
  // This manager sits below a parent, so DontDestroy must not carry the holder off into the
  // special scene.
  auto* child = Object::Create("child", &holder->GetTransform())->AddComponent<AlphaManager>();
  child->DontDestroy();
  EXPECT_NE(holder->GetScene(), engine->DontDestroyOnLoadScene());
}

}  // namespace managertest
