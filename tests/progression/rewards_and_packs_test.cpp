// Rewards (their names, granting, drawing), the store's pack cards (free on a countdown,
// priced after a confirmation) and the goal card's claim flow.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "core/service_slot.h"
#include "localisation/loc_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"
#include "progression/coin_pack.h"
#include "progression/currency_manager.h"
#include "progression/goal_entry.h"
#include "progression/goal_manager.h"
#include "progression/goal_settings_fixture.h"
#include "progression/reward_drawer.h"
#include "progression/rewards_data.h"
#include "support/game_fixture.h"
#include "ui/popup_screens.h"
#include "ui/screen_manager.h"

namespace {
using namespace platform;
using namespace progression;

// The rewards pop-up as the screens build it: it shows the reward and, when the player
// claims, grants it and runs the callback.
class FakeRewards : public ui::RewardsScreenFor<RewardsData> {
 public:
  // The pop-up counts as open while it holds a reward, and Claim closes it by clearing the
  // pointer.
  bool IsEnabled() const override { return shown != nullptr; }
  // Opening the pop-up pays nothing. It keeps a borrowed pointer, so the reward data has to
  // outlive the wait for Claim, and tests can compare that pointer with the pack's or goal's own
  // data.
  void Enable(const RewardsData* rewardData, std::function<void()> claimCallback,
              bool claimReward) override {
    shown = rewardData;
    callback = std::move(claimCallback);
    grant = claimReward;
  }
  // The reward is granted first, then the pop-up is marked closed, then the callback runs. The
  // callback therefore sees the new balance and a closed pop-up. With claimReward false nothing is
  // granted here and the callback still runs.
  void Claim() {
    if (grant && shown) GrantReward(*shown);
    shown = nullptr;
    if (callback) callback();
  }
  const RewardsData* shown = nullptr;
  std::function<void()> callback;
  bool grant = false;
};

// Holds the question unanswered so that a test decides when and how to reply by calling `answer`
// itself. Nothing here clears the answer, so a test that asks more than once resets it before each
// press.
class FakeConfirmation : public ui::ConfirmationScreenBase {
 public:
  bool IsEnabled() const override { return static_cast<bool>(answer); }
  // Keeps the callback, the two text ids and the description's substring, which are what the tests
  // compare. The remaining arguments are dropped.
  void Enable(std::function<void(bool)> optionChosen, localisation::LocIDs newHeader,
              const std::string&, localisation::LocIDs newDescription,
              const std::string& descriptionSubString, const ui::SpriteRef*, bool,
              std::optional<Color>, std::optional<Color>) override {
    answer = std::move(optionChosen);
    header = newHeader;
    description = newDescription;
    text = descriptionSubString;
  }
  std::function<void(bool)> answer;
  localisation::LocIDs header = localisation::LocIDs::None;
  localisation::LocIDs description = localisation::LocIDs::None;
  std::string text;
};

// Stands in for the countdown service, with end times held in memory and measured against the test
// clock. It is a component as well as the interface, which lets one object fill both arguments of
// the service registration.
class FakeCountdowns : public Component, public IPackCountdowns {
 public:
  // An id that was never started gives nullopt. A countdown that has run out still gives a value,
  // zero or negative, so callers have to tell "never started" and "over" apart from "still
  // running" by both checks.
  std::optional<std::chrono::microseconds> GetTimeRemaining(const std::string& id) const override {
    const auto it = ends.find(id);
    if (it == ends.end()) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::microseconds>(it->second - Time::UtcNow());
  }
  // Starts four hours from the current test time, also when a countdown with this id is already
  // running, because the old end is overwritten. The counter lets a test see how often the card
  // asked for a start.
  void StartCountdown(const std::string& id, bool refresh) override {
    (void)refresh;
    ends[id] = Time::UtcNow() + std::chrono::hours(4);
    ++started;
  }
  std::map<std::string, UtcTime> ends;
  int started = 0;
};

class RewardsTest : public testsupport::GameTest {
 protected:
  // The clock is set to a fixed moment, 54 times 365 days after its epoch, so that countdown
  // lengths can be compared exactly. The pop-ups are put into the screen manager by hand, which is
  // where the pack and goal cards meet the fakes.
  RewardsTest() {
    Time::SetUtcNow(UtcTime(std::chrono::hours(24 * 365 * 54)));
    Object::Create("Currency")->AddComponent<CurrencyManager>();
    screens = Object::Create("Screens")->AddComponent<ui::ScreenManager>();
    rewards = Object::Create("Rewards")->AddComponent<FakeRewards>();
    screens->screenRewards = rewards;
    confirmation = Object::Create("Confirm")->AddComponent<FakeConfirmation>();
    screens->screenConfirmation = confirmation;
  }
  // The clock setting is static and would outlast this test, so the system clock is put back.
  ~RewardsTest() override { Time::UseSystemClock(); }

