// Course objects follow the start-of-round countdown through the screen manager.
#include <gtest/gtest.h>

#include "course/interactable_animation_mod_point_on_path.h"
#include "course/interactable_collectible_on_path_base.h"
#include "course/interactable_duck_point.h"
#include "course/path_spawn_point_objects_activator.h"
#include "course/simple_animator_obstruction.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/game_fixture.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/screen_type.h"

namespace coursehookstest {
using namespace platform;

// Counts its hooks, and sees at set-up whether the countdown was already subscribed.
class HookProbe : public course::SimpleAnimatorObstruction {
 public:
  // The counters are public so that tests can tell exactly how often each hook ran, not just that
  // it did.
  int initialisations = 0;
  int countdownsStarted = 0;
  int racesStarted = 0;
  // Stays 0 when there is no watched screen, so it only means something in a test that registers
  // one first.
  size_t subscribersAtInitialise = 0;
  // Static because Initialise runs before MakeProbe returns, so a test has no probe yet on which
  // to set an instance field.
  static inline ui::ScreenStartOfRound* watched = nullptr;

 protected:
  void Initialise() override {
    // Counts before looking at the screen, so the set-up is recorded with or without one.
    ++initialisations;
    if (watched) subscribersAtInitialise = watched->OnCountdownStarted.SubscriberCount();
  }
  void OnRaceCountdownStarted() override { ++countdownsStarted; }
  void OnRaceStarted() override { ++racesStarted; }
};

class RaceStartHooksTest : public testsupport::GameTest {
 protected:
  // The watched pointer is shared by all tests and outlives each of them. Clearing it on both
  // sides keeps a probe in a test without a screen from reading one that belonged to an earlier
  // test.
  RaceStartHooksTest() { HookProbe::watched = nullptr; }
  ~RaceStartHooksTest() override { HookProbe::watched = nullptr; }

  // A screen manager with the start-of-round screen registered.
  ui::ScreenStartOfRound* RegisterStartOfRound() {
    // The template has to be written before LoadScreen asks for it by the same path.
    WriteTemplate("screens/StartOfRound",
                  R"({"name": "StartOfRound", "components": [{"type": "ScreenStartOfRound"}]})");
    manager = Object::Create("Screens")->AddComponent<ui::ScreenManager>();
    manager->LoadScreen(ui::ScreenType::ScreenStartOfRound, TemplateRef{"screens/StartOfRound"});
    auto* screen = manager->GetScreen<ui::ScreenStartOfRound>(ui::ScreenType::ScreenStartOfRound);
    // Set before any probe is made, since the probe reads it during its own set-up.
    HookProbe::watched = screen;
    return screen;
  }
  HookProbe* MakeProbe() {
    auto* probe = Object::Create("Probe")->AddComponent<HookProbe>();
    Frames(1);  // its first update
    return probe;
  }

  // Null unless RegisterStartOfRound ran. It is kept so that a test can destroy the component
  // apart from its object.
  ui::ScreenManager* manager = nullptr;
};

TEST_F(RaceStartHooksTest, TheCountdownEventsCallTheHooks) {
  auto* screen = RegisterStartOfRound();
  ASSERT_NE(screen, nullptr);
  HookProbe* probe = MakeProbe();
  EXPECT_EQ(probe->initialisations, 1);
  // The count was taken inside Initialise. No other probe exists, so the 1 is this probe's own
  // subscription, already in place at that moment.
  EXPECT_EQ(probe->subscribersAtInitialise, 1u) << "subscribed before the set-up runs";

  // The two events are invoked one at a time, with both counters checked after each, so hooks
  // wired to the wrong event would show.
  screen->OnCountdownStarted.Invoke();
  EXPECT_EQ(probe->countdownsStarted, 1);
  EXPECT_EQ(probe->racesStarted, 0);
  screen->OnCountdownFinished.Invoke();
  EXPECT_EQ(probe->countdownsStarted, 1);
  EXPECT_EQ(probe->racesStarted, 1);
  Frames(3);
  EXPECT_EQ(probe->initialisations, 1) << "set up once";
}

TEST_F(RaceStartHooksTest, ADestroyedObjectIsUnsubscribed) {
  auto* screen = RegisterStartOfRound();
  ASSERT_NE(screen, nullptr);
  HookProbe* gone = MakeProbe();
  HookProbe* kept = MakeProbe();
  // Destroy is given a frame before the counts are read, unlike DestroyImmediate in the later
  // tests. The gone pointer must not be used after it.
  Destroy(&gone->GetObject());
  Frames(1);

  // Two probes subscribed to each event, so 1 left means that exactly one subscription went with
  // the destroyed object.
  EXPECT_EQ(screen->OnCountdownStarted.SubscriberCount(), 1u);
  EXPECT_EQ(screen->OnCountdownFinished.SubscriberCount(), 1u);
  screen->OnCountdownStarted.Invoke();
  screen->OnCountdownFinished.Invoke();
  EXPECT_EQ(kept->countdownsStarted, 1) << "the other object still follows the countdown";
  EXPECT_EQ(kept->racesStarted, 1);
}

TEST_F(RaceStartHooksTest, AScreenThatOutlivesItsManagerIsStillToldOfTheDestroy) {
  auto* screen = RegisterStartOfRound();
  ASSERT_NE(screen, nullptr);
  HookProbe* probe = MakeProbe();
  // The screen lives under the manager's object; take only the manager component away.
  engine->DestroyImmediate(manager);
  // With no manager instance, the probe cannot find the screen through it when it is destroyed. It
  // still has to take its handlers off the screen.
  ASSERT_FALSE(ui::ScreenManager::HasInstance());
  engine->DestroyImmediate(&probe->GetObject());

  EXPECT_EQ(screen->OnCountdownStarted.SubscriberCount(), 0u);
  EXPECT_EQ(screen->OnCountdownFinished.SubscriberCount(), 0u);
  // A handler left behind would now run on a destroyed probe, so these calls have to reach nobody.
  screen->OnCountdownStarted.Invoke();
  screen->OnCountdownFinished.Invoke();
}

TEST_F(RaceStartHooksTest, WithoutAScreenManagerTheObjectStillSetsUpAndNothingIsLogged) {
  // Capture starts before the probe is made and lasts until after its destruction, so a message
  // from either end fails the test.
  LogCapture log;
  HookProbe* probe = MakeProbe();
  EXPECT_EQ(probe->initialisations, 1);
  engine->DestroyImmediate(&probe->GetObject());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RaceStartHooksTest, WithoutTheStartOfRoundScreenTheObjectStillSetsUp) {
  // The manager exists but LoadScreen was never called, so the probe meets a manager that has no
  // start-of-round screen to give.
  Object::Create("Screens")->AddComponent<ui::ScreenManager>();
  LogCapture log;
  HookProbe* probe = MakeProbe();
  EXPECT_EQ(probe->initialisations, 1);
  // Destroying the probe also runs its clean-up without a screen to unsubscribe from, and that has
  // to stay silent as well.
  engine->DestroyImmediate(&probe->GetObject());
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace coursehookstest
