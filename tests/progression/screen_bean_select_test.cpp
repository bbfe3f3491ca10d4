// The bean select screen with the shipped beans and cards: card states from what is
// stored, buying (paid, or refused when short), selecting what the player wears, and the
// bean tutorial's single pressable card.
#include "progression/screen_bean_select.h"

#include <gtest/gtest.h>

#include "core/prefs_value_handler.h"
#include "platform/engine/object.h"
#include "progression/bean_manager.h"
#include "progression/bean_preview.h"
#include "progression/currency_manager.h"
#include "race/scene_manager.h"
#include "support/game_fixture.h"
#include "support/shipped_content.h"

namespace beanselecttest {
namespace {
using namespace platform;
using progression::Bean;
using progression::BeanManager;
using progression::BeanSelector;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using progression::ScreenBeanSelect;
using ui::MainMenuTabs;
using State = BeanSelector::UnlockState;

// Runs the real screen and managers on the shipped content, so the expected names, prices and
// unlock races come from that data. Changing a bean's data can break these tests without any code
// change.
class BeanSelectTest : public testsupport::GameTest {
 protected:
  BeanSelectTest() { Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR); }
  // Loaded bean data is cached across tests. Clearing it keeps a later test with another content
  // root from getting these beans.
  ~BeanSelectTest() override { DataRef<progression::BeanData>::ClearCache(); }

  // A run at race index `raceIndex`: the beans, the currencies and the screen, enabled.
  void Start(int raceIndex) {
    // Stored values are written before the managers are made, and tests set their own keys before
    // calling Start for the same reason. The screen comes last because its cards draw on the
    // texts, race index, currencies and beans.
    store.SetInt("RaceId", raceIndex);
    Instantiate(TemplateRef{"managers/LocManager"});  // the cards' texts
    Object::Create("Scenes")->AddComponent<race::SceneManager>();
    Object::Create("Currencies")->AddComponent<CurrencyManager>();
    Instantiate(TemplateRef{"managers/BeanManager"});
    Object* made = Instantiate(TemplateRef{"screens/ScreenBeanSelect"});
    // A failed assertion returns from this helper but not from the test that called it, where
    // `screen` would still be null.
    ASSERT_NE(made, nullptr);
    screen = made->GetComponent<ScreenBeanSelect>();
    screen->Enable();
  }
  // Finds the card of a bean, skipping empty references. It returns null when no card shows that
  // bean, so a test that is unsure checks the result before using it.
  BeanSelector* Card(Bean bean) const {
    for (const auto& card : screen->beanSelectors)
      if (card && card->character == bean) return card.Get();
    return nullptr;
  }
  int Stored(const char* key, int fallback = 0) const {
    return core::PrefsValueHandler::GetInt(key, fallback);
  }

