// Fly-outs and the currency header: icons split the amount, queue and start apart, curve
// to the header item of their kind and are pooled; the header counts amounts up and down,
// shows its items by flag, and shows the time to the next energy point.
#include "progression/flyout_manager.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "core/countdown_manager.h"
#include "core/utc_text.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "progression/currency_header.h"
#include "progression/currency_manager.h"
#include "support/game_fixture.h"
#include "support/shipped_content.h"
#include "ui/screen_manager.h"

namespace flyoutmanagertest {
namespace {
using namespace platform;
using progression::CurrencyHeader;
using progression::CurrencyManager;
using progression::FlyoutManager;
using progression::GameCurrencyTypes;
using T = GameCurrencyTypes;

// The shipped screen manager (with its header and fly-out layer), currencies and fly-outs.
class FlyoutTest : public testsupport::GameTest {
 protected:
  FlyoutTest() {
    // Copies the shipped files these tests need into the test's own content, so that real layouts
    // and icons are used.
    for (const char* file :
         {"templates/managers/ScreenManager.json", "data/ui/ui_atlas.json", "sprites/ui_atlas.png",
          "templates/ui/flyouts/Hard.json", "templates/ui/flyouts/Soft.json",
          "templates/ui/flyouts/Energy.json", "templates/managers/FlyoutManager.json",
          // The pop-ups the screen manager holds.
          "templates/screens/ScreenTextPopup.json", "templates/screens/ScreenConfirmation.json",
          "templates/screens/ScreenRewards.json", "templates/screens/ScreenLoading.json",
          "data/ui/currency_icons.json"})
      content.Write(file, testsupport::ReadShipped(file));
    Time::SetUtcNow(*core::ParseUtc("2024-05-01T15:00:00Z"));
    // The screen manager comes first because it holds the header and the layer on which the icons
    // fly.
    Instantiate(TemplateRef{"managers/ScreenManager"});
    countdowns = Object::Create("Countdowns")->AddComponent<core::CountdownManager>();
    countdowns->selfManagedTimers = {{core::CountdownIds::Energy, 10.0f, true, false, true, false}};
    Object::Create("Currencies")->AddComponent<CurrencyManager>();
    flyouts = Instantiate(TemplateRef{"managers/FlyoutManager"})->GetComponent<FlyoutManager>();
    // The screen manager hands out the header by a more general type. The cast gives null if it is
    // another kind, which the tests that use it assert against.
    header = dynamic_cast<CurrencyHeader*>(ui::ScreenManager::Instance()->CurrencyHeader());
    Frames(2);
  }
  std::string Shown(const Ref<UiText>& text) const { return text ? text->Text() : "(none)"; }
  // Adds the icons still waiting to those in flight, so the sum stays the same when an icon moves
  // from the queue into the air.
  int QueuedWorth() const {
    int sum = 0;
    for (const auto& data : flyouts->SpawnQueue()) sum += data.value;
    for (const auto& flyout : flyouts->Flyouts()) sum += flyout.value;
    return sum;
  }

