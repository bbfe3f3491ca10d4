// The recommended beans' strip of the result screen with the shipped beans and screen:
// which beans are offered after one and after two losses, the trial, the worn bean left
// out, selecting and buying, and the restart wearing the bean chosen.
#include "screens/bean_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prefs_value_handler.h"
#include "platform/engine/object.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "race/scene_manager.h"
#include "screens/bean_change_element.h"
#include "screens/screen_pre_end_of_round.h"
#include "support/game_fixture.h"

namespace beanchangetest {
namespace {
using namespace platform;
using progression::Bean;
using progression::BeanManager;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using screens::BeanChange;
using screens::BeanChangeElement;
using State = BeanChangeElement::State;

// Recommendations are a set of bean bits, and -1 has all bits set, so no bean is ruled out by the
// level.
constexpr int kEvery = -1;

class BeanChangeTest : public testsupport::GameTest {
 protected:
  // The root is set before Start instantiates its templates, which are looked up in the shipped
  // content.
  BeanChangeTest() { Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR); }
  // The cache belongs to the class and outlives a fixture, so it is emptied to keep one test's
  // bean data from reaching the next.
  ~BeanChangeTest() override { DataRef<progression::BeanData>::ClearCache(); }

  // Unlocked Botch, Clod, Dunce and Mishap; owns Botch and Clod and wears Clod.
  void Start(bool tutorialDone = true) {
    // The saved state is written before any manager is created, so none of them can come up with
    // defaults.
    store.SetInt("RaceId", 7);
    store.SetInt("UnlockedBeans", 1 | 2 | 4 | 8);
    store.SetInt("OwnedBeans", 1 | 2);
    store.SetInt("HasCompletedBeanFTUE", tutorialDone ? 1 : 0);
    store.SetInt("FirstBeanRequireViewing", 1);
    // Two ways of naming the same bean: SelectedBean holds its bit, 2 for Clod, while
    // CurrentBeanIndex holds its place in the list counted from zero, 1 for Clod.
    store.SetInt("SelectedBean", 2);
    store.SetInt("CurrentBeanIndex", 1);
    Instantiate(TemplateRef{"managers/LocManager"});
    Object::Create("Scenes")->AddComponent<race::SceneManager>();
    Object::Create("Currencies")->AddComponent<CurrencyManager>();
    Instantiate(TemplateRef{"managers/BeanManager"});
    // The screen is made last, when the managers that it and its strip work with exist.
    Object* made = Instantiate(TemplateRef{"screens/ScreenPreEndOfRound"});
    // ASSERT macros need a function that returns void, so Start hands its results over through the
    // members screen and strip.
    ASSERT_NE(made, nullptr);
    screen = made->GetComponent<screens::ScreenPreEndOfRound>();
    ASSERT_NE(screen, nullptr);
    strip = screen->beanChange.Get();
    ASSERT_NE(strip, nullptr) << "the result screen carries the strip";
  }
  // May be called several times in a test. Each call replaces the offered elements, so pointers
  // taken from an earlier one should be looked up again.
  void Show(int losses, bool trialTaken = false, int recommended = kEvery) {
    BeanChange::LevelView view;
    view.recommendedBean = recommended;
    view.consecutiveLoses = losses;
    view.hasAcceptedBeanTrial = trialTaken;
    strip->Initialise(view);
  }
  // Keeps the strip's own order, so comparing the result checks the order of the beans as well as
  // which ones are there.
  std::vector<Bean> Offered() const {
    std::vector<Bean> beans;
    for (const BeanChangeElement* element : strip->Elements()) beans.push_back(element->Bean());
    return beans;
  }
  // Gives null for a bean that is not on offer, which is why tests check the result before using
  // it.
  BeanChangeElement* Element(Bean bean) const {
    for (BeanChangeElement* element : strip->Elements())
      if (element->Bean() == bean) return element;
    return nullptr;
  }