  ScreenBeanSelect* screen = nullptr;
};

TEST_F(BeanSelectTest, CardsShowWhatIsStoredInUnlockOrder) {
  // Each bean is one bit, shifted by its index: Botch 1, Clod 2, Dunce 4. Here 7 unlocks all three
  // and 5 marks Botch and Dunce as owned, which leaves Clod unlocked but not bought.
  store.SetInt("UnlockedBeans", 1 | 2 | 4);
  store.SetInt("OwnedBeans", 1 | 4);
  // Marks the tutorial as done. Otherwise it could limit which cards can be pressed and change
  // their states.
  store.SetInt("HasCompletedBeanFTUE", 1);
  Start(4);
  ASSERT_EQ(screen->beanSelectors.size(), 6u);
  struct Case {
    Bean bean;
    State state;
    bool interactable;
  };
  // No selected bean is stored, so Botch comes up as the one being worn. A locked card is the only
  // kind here that cannot be pressed.
  const Case cases[] = {{Bean::Botch, State::Equipped, true},
                        {Bean::Clod, State::Unlocked, true},
                        {Bean::Dunce, State::Owned, true},
                        {Bean::Mishap, State::Locked, false},
                        {Bean::Stumble, State::Locked, false}};
  for (const Case& c : cases) {
    BeanSelector* card = Card(c.bean);
    ASSERT_NE(card, nullptr) << EnumName(c.bean);
    EXPECT_EQ(card->State(), c.state) << EnumName(c.bean);
    EXPECT_EQ(card->IsInteractable(), c.interactable) << EnumName(c.bean);
    EXPECT_EQ(card->lockedObject->ActiveSelf(), c.state == State::Locked) << EnumName(c.bean);
  }
  EXPECT_EQ(Card(Bean::Mishap)->unlockAtText->Text(), "Unlocks at race 7");
  EXPECT_EQ(Card(Bean::Clod)->costText->Text(), "150");
  EXPECT_EQ(screen->SelectedCard(), Card(Bean::Botch));
  EXPECT_EQ(screen->nameText->Text(), "Botch");
  EXPECT_EQ(screen->superPowerText->Text(), "Quick");
  // The comparison allows equality because the first card may sit at place 0, which is also the
  // starting value.
  size_t previous = 0;
  for (Bean bean :
       {Bean::Botch, Bean::Clod, Bean::Dunce, Bean::Mishap, Bean::Numpty, Bean::Stumble}) {
    const size_t place = Card(bean)->GetTransform().GetSiblingIndex();
    EXPECT_GE(place, previous) << EnumName(bean) << ": on screen by the race that unlocks it";
    previous = place;
  }
}

// Takes one card through a refused, a declined and a completed purchase. The bool passed to
// PurchaseBean is the player's answer to the confirmation.
TEST_F(BeanSelectTest, BuyingPaysAndWearsTheBeanAndAShortPriceRemovesNothing) {
  store.SetInt("UnlockedBeans", 1 | 2);
  store.SetInt("HasCompletedBeanFTUE", 1);
  // Clod costs 150, so this is the largest balance that must still be refused.
  store.SetInt("PlayerCurrency_Hard", 149);
  Start(4);
  BeanSelector* clod = Card(Bean::Clod);
  int storeRequests = 0;
  screen->OnStoreRequested.Subscribe([&] { ++storeRequests; });

  clod->PurchaseBean(true);
  EXPECT_EQ(storeRequests, 1) << "one coin short: the store instead";
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard), 149);
  EXPECT_FALSE(BeanManager::IsOwned(Bean::Clod));

  // Brings the balance to exactly 150, which has to be enough. The declined attempt that follows
  // would therefore have succeeded with a yes, and the accepted one leaves 0.
  CurrencyManager::AddCurrency(GameCurrencyTypes::Hard, 1, false, false);
  clod->PurchaseBean(false);
  EXPECT_FALSE(BeanManager::IsOwned(Bean::Clod)) << "no is no";
  clod->PurchaseBean(true);
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard), 0);
  EXPECT_TRUE(BeanManager::IsOwned(Bean::Clod));
  EXPECT_EQ(clod->State(), State::Equipped);
  EXPECT_EQ(Card(Bean::Botch)->State(), State::Owned) << "the card worn before lets go";
  // The choice is stored twice, once as the bean's enum value and once as its index (Clod is 1).
  // Both have to change together.
  EXPECT_EQ(Stored("SelectedBean"), static_cast<int>(Bean::Clod));
  EXPECT_EQ(Stored("CurrentBeanIndex", -1), 1);
  EXPECT_EQ(screen->nameText->Text(), "Clod");

  Card(Bean::Botch)->ButtonEvent_SelectBean(0);
  EXPECT_EQ(Stored("CurrentBeanIndex", -1), 0) << "an owned bean is worn at a press";
  // Mishap is not among the unlocked bits, so the stored index stays at Botch's 0.
  Card(Bean::Mishap)->ButtonEvent_SelectBean(3);
  EXPECT_EQ(Stored("CurrentBeanIndex", -1), 0) << "a locked one does nothing";
}