  // A pack card giving `reward`; its texts on child objects.
  CoinPack* MakePack(CountdownIds id, RewardsData reward, int cost = 0) {
    Object* card = Object::Create("Pack");
    // The card stays inactive while its texts, id, price and reward are filled in, so it does not
    // become active half set up. Keep the assignments between the two SetActive calls.
    card->SetActive(false);
    auto* pack = card->AddComponent<CoinPack>();
    pack->countdownText =
        Object::Create("Countdown", &card->GetTransform())->AddComponent<UiText>();
    pack->contentsText = Object::Create("Contents", &card->GetTransform())->AddComponent<UiText>();
    pack->packId = id;
    pack->cost = cost;
    // The data reference owns a copy of the reward, so no content file is needed and the caller's
    // value may go away. Its Get() pointer is what the tests expect to find in the pop-up.
    pack->reward = DataRef<RewardsData>::Own(std::make_shared<RewardsData>(reward));
    card->SetActive(true);
    return pack;
  }

  // Borrowed pointers to components that live on the objects made in the constructor.
  ui::ScreenManager* screens = nullptr;
  FakeRewards* rewards = nullptr;
  FakeConfirmation* confirmation = nullptr;
};

// Each kind has its own number (10, 20, 30), so reading the name from the wrong field would show
// up at once.
TEST_F(RewardsTest, ARewardsNameDescriptionAndIconAreThoseOfItsOwnKind) {
  RewardsData reward;
  reward.currencyRewardName = 10;
  reward.beanRewardName = 20;
  reward.superPowerRewardName = 30;
  reward.superPowerRewardDescription = 31;
  const std::pair<RewardType, int> cases[] = {
      {RewardType::Currency, 10}, {RewardType::Bean, 20}, {RewardType::SuperPower, 30}};
  for (const auto& [type, name] : cases) {
    reward.rewardType = type;
    EXPECT_EQ(reward.RewardName(), name) << EnumName(type);
    EXPECT_NE(reward.RewardIcon(), nullptr) << EnumName(type);
  }
  // The loop ends on SuperPower, so the description asked for here is the power's, 31.
  EXPECT_EQ(reward.RewardDescription(), 31);
  // The value 7 is none of the kinds tested above. An unknown kind has to fall through to name 0
  // and a null icon.
  reward.rewardType = static_cast<RewardType>(7);
  EXPECT_EQ(reward.RewardName(), 0);
  EXPECT_EQ(reward.RewardIcon(), nullptr);
}

// A valid reward returns true and changes the stored amounts, while an invalid one returns false,
// logs one error and pays nothing.
TEST_F(RewardsTest, GrantingPaysCurrencyAndSuperPowersAndRefusesRewardsThatNameNothing) {
  EXPECT_TRUE(GrantReward(RewardsData::Currency(GameCurrencyTypes::Hard, 150)));
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard), 150);
  RewardsData power;
  power.rewardType = RewardType::SuperPower;
  power.superPower = course::SuperPowerType::Teleport;
  power.amount = 2;
  EXPECT_TRUE(GrantReward(power));
  EXPECT_EQ(core::GameConsts::Prefs::GetSuperPowerOwnedCount(course::SuperPowerType::Teleport), 2);

  // The capture starts after the two good grants, so the three errors counted below belong to the
  // three refused rewards, one each.
  LogCapture log;
  // Copied from the valid power with its amount of 2 left in place, so the missing power is the
  // one thing that makes it fail.
  RewardsData noPower = power;
  noPower.superPower = course::SuperPowerType::NONE;
  RewardsData noBean;
  noBean.rewardType = RewardType::Bean;
  // Count is used as a currency that does not exist. The amount of 5 is valid, so the refusal
  // comes from the type.
  RewardsData noCurrency = RewardsData::Currency(GameCurrencyTypes::Count, 5);
  for (const RewardsData* bad : {&noPower, &noBean, &noCurrency}) EXPECT_FALSE(GrantReward(*bad));
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard), 150) << "nothing more paid";
}

