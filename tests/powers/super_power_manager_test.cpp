// The super power introduction's flags, stored and restored, and catalogue look-ups.
#include "powers/super_power_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/prefs_value_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using powers::SuperPowerManager;
using powers::SuperPowerType;

class SuperPowerManagerTest : public testsupport::GameTest {
 protected:
  // Only the component is returned. Its owner is reached through GetObject, which is how Restart
  // destroys it.
  SuperPowerManager* Start() { return Object::Create("Powers")->AddComponent<SuperPowerManager>(); }
  // A new run over what was saved.
  SuperPowerManager* Restart() {
    // The order matters: changed values are saved first, the old managers are destroyed at once so
    // that none is found beside the new one, and the handler is reset before the new manager
    // starts from the store.
    core::PrefsValueHandler::SaveAllDirtyPrefs();
    for (auto* m : FindObjectsOfType<SuperPowerManager>()) DestroyImmediate(&m->GetObject());
    core::PrefsValueHandler::ResetForTests();
    return Start();
  }
  // The default -9 tells a key that was never written from a stored 0.
  int Stored(const char* key) { return store.GetInt(key, -9); }
};

TEST_F(SuperPowerManagerTest, TheFlagsAtStartFollowWhatWasStored) {
  struct Case {
    int unlocked, completed;
    bool hasUnlocked, hasCompleted, ftueActive;
  };
  // The introduction is active only when powers are unlocked and it is not completed. The last row
  // shows that a stored completion does not imply unlocked.
  const Case cases[] = {
      {0, 0, false, false, false},  // a new player
      {1, 0, true, false, true},    // introduced, not yet done
      {1, 1, true, true, false},
      {0, 1, false, true, false},
  };
  for (const Case& c : cases) {
    store.SetInt("HasUnlockedSuperPowers", c.unlocked);
    store.SetInt("HasCompletedSuperPowerFTUE", c.completed);
    // The values are stored beforehand because the new manager takes its flags from them when it
    // starts.
    Restart();
    EXPECT_EQ(SuperPowerManager::HasUnlockedSuperPowers(), c.hasUnlocked)
        << c.unlocked << c.completed;
    EXPECT_EQ(SuperPowerManager::HasCompletedFTUE(), c.hasCompleted) << c.unlocked << c.completed;
    EXPECT_EQ(SuperPowerManager::IsFTUEActive(), c.ftueActive) << c.unlocked << c.completed;
  }
}

TEST_F(SuperPowerManagerTest, TheIntroductionStartsThenCompletesOnce) {
  Start();
  SuperPowerManager::ActivateSuperPowerFTUE();
  EXPECT_TRUE(SuperPowerManager::IsFTUEActive());
  EXPECT_TRUE(SuperPowerManager::HasUnlockedSuperPowers());
  EXPECT_FALSE(SuperPowerManager::HasCompletedFTUE());
  Restart();
  EXPECT_EQ(Stored("HasUnlockedSuperPowers"), 1);
  EXPECT_TRUE(SuperPowerManager::IsFTUEActive())
      << "an introduction in progress survives a restart";

  SuperPowerManager::CompleteSuperPowerFTUE();
  EXPECT_FALSE(SuperPowerManager::IsFTUEActive());
  EXPECT_TRUE(SuperPowerManager::HasCompletedFTUE());
  SuperPowerManager::ActivateSuperPowerFTUE();  // the scene loader may ask again later
  SuperPowerManager::CompleteSuperPowerFTUE();
  // Activating after completion makes the introduction active again, and the second completion
  // returns without ending it, since the completed flag was already set.
  EXPECT_TRUE(SuperPowerManager::IsFTUEActive()) << "completing again changes nothing";
}

TEST_F(SuperPowerManagerTest, CompletingWithoutTheStartStillKeepsPowersUnlocked) {
  Start();
  // No activation comes first. A stored completion alone reads as locked after a restart, as the
  // table in the first test shows, so completing has to store the unlocked flag too.
  SuperPowerManager::CompleteSuperPowerFTUE();
  Restart();
  EXPECT_EQ(Stored("HasCompletedSuperPowerFTUE"), 1);
  EXPECT_TRUE(SuperPowerManager::HasUnlockedSuperPowers());
  EXPECT_FALSE(SuperPowerManager::IsFTUEActive());
}

TEST_F(SuperPowerManagerTest, UnlockingAddsATypeOnceAndAMissingPowerIsAnError) {
  SuperPowerManager* manager = Start();
  EXPECT_FALSE(SuperPowerManager::IsSuperPowerUnlocked(SuperPowerType::FireProof));
  manager->UnlockSuperPower(SuperPowerType::FireProof);
  // The repeated call must not add a second entry, hence the size of 1 below.
  manager->UnlockSuperPower(SuperPowerType::FireProof);
  EXPECT_TRUE(SuperPowerManager::IsSuperPowerUnlocked(SuperPowerType::FireProof));
  EXPECT_EQ(manager->UnlockedSuperPowers().size(), 1u);

  LogCapture log;
  // A type absent from the catalogue gives null, so callers have to check the result. The error
  // names the type in words, not as a number.
  EXPECT_EQ(manager->GetSuperPower(SuperPowerType::Teleport), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No super power was found with type: Teleport"));
}

TEST_F(SuperPowerManagerTest, WithoutAManagerTheFlagsAreFalse) {
  LogCapture log;
  EXPECT_FALSE(SuperPowerManager::IsFTUEActive());
  EXPECT_FALSE(SuperPowerManager::IsSuperPowerUnlocked(SuperPowerType::Quick));
  // Without a manager the call is dropped and nothing is written to the store.
  SuperPowerManager::ActivateSuperPowerFTUE();
  EXPECT_EQ(store.HasKey("HasUnlockedSuperPowers"), false);
  // One error for each of the three manager calls above; the HasKey check goes to the store
  // directly and adds none.
  EXPECT_EQ(log.Count(LogLevel::Error), 3) << "each asks for a manager that does not exist";
}

}  // namespace
