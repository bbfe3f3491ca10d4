// Progression as a player meets it through `sim --flow`, from a fresh save: seven rounds
// grow the coins by the wins and the gems, goals move and are claimed on the race tab by
// pressing their claim, the bean reached at its race is unlocked after the bean tutorial,
// the eighth start meets the energy rule (a refill bought with the coins), and a boot one
// energy interval after the last start finds exactly one point more.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utc_text.h"
#include "support/flow_run.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

nlohmann::json Content(const std::string& file) {
  std::ifstream in(std::string(SKEDADDLE_TEST_CONTENT_DIR) + "/" + file);
  return nlohmann::json::parse(in);
}

// The shipped energy refill interval, in whole minutes.
int EnergyIntervalMinutes() {
  const auto manager = Content("templates/managers/CountdownManager.json");
  for (const auto& timer : manager["components"][0]["fields"]["selfManagedTimers"])
    if (timer["id"] == "Energy") return timer["duration"].get<int>();
  return 0;
}

// The shipped bean reached first after the race the bean tutorial waits for (unlock
// level 3: the third race).
std::string BeanOfTheThirdRace() {
  for (const char* bean : {"Botch", "Clod", "Dunce", "Mishap", "Numpty", "Stumble"}) {
    const auto data = Content(std::string("data/beans/") + bean + ".json");
    if (data["unlockLevel"] == 3) return bean;
  }
  return "";
}

class ProgressionFlow : public ::testing::Test {
 protected:
  nlohmann::json Flow(const std::string& args) {
    return testsupport::RunFlowJson("--autopilot " + args, data, out);
  }
  nlohmann::json Saved() const { return nlohmann::json::parse(data.Read("prefs.json")); }
  static int Sum(const nlohmann::json& rounds, const char* member) {
    int total = 0;
    for (const auto& r : rounds) total += r.at(member).get<int>();
    return total;
  }

  TempDir data;
  std::string out;
};

TEST_F(ProgressionFlow, SevenRoundsPayWinsAndGemsClaimGoalsUnlockTheBeanAndTheEighthStartRefills) {
  const auto seven = Flow("--races 7 --utc 2024-05-01T15:00:00Z");
  ASSERT_EQ(seven.at("rounds").size(), 7u) << out;
  EXPECT_EQ(seven.at("errors"), 0) << out;
  const auto& rounds = seven.at("rounds");
  const auto& held = seven.at("currencies");
  const auto saved = Saved().at("ints");

  // Coins: every win's 30 and every gem collected, and the Hard rewards of claimed goals.
  int wins = 0;
  for (const auto& r : rounds) wins += r.at("won").get<bool>() ? 1 : 0;
  EXPECT_EQ(Sum(rounds, "reward"), 30 * wins);
  const int collected = Sum(rounds, "collected");
  EXPECT_GT(collected, 0) << "the autopilot runs through gem rows";
  EXPECT_EQ(collected % 10, 0) << "a gem is 10 coins";
  const int fromGoals = held.at("Hard").get<int>() - 30 * wins - collected;
  EXPECT_GE(fromGoals, 0) << "nothing was spent: the flow buys nothing";
  EXPECT_EQ(saved.at("PlayerCurrency_Hard"), held.at("Hard"));

  // Goals: the first main goal of the list was completed and claimed by its card's button
  // on the race tab (Soft is paid by goal claims alone), and the slot moved on.
  const std::string firstMain =
      Content("data/goals/GoalSettings.json")["rotations"][0]["mainGoals"][0];
  const int claimedMain = saved.value("CompletedMainGoals", 0);
  EXPECT_GE(claimedMain, 1) << out;
  EXPECT_GE(held.at("Soft").get<int>(), 100 * claimedMain) << "each main goal pays 100 or more";
  EXPECT_LE(fromGoals, 60 * claimedMain) << "at most the large goal reward per claim";
  bool mainSlotShown = false;
  for (const auto& goal : seven.at("goals")) {
    if (goal.at("slot") != "Main 0") continue;
    mainSlotShown = true;
    EXPECT_NE(goal.at("id"), firstMain) << "the main slot took its next goals";
  }
  EXPECT_TRUE(mainSlotShown);

  // The bean of the third race: given by the bean tutorial, which was followed.
  const std::string bean = BeanOfTheThirdRace();
  ASSERT_FALSE(bean.empty());
  const auto& beans = seven.at("beans");
  EXPECT_NE(std::find(beans.at("unlocked").begin(), beans.at("unlocked").end(), bean),
            beans.at("unlocked").end())
      << beans;
  EXPECT_NE(std::find(beans.at("owned").begin(), beans.at("owned").end(), bean),
            beans.at("owned").end())
      << beans;
  EXPECT_EQ(saved.at("HasCompletedBeanFTUE"), 1);

  // Energy: 15 on a fresh save, two a start; one left cannot pay the eighth start, so the
  // refill is bought with 800 of the coins and the start then pays its two.
  EXPECT_EQ(held.at("Energy"), 15 - 7 * 2);
  ASSERT_GE(held.at("Hard").get<int>(), 800) << "enough for the refill";
  const auto eighth = Flow("--races 1 --utc 2024-05-01T15:06:00Z");
  ASSERT_EQ(eighth.at("rounds").size(), 1u) << out;
  EXPECT_EQ(eighth.at("currencies").at("Energy"), 15 - 2) << "refilled, then paid";
  const auto& r8 = eighth.at("rounds")[0];
  // A main goal finished in the seventh round is claimed on the race tab before the
  // eighth start: its Hard reward (at most 60) comes on top.
  const int claimedInEighth = Saved().at("ints").value("CompletedMainGoals", 0) - claimedMain;
  EXPECT_GE(claimedInEighth, 0);
  const int goalCoins = eighth.at("currencies").at("Hard").get<int>() -
                        (held.at("Hard").get<int>() - 800 + r8.at("reward").get<int>() +
                         r8.at("collected").get<int>());
  EXPECT_GE(goalCoins, 0) << "the refill's 800 coins, and nothing else spent";
  EXPECT_LE(goalCoins, 60 * claimedInEighth) << "only goal claims pay besides the race";
}

TEST_F(ProgressionFlow, ABootOneEnergyIntervalAfterTheLastStartFindsExactlyOnePointMore) {
  const int interval = EnergyIntervalMinutes();
  ASSERT_GT(interval, 0);
  const auto two = Flow("--races 2 --utc 2024-05-01T15:00:00Z");
  ASSERT_EQ(two.at("rounds").size(), 2u) << out;
  EXPECT_EQ(two.at("currencies").at("Energy"), 11);
  // The refill countdown started when the energy first dropped from full.
  const auto countdowns =
      nlohmann::json::parse(Saved().at("strings").at("CountdownSaveData").get<std::string>());
  const auto started = core::ParseUtc(countdowns.at("Energy").at("startTime").get<std::string>());
  ASSERT_TRUE(started);
  const auto at = [&](int seconds) {
    return core::FormatUtc(*started + std::chrono::minutes(interval) +
                           std::chrono::seconds(seconds));
  };
  EXPECT_EQ(Flow("--races 0 --utc " + at(-30)).at("currencies").at("Energy"), 11)
      << "half a minute short of " << interval << " minutes";
  const auto later = Flow("--races 0 --utc " + at(30));
  EXPECT_TRUE(later.at("rounds").empty());
  EXPECT_TRUE(later.at("stopped").is_null());
  EXPECT_EQ(later.at("currencies").at("Energy"), 12) << interval << " minutes on: one point";
}

}  // namespace