  screens::ScreenPreEndOfRound* screen = nullptr;
  BeanChange* strip = nullptr;
};

TEST_F(BeanChangeTest, WhatIsOfferedFollowsTheLossesTheTrialAndTheLevelsRecommendation) {
  Start();
  struct Case {
    const char* what;
    int losses;
    bool trialTaken;
    int recommended;
    std::vector<Bean> offered;
  };
  // Start leaves bits 1, 2, 4 and 8 unlocked and bit 2 worn, so one loss offers 1, 4 and 8: Botch,
  // Dunce and Mishap. In the fourth case the level's list is 2 | 4, and taking out the worn 2
  // leaves Dunce alone.
  const Case cases[] = {
      {"one loss: unlocked or owned beans, not the worn one",
       1,
       false,
       kEvery,
       {Bean::Botch, Bean::Dunce, Bean::Mishap}},
      {"two losses: the locked ones too, in unlock order",
       2,
       false,
       kEvery,
       {Bean::Botch, Bean::Dunce, Bean::Mishap, Bean::Numpty, Bean::Stumble}},
      {"a trial taken in this race: no locked bean again",
       2,
       true,
       kEvery,
       {Bean::Botch, Bean::Dunce, Bean::Mishap}},
      {"the level's own list, the worn bean left out",
       1,
       false,
       static_cast<int>(Bean::Clod) | static_cast<int>(Bean::Dunce),
       {Bean::Dunce}},
      {"the level recommends only the worn bean", 1, false, static_cast<int>(Bean::Clod), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.losses, c.trialTaken, c.recommended);
    EXPECT_EQ(Offered(), c.offered);
    EXPECT_EQ(strip->GetObject().ActiveSelf(), !c.offered.empty()) << "hidden when empty";
    // -1 stands for no choice; a newly filled strip never starts with a bean already picked.
    EXPECT_EQ(strip->SelectedBean(), -1);
    Frames(1);  // the last strip's elements go
  }
  Show(1, false, static_cast<int>(Bean::Clod));
  EXPECT_EQ(strip->BeansRecommended(), 0) << "the result screen shows the countdown instead";
}

TEST_F(BeanChangeTest, BeforeTheBeanTutorialIsDoneNothingIsOffered) {
  Start(false);
  // Three losses with no limit from the level would otherwise be enough for an offer, so the empty
  // strip can only come from the unfinished tutorial.
  Show(3);
  EXPECT_TRUE(Offered().empty());
  EXPECT_EQ(strip->BeansRecommended(), 0);
  EXPECT_FALSE(strip->GetObject().ActiveSelf());
}

TEST_F(BeanChangeTest, ElementsShowLockPriceOrNameAndOnlyBeansNotOwnedCanBeTried) {
  Start();
  // Two losses make a trial possible, which decides what Dunce shows: unlocked but not owned, it
  // carries its name now and its price after the single loss further down.
  Show(2);
  ASSERT_NE(Element(Bean::Numpty), nullptr);
  EXPECT_EQ(Element(Bean::Numpty)->CurrentState(), State::Locked);
  EXPECT_TRUE(Element(Bean::Numpty)->CanTrialBean());
  EXPECT_TRUE(Element(Bean::Numpty)->trialGroup->ActiveSelf());
  EXPECT_EQ(Element(Bean::Botch)->CurrentState(), State::Unlocked);
  EXPECT_FALSE(Element(Bean::Botch)->CanTrialBean()) << "owned: nothing to try";
  EXPECT_EQ(Element(Bean::Botch)->nameText->Text(), "Botch");
  EXPECT_EQ(Element(Bean::Dunce)->nameText->Text(), "Dunce") << "triable: its name";
  Frames(1);
  Show(1);
  // Looks for the amount within the label, so other text around the number does not matter. The
  // amount comes from the bean's data and follows a change of price.
  EXPECT_NE(Element(Bean::Dunce)
                ->nameText->Text()
                .find(std::to_string(Element(Bean::Dunce)->Data()->cost.amount)),
            std::string::npos)
      << "unlocked, not owned, not triable: its price";
}

TEST_F(BeanChangeTest, SelectingTogglesAndTheRestartWearsTheChosenBean) {
  Start();
  Show(1);
  BeanChangeElement* botch = Element(Bean::Botch);
  ASSERT_NE(botch, nullptr);
  botch->ButtonEvent_SelectBean();
  EXPECT_EQ(strip->SelectedBean(), static_cast<int>(Bean::Botch));
  EXPECT_EQ(botch->CurrentState(), State::Selected);
  EXPECT_TRUE(botch->tick->ActiveSelf());
  botch->ButtonEvent_SelectBean();
  EXPECT_EQ(strip->SelectedBean(), -1) << "a second press lets it go";
  EXPECT_EQ(botch->CurrentState(), State::Unlocked);
  EXPECT_FALSE(botch->tick->ActiveSelf());

  // The second press cleared the choice, so a third one is needed to give the restart a bean to
  // put on.
  botch->ButtonEvent_SelectBean();
  int restarts = 0;
  screen->Restart_OnPress.Subscribe([&] { ++restarts; });
  screen->ButtonEvent_RestartRace();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(store.GetInt("SelectedBean"), static_cast<int>(Bean::Botch)) << "written to disk";
  // The place in the list is asked of the manager, since the stored index and the bean's bit are
  // different numbers and must both move to the new bean.
  EXPECT_EQ(store.GetInt("CurrentBeanIndex"),
            BeanManager::Instance()->IndexOf(BeanManager::Instance()->GetBeanData(Bean::Botch)));
}

TEST_F(BeanChangeTest, BuyingPaysOwnsAndSelectsAndAPriceTooHighRemovesNothing) {
  Start();
  Show(1);
  BeanChangeElement* dunce = Element(Bean::Dunce);
  ASSERT_NE(dunce, nullptr);
  // Type and amount are read from the shipped data, so the balances below stay just under or just
  // over the price whatever it is.
  const auto& cost = dunce->Data()->cost;
  CurrencyManager::SetCurrency(cost.type, cost.amount - 1, true);
  // The argument is the player's answer to the purchase. Here it is yes with one coin too few, so
  // the balance, the ownership and the selection must all stay as they were.
  dunce->PurchaseBean(true);
  EXPECT_EQ(CurrencyManager::GetCurrency(cost.type), cost.amount - 1);
  EXPECT_FALSE(BeanManager::IsOwned(Bean::Dunce));
  EXPECT_EQ(strip->SelectedBean(), -1);

  // Five more than the price, so that exactly 5 is left after paying once; paying twice or not at
  // all would leave another amount.
  CurrencyManager::SetCurrency(cost.type, cost.amount + 5, true);
  dunce->PurchaseBean(false);
  EXPECT_EQ(CurrencyManager::GetCurrency(cost.type), cost.amount + 5) << "no: nothing paid";
  dunce->PurchaseBean(true);
  EXPECT_EQ(CurrencyManager::GetCurrency(cost.type), 5);
  EXPECT_TRUE(BeanManager::IsOwned(Bean::Dunce));
  // No select button was pressed: the purchase itself makes the bean the chosen one.
  EXPECT_EQ(strip->SelectedBean(), static_cast<int>(Bean::Dunce));
  EXPECT_EQ(dunce->CurrentState(), State::Selected);
}

}  // namespace
}  // namespace beanchangetest