  core::CountdownManager* countdowns = nullptr;
  FlyoutManager* flyouts = nullptr;
  CurrencyHeader* header = nullptr;
};

TEST_F(FlyoutTest, IconsSplitTheAmountAndTheQueueHoldsAtMostMaxCoins) {
  ASSERT_NE(header, nullptr);
  struct Case {
    int amount;
    size_t icons;
    int first, last;
  };
  // Up to 100 each icon is worth 1. For 250 there are 100 icons worth 250 / 100 = 2, and the last
  // one takes what is left: 250 - 99 * 2 = 52.
  const Case cases[] = {{1, 1, 1, 1}, {30, 30, 1, 1}, {100, 100, 1, 1}, {250, 100, 2, 52}};
  for (const Case& c : cases) {
    FlyoutManager::Instance()->Spawn(T::Hard, FlyoutManager::SpawnSpace::UI, c.amount,
                                     FlyoutManager::FlyoutAnim::Curved, std::nullopt, std::nullopt,
                                     Vector3{0, 0, 0});
    // Read before a frame has run, so no icon has left the queue yet.
    const auto& queue = flyouts->SpawnQueue();
    ASSERT_EQ(queue.size(), c.icons) << c.amount;
    EXPECT_EQ(queue.front().value, c.first) << c.amount;
    EXPECT_EQ(queue.back().value, c.last) << c.amount;
    EXPECT_EQ(QueuedWorth(), c.amount) << c.amount;
    Frames(480);  // all started (0.05 s apart) and landed
    EXPECT_TRUE(flyouts->SpawnQueue().empty());
    EXPECT_TRUE(flyouts->Flyouts().empty());
  }
  // The four cases send 1 + 30 + 100 + 100 = 231 icons, so a pool of at most 100 means that they
  // were used again.
  EXPECT_LE(flyouts->PooledCount(), 100u) << "finished icons are reused, not made again";
  EXPECT_GE(flyouts->PooledCount(), 1u);
}

TEST_F(FlyoutTest, AnAdditionWithAFlyoutSendsIconsThatLandOnTheirHeaderItem) {
  ASSERT_NE(header, nullptr);
  int landed = 0;
  // Adds up the value each landing icon reports, so that the total can be compared with the amount
  // added.
  flyouts->OnFlyoutLanded.Subscribe([&](T type, int value) {
    EXPECT_EQ(type, T::Hard);
    landed += value;
  });
  CurrencyManager::AddCurrency(T::Hard, 12, false, true);
  Frames(1);
  ASSERT_FALSE(flyouts->Flyouts().empty()) << "the first icons start at once";
  EXPECT_LT(flyouts->Flyouts().size(), 12u) << "the rest start timeBetweenCoins apart";
  // A reference into the list of flying icons, which changes as they start and land, so all checks
  // on it are made before more frames run.
  const FlyoutManager::Flyout& first = flyouts->Flyouts().front();
  const RectTransform* target = header->hardCurrencyTarget.Get();
  ASSERT_NE(target, nullptr);
  const RectTransform* layer =
      ui::ScreenManager::Instance()->FlyoutContent()->GetObject().GetComponent<RectTransform>();
  // The header item and the fly-out layer have their own coordinates. The item's centre is taken
  // on the canvas and turned into the layer's, in which the icon's target is given.
  const Vector2 goal = layer->CanvasToLocal(target->CanvasCenter());
  EXPECT_NEAR(first.target.x, goal.x, 0.01f);
  EXPECT_NEAR(first.target.y, goal.y, 0.01f);
  EXPECT_GT(first.target.y, 500.0f) << "the header is at the top of the screen";
  // Halfway the icon bows away from the straight line; at the end it is on the target.
  const Vector3 mid = first.PositionAt(0.5f);
  const Vector3 straight = (first.start + first.target) * 0.5f;
  EXPECT_NE(mid.x, straight.x);
  const Vector3 end = first.PositionAt(1.0f);
  EXPECT_NEAR(end.x, first.target.x, 1e-3f);
  EXPECT_NEAR(end.y, first.target.y, 1e-3f);
  ASSERT_TRUE(first.coin);
  EXPECT_TRUE(first.coin->ActiveSelf());
  Frames(240);
  // The values of all landed icons together make up the whole amount.
  EXPECT_EQ(landed, 12);
}

TEST_F(FlyoutTest, AnIconShowsItsCurrencyAndPopsEachTimeItSetsOff) {
  CurrencyManager::AddCurrency(T::Hard, 1, false, true);
  Frames(1);
  ASSERT_EQ(flyouts->Flyouts().size(), 1u);
  // The object is remembered so that the second flight can be recognised as using the same one.
  Object* coin = flyouts->Flyouts().front().coin.Get();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->GetComponent<UiImage>()->SpriteName(), "icon_gem");
  EXPECT_LT(coin->GetTransform().LocalScale().x, 0.9f) << "small as it sets off";
  Frames(15);
  EXPECT_NEAR(coin->GetTransform().LocalScale().x, 1.0f, 1e-3f) << "full size in flight";
  Frames(120);
  ASSERT_TRUE(flyouts->Flyouts().empty()) << "landed";
  CurrencyManager::AddCurrency(T::Hard, 1, false, true);
  Frames(3);  // the icons' spacing (timeBetweenCoins) runs on from the last start
  ASSERT_EQ(flyouts->Flyouts().size(), 1u);
  EXPECT_EQ(flyouts->Flyouts().front().coin.Get(), coin) << "the pooled icon again";
  // A reused icon still had its full size from the last flight, so the pop has to set the scale
  // back.
  EXPECT_LT(coin->GetTransform().LocalScale().x, 0.9f) << "it pops again";
}

TEST_F(FlyoutTest, AKindWithoutAHeaderItemIsAnErrorAndSendsNothing) {
  LogCapture log;
  // Spawn is called directly. The header has no place for this currency, so the request is dropped
  // before anything is queued.
  flyouts->Spawn(T::RandomLevelEnergy, FlyoutManager::SpawnSpace::UI, 3,
                 FlyoutManager::FlyoutAnim::Direct, std::nullopt, std::nullopt, Vector3{});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RandomLevelEnergy has an invalid flyout target"));
  EXPECT_TRUE(flyouts->SpawnQueue().empty());
}

TEST_F(FlyoutTest, TheHeaderCountsAnAmountUpAndEndsExactlyOnIt) {
  ASSERT_NE(header, nullptr);
  // Sets a starting amount and lets the header show it, so that the count below begins at 10.
  CurrencyManager::SetCurrency(T::Hard, 10, false);
  Frames(1);
  CurrencyManager::AddCurrency(T::Hard, 5, false, false);
  std::vector<int> seen;
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    const int shown = std::stoi(Shown(header->crystalsAmountText));
    // Records a number when it differs from the last one, so frames that show the same amount
    // leave a single entry. A skipped number or one past 15 would break the comparison.
    if (seen.empty() || seen.back() != shown) seen.push_back(shown);
  }
  EXPECT_EQ(seen, (std::vector<int>{10, 11, 12, 13, 14, 15}));