// The element is given a title and no other part. Its setters report through their return value
// whether the part they write to exists, so a card may leave parts out.
TEST_F(RewardsTest, ADrawerShowsTheGoalsCurrencyAndAnElementWithoutAPartRefusesIt) {
  Object* holder = Object::Create("Reward");
  auto* element = holder->AddComponent<RewardElementData>();
  element->rewardTitle = Object::Create("Title", &holder->GetTransform())->AddComponent<UiText>();
  auto* drawer = holder->AddComponent<RewardDrawer>();
  drawer->entry = element;
  GoalData goal = testsupport::GoalDef(GoalTypes::WinRace, 1);
  // The goal's currency and amount are set here so the expected title, "150", does not depend on
  // the fixture's defaults.
  goal.currencyType = GameCurrencyTypes::Hard;
  goal.currencyAmount = 150;
  drawer->SetReward(&goal);
  EXPECT_EQ(element->rewardTitle->Text(), "150");
  EXPECT_EQ(drawer->ActiveRewards().size(), 1u);

  // These three calls reach for parts that were not assigned. They must return false and not
  // follow a null pointer.
  EXPECT_FALSE(element->SetProgressBarValue(0.5f)) << "no progress bar";
  EXPECT_FALSE(element->SetShardsObtainedNum(3));
  EXPECT_FALSE(element->ActivateUnlockObject());
  EXPECT_TRUE(element->SetTitleTextDirectly("Gems"));
  EXPECT_EQ(element->rewardTitle->Text(), "Gems");
  // Clearing the title still counts as success because the title part exists.
  EXPECT_TRUE(element->SetTitleText(0));
  EXPECT_EQ(element->rewardTitle->Text(), "") << "line 0 clears the text";
}

// Follows one free pack through its whole cycle: never claimed, claimed, refused while the
// countdown runs, and open again when it ends.
TEST_F(RewardsTest, AFreePackOpensWhenItsCountdownIsOverAndClaimingStartsItAgain) {
  auto* countdowns = Object::Create("Countdowns")->AddComponent<FakeCountdowns>();
  // The card reaches the countdowns through this service slot, so the fake is registered before
  // the card is made. The same object is passed for both arguments.
  core::ServiceSlot<IPackCountdowns>::Register(*countdowns, *countdowns);
  CoinPack* pack =
      MakePack(CountdownIds::FreeCoinPack, RewardsData::Currency(GameCurrencyTypes::Soft, 100));
  // The countdown text is written during the card's update, so one frame has to pass before it is
  // read.
  Frames(1);
  EXPECT_EQ(pack->countdownText->Text(),
            localisation::LocManager::Get(localisation::LocIDs::Race_EOR_Claim))
      << "never claimed: the claim text";
  pack->ButtonEvent_PurchasePack();
  ASSERT_EQ(rewards->shown, pack->reward.Get()) << "opens at once";
  EXPECT_EQ(countdowns->started, 0) << "the countdown starts on the claim, not the press";
  // Claiming grants 100 soft currency and then runs the card's callback, which starts the
  // countdown and takes the counter from 0 to 1.
  rewards->Claim();
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Soft), 100);
  EXPECT_EQ(countdowns->started, 1);
  ASSERT_TRUE(pack->TimeRemaining());
  // The cast to hours cuts off fractions, so even a microsecond gone since the claim would read as
  // 3. It reads 4 because the test clock has not moved.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(*pack->TimeRemaining()).count(), 4);

  LogCapture log;
  pack->ButtonEvent_PurchasePack();
  EXPECT_EQ(log.Messages(LogLevel::Info), std::vector<std::string>{"CANT OPEN"});
  EXPECT_EQ(rewards->shown, nullptr);
  // The clock lands exactly on the end, leaving zero time, and zero already counts as over.
  Time::AdvanceUtc(std::chrono::hours(4));
  pack->ButtonEvent_PurchasePack();
  EXPECT_EQ(rewards->shown, pack->reward.Get()) << "open again once the time is up";
  // The slot is static, so the fake is taken out before its object goes away with the test.
  core::ServiceSlot<IPackCountdowns>::Unregister(*countdowns);
}

