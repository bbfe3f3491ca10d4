// The panel layer: the panel table, switching panels and the navigation history.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/engine/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "support/game_fixture.h"
#include "ui/panel_manager.h"

namespace panelmanagertest {
namespace {
using namespace platform;
using ui::Panel;
using ui::PanelID;
using ui::PanelManager;

// Four panels under one root with a manager on it. HUD is left out on purpose, so tests can use it
// as an id that has no panel.
class PanelManagerTest : public testsupport::GameTest {
 protected:
  PanelManagerTest() {
    // The tree stays inactive while ids, canvases and the fallback are filled in, and comes up in
    // one go at the end. Otherwise the manager could start before its panels were described.
    root->SetActive(false);
    for (PanelID id : {PanelID::MainMenu, PanelID::Settings, PanelID::Store, PanelID::Pause})
      AddPanel(id, EnumName(id));
    manager = root->AddComponent<PanelManager>();
    manager->FallbackReturnToPanel = PanelID::MainMenu;
    root->SetActive(true);
  }
  Panel* AddPanel(PanelID id, const std::string& name) {
    Object* o = Object::Create(name, &root->GetTransform());
    o->AddComponent<Animator>();
    auto* panel = o->AddComponent<Panel>();
    panel->canvas = o->AddComponent<Canvas>();
    panel->canvasGroup = o->AddComponent<CanvasGroup>();
    panel->id = id;
    return panel;
  }
  Object* root = Object::Create("Panels");
  PanelManager* manager = nullptr;
};

TEST_F(PanelManagerTest, PanelsStartSwitchedOffAndSwitchOnWithTheirHistory) {
  for (PanelID id : {PanelID::MainMenu, PanelID::Settings}) {
    ASSERT_NE(manager->GetPanel(id), nullptr);
    EXPECT_FALSE(manager->IsScreenEnabled(id));
  }
  // Asked for twice in a row to show that the history gets one entry for it.
  manager->EnableScreen(PanelID::MainMenu);
  manager->EnableScreen(PanelID::MainMenu);
  manager->EnableScreen(PanelID::Settings);
  EXPECT_TRUE(manager->IsScreenEnabled(PanelID::Settings));
  // Enabling renames the panel's object, so code that looks one up by its plain name would miss it
  // while it is on.
  EXPECT_EQ(manager->GetPanel(PanelID::Settings)->GetObject().Name(), "[ENABLED]Settings");
  EXPECT_EQ(manager->NavHistory(), (std::vector{PanelID::MainMenu, PanelID::Settings}))
      << "a panel already on top is not pushed again";
  // Store and Pause were not enabled, yet they count: the list goes by active objects, not by
  // which panels are switched on.
  EXPECT_EQ(manager->GetAllOpenPanels().size(), 4u) << "their objects stay active";
}

TEST_F(PanelManagerTest, ReturningToAPanelOutsideTheHistoryGoesToTheFallback) {
  manager->EnableScreen(PanelID::Settings);
  manager->EnableScreen(PanelID::Store);
  // Pause has a panel but was not enabled, so the history of Settings and Store does not hold it.
  // The return goes to the fallback, MainMenu, instead of to Pause.
  manager->ReturnToScreen(PanelID::Pause);
  // Either an empty history or one ending in MainMenu will do; the two checks below pin down what
  // callers see.
  EXPECT_TRUE(manager->NavHistory().empty() || manager->NavHistory().back() == PanelID::MainMenu);
  EXPECT_TRUE(manager->IsScreenEnabled(PanelID::MainMenu));
  EXPECT_EQ(manager->PeekLastScreen(), PanelID::MainMenu);
}

TEST_F(PanelManagerTest, MissingPanelsAndDuplicateIdsAreReported) {
  // Has to exist before the calls below, since it is what collects their messages.
  LogCapture log;
  manager->DisableScreen(PanelID::HUD);
  manager->Transition(PanelID::HUD, "On");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Panel 'HUD' not found in the hierarchy"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unable to transition Panel HUD"));
  // Added after start-up, so Initialize is run again to take it in. The message then names the
  // earlier panel first and the later one second.
  Panel* later = AddPanel(PanelID::Store, "SecondStore");
  manager->Initialize();
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Unable to initialize panels. Multiple panels share same ID: Store, "
                           "SecondStore"));
  EXPECT_EQ(manager->GetPanel(PanelID::Store), later) << "the later panel wins";
}

TEST_F(PanelManagerTest, ASecondPanelManagerIsRefused) {
  LogCapture log;
  // The refusal is a logged error and not an exception, and the instance set first stays in place.
  Object::Create("other")->AddComponent<PanelManager>();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Singleton Instance trying to be set multiple times"));
  EXPECT_EQ(PanelManager::Instance(), manager);
}

}  // namespace
}  // namespace panelmanagertest
