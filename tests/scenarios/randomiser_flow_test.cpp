// The race randomiser through `sim --flow`: on a save that has reached race index 12 a tap
// opens the randomiser from the race tab, its play is the default button, the dials pick a
// reached race, that race is played, and the player's own race index stays where it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/flow_run.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

class RandomiserFlowScenario : public ::testing::Test {
 protected:
  nlohmann::json Flow(const std::string& args) {
    return testsupport::RunFlowJson("--autopilot " + args, data, out);
  }
  // A save on race index `raceIndex` with `plays` randomiser plays, and the menu taps.
  void Save(int raceIndex, int plays) {
    data.Write("prefs.json",
               nlohmann::json{
                   {"ints", {{"RaceId", raceIndex}, {"PlayerCurrency_RandomLevelEnergy", plays}}}}
                   .dump());
    data.Write("menu.txt", "0.5 tap ScreenRaceSelect/RandomiserButton\n");
  }
  std::string MenuScript() const { return "--menu-script " + Quote((data / "menu.txt").string()); }

  TempDir data;
  std::string out;
};

TEST_F(RandomiserFlowScenario, ASpinFromRaceTwelvePlaysAReachedRaceAndKeepsTheRaceIndex) {
  Save(12, 3);
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    const auto summary = Flow(MenuScript() + " --seed " + std::to_string(seed));
    ASSERT_TRUE(summary.contains("randomiser")) << out;
    const int picked = summary.at("randomiser").at("picked").get<int>();
    EXPECT_GE(picked, 0);
    EXPECT_LT(picked, 12) << "only races already reached";
    ASSERT_EQ(summary.at("rounds").size(), 1u) << out;
    EXPECT_EQ(summary.at("rounds")[0].at("raceIndex"), picked) << "the picked race is played";
    // Twelve races ship, so a reached race index is its own scene.
    char scene[16];
    std::snprintf(scene, sizeof scene, "Race 1.%02d", picked);
    EXPECT_EQ(summary.at("rounds")[0].at("scene"), scene);
    EXPECT_EQ(summary.at("currencies").at("RandomLevelEnergy"), seed == 1u ? 2 : 1)
        << "each spin spends one play";
    EXPECT_EQ(summary.at("currencies").at("Energy"), 15) << "a replay costs no race energy";
    EXPECT_EQ(summary.at("raceIndex"), 12) << "the player's own race is still the next";
    EXPECT_EQ(summary.at("errors"), 0) << out;
    bool opened = false;
    for (const auto& change : summary.at("screens"))
      opened = opened || (change.at("screen") == "ScreenRaceRandomiser" && change.at("enabled"));
    EXPECT_TRUE(opened);
  }
}

TEST_F(RandomiserFlowScenario, WithoutPlaysTheRandomiserWaitsForAnAdvertAndNothingIsSpent) {
  Save(12, 0);
  const auto summary = Flow(MenuScript() + " --seconds 12");
  EXPECT_FALSE(summary.contains("randomiser")) << "no spin without a play";
  EXPECT_TRUE(summary.at("rounds").empty());
  EXPECT_EQ(summary.at("currencies").at("RandomLevelEnergy"), 0);
  EXPECT_EQ(summary.at("currencies").at("Energy"), 15) << "the race tab's start was not pressed";
}

}  // namespace
