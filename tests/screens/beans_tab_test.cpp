// The main menu's tab bar and the bean tutorial, on the shipped content: the beans tab is
// offered once the tutorial is complete, also when it completes while the menu is open.
#include <gtest/gtest.h>

#include "platform/engine/content.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "progression/bean_data.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "race/scene_manager.h"
#include "screens/screen_main_menu.h"
#include "support/game_fixture.h"
#include "ui/tab_group.h"

namespace beanselecttabtest {
namespace {
using namespace platform;

// Builds the menu from its template with real managers around it and asks the tab bar which
// entries are enabled. Start makes the managers first and the menu last, and each test then calls
// Enable itself. One test stores the completion flag before Start; the other starts without it,
// completes the tutorial with the menu open and looks again after a sub-screen change.
class BeansTabTest : public testsupport::GameTest {
 protected:
  BeansTabTest() { Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR); }
  // The cache of bean data is static and outlives the fixture, so it is emptied here to keep one
  // test's loaded objects out of the next.
  ~BeansTabTest() override { DataRef<progression::BeanData>::ClearCache(); }
  // Gives null when the template cannot be made or carries no ScreenMainMenu, so callers assert
  // the result before using it.
  screens::ScreenMainMenu* Start() {
    Instantiate(TemplateRef{"managers/LocManager"});
    Object::Create("Scenes")->AddComponent<race::SceneManager>();
    Object::Create("Currencies")->AddComponent<progression::CurrencyManager>();
    Instantiate(TemplateRef{"managers/BeanManager"});
    Object* made = Instantiate(TemplateRef{"screens/ScreenMainMenu"});
    return made ? made->GetComponent<screens::ScreenMainMenu>() : nullptr;
  }
  static bool Offered(const screens::ScreenMainMenu& menu, int entry) {
    return menu.tabGroup->IsTabEnabled(entry);
  }
};

TEST_F(BeansTabTest, TheBeansTabIsOfferedOnceTheBeanTutorialIsComplete) {
  store.SetInt("HasCompletedBeanFTUE", 1);
  screens::ScreenMainMenu* menu = Start();
  ASSERT_NE(menu, nullptr);
  menu->Enable();
  for (int entry = 0; entry < 4; ++entry) EXPECT_TRUE(Offered(*menu, entry)) << entry;
}

TEST_F(BeansTabTest, ATutorialEndingWhileTheMenuIsOpenOffersTheBeansTabAtTheNextTab) {
  screens::ScreenMainMenu* menu = Start();
  ASSERT_NE(menu, nullptr);
  menu->Enable();
  EXPECT_FALSE(Offered(*menu, 1)) << "beans wait for the tutorial";
  EXPECT_TRUE(Offered(*menu, 0));
  EXPECT_TRUE(Offered(*menu, 2));
  // Entry 1 is checked again only after the sub-screen change below, because the tab is promised
  // at the next tab, not at the moment of completion.
  progression::BeanManager::CompleteBeanFTUE();
  menu->SetSubScreenActive(ui::ScreenType::ScreenRaceSelect);
  EXPECT_TRUE(Offered(*menu, 1));
}

}  // namespace
}  // namespace beanselecttabtest