// The order for a priced pack is press, confirmation, price check, reward pop-up, claim. The price
// check comes after the answer, so a player who is short is still asked first.
TEST_F(RewardsTest, APricedPackIsBoughtAfterAConfirmationAndOnlyWhenAffordable) {
  RewardsData coins = RewardsData::Currency(GameCurrencyTypes::Soft, 100);
  // The name is a text id that the card looks up for its reward text. Without it there would be no
  // word between the amount and the sprite.
  coins.currencyRewardName = localisation::LocIDs::Goal_CollectSoft;
  CoinPack* pack = MakePack(CountdownIds::None, coins, 20);
  // The price is shown with sprite 1 for hard currency and the reward with sprite 0 for soft. The
  // price has a space before its sprite and the reward text has none.
  EXPECT_EQ(pack->PriceText(), "20 <sprite=1>");
  EXPECT_EQ(pack->RewardText(),
            "100 " + localisation::LocManager::Get(localisation::LocIDs::Goal_CollectSoft) +
                "<sprite=0>");

  struct Case {
    const char* what;
    int hard;
    bool confirmed;
    int hardAfter, softAfter;
    bool rewardShown;
  };
  // The price is 20, so 19 is the largest balance that must be refused. A purchase from 50 leaves
  // 30 hard and brings 100 soft.
  const Case cases[] = {{"declined", 50, false, 50, 0, false},
                        {"too poor", 19, true, 19, 0, false},
                        {"bought", 50, true, 30, 100, true}};
  for (const Case& c : cases) {
    // Both balances are set afresh for each row, so no row depends on what an earlier one spent or
    // earned.
    CurrencyManager::SetCurrency(GameCurrencyTypes::Hard, c.hard, false);
    CurrencyManager::SetCurrency(GameCurrencyTypes::Soft, 0, false);
    // Without this reset the answer left from the row before would satisfy the check below, even
    // if this press asked nothing.
    confirmation->answer = nullptr;
    pack->ButtonEvent_PurchasePack();
    ASSERT_TRUE(confirmation->answer) << c.what << ": asks first";
    EXPECT_EQ(confirmation->header, localisation::LocIDs::Purchase_Coins_Header);
    EXPECT_EQ(confirmation->description, localisation::LocIDs::Empty);
    EXPECT_EQ(confirmation->text, localisation::LocManager::GetWithSubstrings(
                                      localisation::LocIDs::Purchase_Confirmation,
                                      {pack->PriceText(), pack->RewardText()}));
    // The answer runs the purchase directly, so its result can be checked on the next line without
    // a frame in between.
    confirmation->answer(c.confirmed);
    EXPECT_EQ(rewards->shown != nullptr, c.rewardShown) << c.what;
    // The soft currency arrives with the claim, so the pop-up is claimed before the balances are
    // compared.
    if (rewards->shown) rewards->Claim();
    EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard), c.hardAfter) << c.what;
    EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Soft), c.softAfter) << c.what;
  }
}