TEST_F(BeanSelectTest, ThePreviewWearsTheChosenBeansBodyFarFromTheRaceWhileTheScreenIsUp) {
  // The mask 5 unlocks and owns Botch and Dunce, so pressing Dunce below wears it without a
  // purchase.
  store.SetInt("UnlockedBeans", 1 | 4);
  store.SetInt("OwnedBeans", 1 | 4);
  store.SetInt("HasCompletedBeanFTUE", 1);
  Start(4);
  ASSERT_NE(screen->cameraObject.Get(), nullptr);
  auto* preview = screen->cameraObject->GetComponent<progression::BeanPreview>();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(screen->cameraObject->ActiveSelf()) << "shown with the screen";
  EXPECT_LT(preview->GetTransform().Position().y, -100.0f) << "where no race camera looks";
  ASSERT_NE(preview->Shown(), nullptr);
  EXPECT_EQ(preview->Shown()->character, Bean::Botch);
  // Kept to compare with the body shown after the next choice.
  Object* botchBody = preview->Body();
  ASSERT_NE(botchBody, nullptr);
  EXPECT_EQ(botchBody->GetTransform().Parent(), preview->bodyParent.Get());

  Card(Bean::Dunce)->ButtonEvent_SelectBean(2);
  EXPECT_EQ(preview->Shown()->character, Bean::Dunce);
  ASSERT_NE(preview->Body(), nullptr);
  EXPECT_NE(preview->Body(), botchBody) << "the chosen bean's own body";
  // The children are counted after a frame, which gives the removal of the old body time to
  // finish. Exactly one child means that bodies do not pile up as the player tries beans.
  Frames(1);
  EXPECT_EQ(preview->bodyParent->ChildCount(), 1u) << "the body worn before is gone";

  // The rotation is read before and after half a second of frames. The test asks for movement and
  // not for a certain speed or direction.
  const auto before = preview->bodyParent->LocalRotation();
  Frames(30);
  EXPECT_NE(preview->bodyParent->LocalRotation().y, before.y) << "it turns";
  screen->Disable();
  EXPECT_FALSE(screen->cameraObject->ActiveSelf());
}

TEST_F(BeanSelectTest, DuringTheTutorialOnlyItsBeanCanBePressedAndWearingItEndsIt) {
  // The tutorial's completion flag is left unset on purpose, since the other tests set it to keep
  // the tutorial away.
  Start(2);  // the first bean after the second race starts the tutorial
  ASSERT_TRUE(BeanManager::IsFTUEActive());
  EXPECT_EQ(ScreenBeanSelect::AllowedTabs(), MainMenuTabs::Beans)
      << "the tab bar offers beans only";
  std::vector<MainMenuTabs> limits;
  auto token = ScreenBeanSelect::TabLimitChanged().Subscribe(
      [&](MainMenuTabs tabs) { limits.push_back(tabs); });
  // Start enabled the screen before the listener existed, so the screen is closed and opened once
  // more to raise the event. The single entry expected below also shows that closing it reports
  // nothing.
  screen->Disable();
  screen->Enable();
  EXPECT_EQ(limits, std::vector<MainMenuTabs>{MainMenuTabs::Beans});
  ASSERT_NE(screen->FTUECard(), nullptr);
  EXPECT_EQ(screen->FTUECard()->character, Bean::Clod);
  EXPECT_EQ(screen->FTUECard()->State(), State::FTUE);
  EXPECT_FALSE(Card(Bean::Botch)->IsInteractable());

  // One press both wears Clod and ends the tutorial. No balance was stored and no purchase is
  // confirmed, so the tutorial's bean does not go through the paid path.
  screen->FTUECard()->ButtonEvent_SelectBean(1);
  EXPECT_FALSE(BeanManager::IsFTUEActive());
  EXPECT_EQ(Stored("HasCompletedBeanFTUE"), 1);
  EXPECT_TRUE(Card(Bean::Botch)->IsInteractable()) << "every card is back";
  EXPECT_EQ(Card(Bean::Clod)->State(), State::Equipped);
  EXPECT_EQ(ScreenBeanSelect::AllowedTabs(), MainMenuTabs::All);
  // Checks the whole list and not just its last entry, so a repeated or missing notice would be
  // seen.
  EXPECT_EQ(limits, (std::vector<MainMenuTabs>{MainMenuTabs::Beans, MainMenuTabs::All}))
      << "every tab is back";
  // The event is static and its handler refers to the local list, so the handler must go before
  // the list does.
  ScreenBeanSelect::TabLimitChanged().Unsubscribe(token);
}

}  // namespace
}  // namespace beanselecttest
