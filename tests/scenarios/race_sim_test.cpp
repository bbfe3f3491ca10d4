// The headless program playing a race: the player's bean held, left alone, or driven by
// a script of presses and releases.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

class RaceSimScenario : public ::testing::Test {
 protected:
  // Runs `sim --race N --json` with more arguments; returns the summary's player entry.
  nlohmann::json RunRace(const std::string& args, int race = 0) {
    auto run = RunSkedaddle("sim --race " + std::to_string(race) + " --json --data-dir " + Quote(data.Path().string()) +
                            " " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(LastLine(run.out));
    EXPECT_EQ(summary["scene"], "Race 1.0" + std::to_string(race));
    EXPECT_EQ(summary["errors"], 0) << run.err;
    EXPECT_EQ(summary["saved"], true);
    const auto& racers = summary.at("racers");
    EXPECT_EQ(racers.size(), 1u) << run.out;
    if (racers.empty()) return nlohmann::json::object();
    EXPECT_EQ(racers[0]["name"], "Player");
    EXPECT_EQ(racers[0]["isPlayer"], true);
    last = run;
    return racers[0];
  }
  // A script file of the given lines.
  std::string Script(const std::string& name, const std::string& text) {
    scripts.Write(name, text);
    return Quote((scripts / name).string());
  }

  TempDir data;
  TempDir scripts;
  testsupport::RunResult last;
};

TEST_F(RaceSimScenario, HoldingRunsThePlayerOverTheLineAndTheRunEndsThere) {
  const auto player = RunRace("--hold");
  EXPECT_EQ(player["finished"], true);
  EXPECT_EQ(player["place"], 1);
  EXPECT_GT(player["finishTime"].get<double>(), 5.0) << "a course of about 120 units at 9 per second";
  EXPECT_GT(player["distance"].get<double>(), 100.0);
  // Held through the first race's laser walls the bean is caught now and then; every
  // death ends in a respawn at a checkpoint and the run goes on to the line.
  EXPECT_EQ(player["deaths"], player["respawns"]);
  EXPECT_NE(last.out.find("racer Player: player, finished, place 1"), std::string::npos) << last.out;
  const auto summary = nlohmann::json::parse(LastLine(last.out));
  EXPECT_LT(summary["frames"].get<int>(), 7200) << "stopped at the finish, not at the time limit";
}

TEST_F(RaceSimScenario, LeftAloneThePlayerNeverMoves) {
  const auto player = RunRace("--idle --seconds 12");
  EXPECT_EQ(player["finished"], false);
  EXPECT_EQ(player["place"], 1) << "not over the line, the only racer is placed by distance";
  EXPECT_TRUE(player["finishTime"].is_null());
  EXPECT_EQ(player["distance"].get<double>(), 0.0);
  EXPECT_NE(last.out.find("racer Player: player, not finished"), std::string::npos) << last.out;
}

TEST_F(RaceSimScenario, AReleaseStopsTheBeanAndAnotherPressRunsItAgain) {
  const std::string pressThenRelease = Script("release.txt", "# run three seconds, then let go\n0 down\n3 up\n");
  const auto early = RunRace("--seconds 20 --script " + pressThenRelease);
  const auto late = RunRace("--seconds 40 --script " + pressThenRelease);
  const double stoppedAt = early["distance"].get<double>();
  EXPECT_GT(stoppedAt, 20.0);
  EXPECT_LT(stoppedAt, 30.0);
  EXPECT_EQ(early["finished"], false);
  EXPECT_DOUBLE_EQ(late["distance"].get<double>(), stoppedAt) << "no movement while released";

  const auto again = RunRace("--seconds 40 --script " + Script("again.txt", "0 down\n3 up\n6 down\n8 up\n"));
  EXPECT_GT(again["distance"].get<double>(), stoppedAt + 10.0);
  EXPECT_EQ(again["finished"], false);

  const auto toTheEnd = RunRace("--script " + Script("finish.txt", "0 down\n3 up\n6 down\n"));
  EXPECT_EQ(toTheEnd["finished"], true);
  EXPECT_GT(toTheEnd["finishTime"].get<double>(), 6.0) << "three seconds spent standing";
}

TEST_F(RaceSimScenario, ObstaclesKillABeanThatRunsBlindAndSpareOneThatWaitsItsTurn) {
  // The second race's shock walls and bees catch a bean held down from the start; each
  // death ends in a respawn at the last checkpoint and the bean still finishes.
  const auto blind = RunRace("--hold", 1);
  EXPECT_EQ(blind["finished"], true);
  EXPECT_GE(blind["deaths"].get<int>(), 1);
  EXPECT_EQ(blind["respawns"], blind["deaths"]);

  // In the first race, letting go before the laser walls for a second and a half lets
  // them switch off: the bean passes them without dying.
  const auto held = RunRace("--hold");
  EXPECT_GE(held["deaths"].get<int>(), 1) << "held down, the lasers catch it";
  const auto waited = RunRace("--script " + Script("wait.txt", "0 down\n4 up\n5.5 down\n"));
  EXPECT_EQ(waited["finished"], true);
  EXPECT_EQ(waited["deaths"], 0);
  EXPECT_EQ(waited["respawns"], 0);
}

TEST_F(RaceSimScenario, ASeriesOfRunsReportsMeansAndDeathsByObstacle) {
  auto run = RunSkedaddle("sim --race 1 --hold --runs 3 --seed 4 --json --data-dir " + Quote(data.Path().string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("run 3 (seed 6):"), std::string::npos) << run.out;
  const auto series = nlohmann::json::parse(LastLine(run.out));
  EXPECT_EQ(series["scene"], "Race 1.01");
  EXPECT_EQ(series["runs"], 3);
  EXPECT_EQ(series["seed"], 4);
  ASSERT_EQ(series["racers"].size(), 1u);
  const auto& player = series["racers"][0];
  EXPECT_EQ(player["isPlayer"], true);
  EXPECT_DOUBLE_EQ(series["winRate"].get<double>(), 1.0) << "alone, it wins every time it finishes";
  EXPECT_DOUBLE_EQ(player["finishRate"].get<double>(), 1.0);
  EXPECT_GE(player["meanDeaths"].get<double>(), 1.0);
  double perRace = 0.0;
  for (const auto& [kind, mean] : series["deathsByObstacle"].items()) perRace += mean.get<double>();
  EXPECT_DOUBLE_EQ(perRace, player["meanDeaths"].get<double>()) << "every death has its obstacle";
}

TEST(RaceSimOptions, BadInputIsRefused) {
  TempDir scripts;
  scripts.Write("bad.txt", "0 down\nsoon up\n");
  const std::string bad = (scripts / "bad.txt").string();
  auto run = RunSkedaddle("sim --race 0 --script " + Quote(bad));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(bad + ": line 2"), std::string::npos) << run.err;

  run = RunSkedaddle("sim --race 0 --script " + Quote((scripts / "missing.txt").string()));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("missing.txt"), std::string::npos) << run.err;

  for (const char* both : {"--idle --hold", "--hold --script x", "--idle --script x", "--hold"}) {
    run = RunSkedaddle(std::string("sim ") + (std::string(both) == "--hold" ? "" : "--race 0 ") + both);
    EXPECT_NE(run.exitCode, 0) << both << " was accepted";
  }
}

}  // namespace
