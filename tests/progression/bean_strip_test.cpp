// The bean tab's cards as a shrinking strip: the worn bean's card opens centred and full
// size, its neighbours shrink at the edges, and choosing another card glides it to the
// centre.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "progression/screen_bean_select.h"
#include "race/scene_manager.h"
#include "support/game_fixture.h"

namespace beanstriptest {
namespace {
using namespace platform;
using progression::Bean;
using progression::BeanSelector;

class BeanStripTest : public testsupport::GameTest {
 protected:
  BeanStripTest() { Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR); }
  // Shipped beans must not stay in the cache for a later test that writes its own.
  ~BeanStripTest() override { DataRef<progression::BeanData>::ClearCache(); }

  void Start() {
    // The saved state is written before any manager exists, so that they start from it.
    store.SetInt("RaceId", 4);
    // The masks hold Botch, Clod and Dunce, 7 in all, so Clod can be chosen later without buying
    // it.
    store.SetInt("UnlockedBeans", 1 | 2 | 4);
    store.SetInt("OwnedBeans", 1 | 2 | 4);
    store.SetInt("HasCompletedBeanFTUE", 1);
    // This key holds the bean's value, 4 for Dunce, not its list index, which is 2.
    store.SetInt("SelectedBean", static_cast<int>(Bean::Dunce));
    Instantiate(TemplateRef{"managers/LocManager"});
    Object::Create("Scenes")->AddComponent<race::SceneManager>();
    Object::Create("Currencies")->AddComponent<progression::CurrencyManager>();
    Instantiate(TemplateRef{"managers/BeanManager"});
    Object* made = Instantiate(TemplateRef{"screens/ScreenBeanSelect"});
    // ASSERT macros return from the function they stand in, so Start has to be void.
    ASSERT_NE(made, nullptr);
    screen = made->GetComponent<progression::ScreenBeanSelect>();
    ASSERT_NE(screen->scroller.Get(), nullptr) << "the cards are a strip";
    screen->Enable();
    Frames(1);
  }
  // Gives null when no card shows the bean.
  BeanSelector* Card(Bean bean) const {
    for (const auto& card : screen->beanSelectors)
      if (card && card->character == bean) return card.Get();
    return nullptr;
  }
  // The card's centre from the strip's centre, in reference units.
  float FromCentre(Bean bean) const {
    // Both centres are taken in canvas space, so the strip's scrolling is included. The result is
    // signed.
    const auto* strip = screen->scroller->GetObject().GetComponent<RectTransform>();
    const auto* card = Card(bean)->GetObject().GetComponent<RectTransform>();
    return card->CanvasCenter().x - strip->CanvasCenter().x;
  }

  progression::ScreenBeanSelect* screen = nullptr;
};

TEST_F(BeanStripTest, TheWornBeanOpensCentredAndAChosenCardGlidesToTheCentre) {
  Start();
  EXPECT_NEAR(FromCentre(Bean::Dunce), 0.0f, 0.5f) << "the worn bean's card in the middle";
  EXPECT_FLOAT_EQ(Card(Bean::Dunce)->GetTransform().LocalScale().x, 1.0f);
  for (Bean other : {Bean::Botch, Bean::Clod, Bean::Mishap}) {
    BeanSelector* card = Card(other);
    // A card that is switched off has no meaningful size, so it is skipped.
    if (!card->GetObject().ActiveInHierarchy()) continue;
    EXPECT_LT(card->GetTransform().LocalScale().x, 1.0f) << EnumName(other) << " off centre";
  }

  screen->SelectBean(Card(Bean::Clod));
  // Measured before the next frame. More than 100 units still to go shows that the card glides and
  // does not jump.
  const float before = std::fabs(FromCentre(Bean::Clod));
  ASSERT_GT(before, 100.0f);
  // Long enough for the glide to finish, so the end position can be checked closely.
  Frames(180);
  EXPECT_NEAR(FromCentre(Bean::Clod), 0.0f, 0.5f) << "the chosen card glided to the middle";
  EXPECT_FLOAT_EQ(Card(Bean::Clod)->GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace beanstriptest