// Step one pays the goal's own currency and opens the pop-up, and step two, after the claim there,
// closes the goal and frees its slot for the next one.
TEST_F(RewardsTest, TheGoalCardClaimsACompleteGoalInTwoStepsAndShowsTheNextGoal) {
  auto* goals = Object::Create("Goals")->AddComponent<GoalManager>();
  auto first = testsupport::GoalDef(GoalTypes::AvoidLaser, 2);
  // The reward is attached before the goal is handed to PlayGoals, which gets a copy of the
  // definition. The copy shares the reward data, so the pointer can be compared with the one in
  // the pop-up later.
  first.reward = DataRef<RewardsData>::Own(
      std::make_shared<RewardsData>(RewardsData::Currency(GameCurrencyTypes::Hard, 30)));
  // With one main slot the WinRace goal has to wait until the first goal is fully claimed.
  // `started` holds the ids of the goals now running.
  const auto started = testsupport::PlayGoals(
      *goals, {.mainGoals = {first, testsupport::GoalDef(GoalTypes::WinRace, 1)}, .mainSlots = 1});

  Object* cardObject = Object::Create("Card");
  // Inactive while its parts are assigned, as with the pack card, because the card fills them when
  // it comes to life.
  cardObject->SetActive(false);
  auto* card = cardObject->AddComponent<GoalEntry>();
  card->followSlot = 0;
  card->sliderDuration = 0.5f;
  Object* bar = Object::Create("Bar", &cardObject->GetTransform());
  card->slider = bar->AddComponent<RectTransform>();
  card->progressCount =
      Object::Create("Count", &cardObject->GetTransform())->AddComponent<UiText>();
  card->claimAmountText =
      Object::Create("Claim", &cardObject->GetTransform())->AddComponent<UiText>();
  card->claimIcon = Object::Create("Icon", &cardObject->GetTransform())->AddComponent<UiImage>();
  cardObject->SetActive(true);
  Frames(1);
  EXPECT_EQ(card->Goal(), started[0]);
  EXPECT_EQ(card->State(), GoalEntry::States::InProgress);
  EXPECT_EQ(card->progressCount->Text(), "0/2");

  goals->ProgressGoal(GoalTypes::AvoidLaser, 1, false);
  // Setting the same state again makes the card read the new progress and send the bar towards it.
  // One of two done gives a target of 0.5.
  card->SetState(GoalEntry::States::InProgress);
  // At 60 frames a second, 45 frames are 0.75 seconds, which is longer than the bar's 0.5 seconds
  // and leaves room for rounding.
  Frames(45);
  EXPECT_NEAR(card->SliderValue(), 0.5f, 1e-4) << "the bar filled to half over its duration";
  goals->ProgressGoal(GoalTypes::AvoidLaser, 1, false);
  card->SetState(GoalEntry::States::InProgress);
  // The goal is complete at 2 of 2, yet the claim is held back until the bar has visibly reached
  // the end.
  EXPECT_EQ(card->State(), GoalEntry::States::InProgress) << "the bar has not caught up yet";
  Frames(45);
  EXPECT_EQ(card->State(), GoalEntry::States::CoinClaim);
  EXPECT_TRUE(card->IsClaimable());
  EXPECT_EQ(card->claimAmountText->Text(), "100");

  // Selecting a claimable card pays the 100 soft currency at once. The 30 hard currency from the
  // reward waits for the pop-up's claim.
  card->Select();
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Soft), 100) << "the goal's currency";
  EXPECT_EQ(rewards->shown, first.reward.Get()) << "and its reward in the pop-up";
  rewards->Claim();
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard), 30);
  // The second claim is made from the card's update and not inside the callback, so frames have to
  // run before the goal counts as closed.
  Frames(2);
  EXPECT_EQ(goals->GetGoalInstance(started[0])->claimedLevel, ClaimedLevel::Chest)
      << "the next frame made the second claim";
  EXPECT_EQ(core::PrefsValueHandler::GetInt("CompletedMainGoals", 0), 1);
  // Stops the test here if the card has no goal, since the next line follows the pointer.
  ASSERT_NE(goals->GetGoalInstance(card->Goal()), nullptr);
  EXPECT_EQ(goals->GetGoalInstance(card->Goal())->goalId, "WinRace_Lifetime_0")
      << "the card shows the slot's next goal";
  EXPECT_EQ(card->State(), GoalEntry::States::InProgress);
}

}  // namespace