  CurrencyManager::RemoveCurrency(T::Hard, 15, false);
  // Checked without a frame in between: counting is for additions.
  EXPECT_EQ(Shown(header->crystalsAmountText), "0") << "a removal shows the new amount at once";

  // The header skips showing an unchanged amount again, but not over a text put there since.
  // One more over the whole count-up (once the removal's has run): 0 for many frames.
  Frames(70);
  CurrencyManager::AddCurrency(T::Hard, 1, false, false);
  Frames(2);
  ASSERT_EQ(Shown(header->crystalsAmountText), "0");
  // The header still means to show 0, as it did a frame ago. It has to compare with the text that
  // is really there, or "elsewhere" would stay.
  header->crystalsAmountText->SetText("elsewhere");
  Frames(1);
  EXPECT_EQ(Shown(header->crystalsAmountText), "0");
}

TEST_F(FlyoutTest, TheHeaderShowsTheItemsOfItsFlagsAndTheEnergyTimeBelowFull) {
  ASSERT_NE(header, nullptr);
  const ui::HeaderFlags gameplay[] = {ui::HeaderFlags::Gameplay};
  // The index into headerObjects follows the order Soft, Hard, Settings, Pause, Energy, as the
  // messages show. Gameplay brings up Hard, Energy and Pause together.
  header->SetHeaderObjectEnabled(gameplay);
  EXPECT_FALSE(header->headerObjects[0]->ActiveSelf()) << "Soft";
  EXPECT_TRUE(header->headerObjects[1]->ActiveSelf()) << "Hard";
  EXPECT_TRUE(header->headerObjects[4]->ActiveSelf()) << "Energy";
  EXPECT_TRUE(header->headerObjects[3]->ActiveSelf()) << "Pause";
  EXPECT_FALSE(header->headerObjects[2]->ActiveSelf()) << "Settings";
  const ui::HeaderFlags settings[] = {ui::HeaderFlags::Settings};
  header->SetHeaderObjectEnabled(settings);
  EXPECT_TRUE(header->headerObjects[2]->ActiveSelf()) << "Settings";
  EXPECT_FALSE(header->headerObjects[3]->ActiveSelf()) << "Pause";
  // Visibility is asked of the flags set last, so gameplay is set again before the two checks.
  header->SetHeaderObjectEnabled(gameplay);
  const ui::HeaderFlags hard[] = {ui::HeaderFlags::Hard};
  const ui::HeaderFlags soft[] = {ui::HeaderFlags::Soft};
  EXPECT_TRUE(header->IsCurrencyVisible(hard));
  EXPECT_FALSE(header->IsCurrencyVisible(soft));

  Frames(1);
  EXPECT_EQ(Shown(header->energyAmountText), "15/15");
  // At 15 of 15 no refill is running, so the switch to the time is refused.
  header->ButtonEvent_ToggleEnergyTime();
  EXPECT_FALSE(header->IsEnergyTimeActive()) << "at full there is no time to show";

  // A race start costs 2 energy, so 13 are left, and the drop from full starts the ten-minute
  // countdown.
  ASSERT_TRUE(CurrencyManager::PayRaceStart());
  Frames(70);
  EXPECT_EQ(Shown(header->energyAmountText), "13/15");
  header->ButtonEvent_ToggleEnergyTime();
  // Ten minutes less two and a half leaves 07:30.
  Time::AdvanceUtc(std::chrono::minutes(2) + std::chrono::seconds(30));
  Frames(1);
  EXPECT_EQ(Shown(header->energyAmountText), "07:30");
  header->ButtonEvent_ToggleEnergyTime();
  EXPECT_EQ(Shown(header->energyAmountText), "13/15");

  // The time is on again when the energy becomes full, so the header has to switch it off by
  // itself; the count is read a frame later.
  header->ButtonEvent_ToggleEnergyTime();
  CurrencyManager::SetCurrency(T::Energy, 15, false);
  Frames(1);
  EXPECT_FALSE(header->IsEnergyTimeActive()) << "full again: back to the count";
  Frames(1);
  EXPECT_EQ(Shown(header->energyAmountText), "15/15");
}

}  // namespace
}  // namespace flyoutmanagertest
