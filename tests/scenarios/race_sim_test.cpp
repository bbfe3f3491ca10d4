// The headless program playing a race against the seven bots: the player's bean held,
// left alone, driven by a script of presses and releases, or by the autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
  // Runs `sim --race N --json` with more arguments; returns the summary's player entry
  // (the full list stays in `racers`).
  nlohmann::json RunRace(const std::string& args, int race = 0) {
    auto run = RunSkedaddle("sim --race " + std::to_string(race) + " --json --data-dir " +
                            Quote(data.Path().string()) + " " + args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto summary = nlohmann::json::parse(LastLine(run.out));
    EXPECT_EQ(summary["scene"], "Race 1.0" + std::to_string(race));
    EXPECT_EQ(summary["errors"], 0) << run.err;
    EXPECT_EQ(summary["saved"], true);
    racers = summary.at("racers");
    EXPECT_EQ(racers.size(), 8u) << "the player and seven bots\n" << run.out;
    last = run;
    nlohmann::json player = nlohmann::json::object();
    int players = 0;
    for (const auto& r : racers)
      if (r["isPlayer"] == true) {
        player = r;
        ++players;
      }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(player.value("name", ""), "Player");
    return player;
  }
  // A script file of the given lines.
  std::string Script(const std::string& name, const std::string& text) {
    scripts.Write(name, text);
    return Quote((scripts / name).string());
  }

  TempDir data;
  TempDir scripts;
  testsupport::RunResult last;
  nlohmann::json racers;
};

TEST_F(RaceSimScenario, HeldDownThePlayerRunsToTheSwingBarAndWaitsAtItsEdge) {
  const auto player = RunRace("--hold --seconds 30");
  EXPECT_EQ(player["finished"], false) << "a held press never jumps";
  EXPECT_TRUE(player["finishTime"].is_null());
  EXPECT_GT(player["distance"].get<double>(), 60.0) << "past the laser walls";
  // Held through the first race's laser walls the bean is caught now and then; every
  // death ends in a respawn at a checkpoint and the run goes on.
  EXPECT_EQ(player["deaths"], player["respawns"]);
  const double edge = player["distance"].get<double>();
  const auto later = RunRace("--hold --seconds 40");
  EXPECT_DOUBLE_EQ(later["distance"].get<double>(), edge) << "still standing at the edge";
  EXPECT_NE(last.out.find("racer Player: player, not finished"), std::string::npos) << last.out;
  // Places are 1 … 8, each once: those over the line by time, the rest by distance.
  std::vector<int> places;
  for (const auto& r : racers) places.push_back(r["place"].get<int>());
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(RaceSimScenario, LeftAloneThePlayerNeverMoves) {
  const auto player = RunRace("--idle --seconds 12");
  EXPECT_EQ(player["finished"], false);
  EXPECT_EQ(player["place"], 8) << "not over the line and never moved: last by distance";
  EXPECT_TRUE(player["finishTime"].is_null());
  EXPECT_EQ(player["distance"].get<double>(), 0.0);
  EXPECT_NE(last.out.find("racer Player: player, not finished"), std::string::npos) << last.out;
}

TEST_F(RaceSimScenario, AReleaseStopsTheBeanAndAnotherPressRunsItAgain) {
  const std::string pressThenRelease =
      Script("release.txt", "# run three seconds, then let go\n0 down\n3 up\n");
  const auto early = RunRace("--seconds 20 --script " + pressThenRelease);
  const auto late = RunRace("--seconds 40 --script " + pressThenRelease);
  const double stoppedAt = early["distance"].get<double>();
  EXPECT_GT(stoppedAt, 20.0);
  EXPECT_LT(stoppedAt, 30.0);
  EXPECT_EQ(early["finished"], false);
  EXPECT_DOUBLE_EQ(late["distance"].get<double>(), stoppedAt) << "no movement while released";

  const auto again =
      RunRace("--seconds 40 --script " + Script("again.txt", "0 down\n3 up\n6 down\n8 up\n"));
  EXPECT_GT(again["distance"].get<double>(), stoppedAt + 10.0);
  EXPECT_EQ(again["finished"], false);

  // Held again from then on it runs up to the swing bar, and waits there for a fresh press.
  const auto toTheBar =
      RunRace("--seconds 40 --script " + Script("bar.txt", "0 down\n3 up\n6 down\n"));
  EXPECT_EQ(toTheBar["finished"], false);
  EXPECT_GT(toTheBar["distance"].get<double>(), again["distance"].get<double>());
}

TEST_F(RaceSimScenario, ObstaclesKillABeanThatRunsBlindAndSpareOneThatWaitsItsTurn) {
  // The third race's laser walls catch a bean held down from the start; each death ends
  // in a respawn at the last checkpoint and the bean runs on (to the swing bar's edge).
  const auto blind = RunRace("--hold --seconds 40", 2);
  EXPECT_GE(blind["deaths"].get<int>(), 1);
  EXPECT_EQ(blind["respawns"], blind["deaths"]);

  // In the first race, letting go before the laser walls for a second and a half lets
  // them switch off: the bean passes them without dying.
  const auto held = RunRace("--hold --seconds 40");
  EXPECT_GE(held["deaths"].get<int>(), 1) << "held down, the lasers catch it";
  const auto waited =
      RunRace("--seconds 40 --script " + Script("wait.txt", "0 down\n4 up\n5.5 down\n"));
  EXPECT_EQ(waited["deaths"], 0);
  EXPECT_EQ(waited["respawns"], 0);
  EXPECT_NEAR(waited["distance"].get<double>(), held["distance"].get<double>(), 0.3)
      << "it reached the swing bar's edge too";
}

TEST_F(RaceSimScenario, ASeriesOfRunsReportsMeansAndDeathsByObstacle) {
  auto run = RunSkedaddle("sim --race 0 --hold --seconds 40 --runs 3 --seed 4 --json --data-dir " +
                          Quote(data.Path().string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("run 3 (seed 6):"), std::string::npos) << run.out;
  const auto series = nlohmann::json::parse(LastLine(run.out));
  EXPECT_EQ(series["scene"], "Race 1.00");
  EXPECT_EQ(series["runs"], 3);
  EXPECT_EQ(series["seed"], 4);
  ASSERT_EQ(series["racers"].size(), 8u);
  const auto& player = series["racers"][0];
  EXPECT_EQ(player["isPlayer"], true);
  const double winRate = series["winRate"].get<double>();
  EXPECT_TRUE(winRate == 0.0 || winRate == 1.0 / 3 || winRate == 2.0 / 3 || winRate == 1.0)
      << winRate;
  EXPECT_DOUBLE_EQ(player["finishRate"].get<double>(), 0.0) << "held, it waits at the swing bar";
  EXPECT_GE(player["meanDeaths"].get<double>(), 1.0);
  double playerPerRace = 0.0;
  for (const auto& [kind, mean] : series["playerDeathsByObstacle"].items()) {
    EXPECT_LE(mean.get<double>(), series["deathsByObstacle"][kind].get<double>()) << kind;
    playerPerRace += mean.get<double>();
  }
  EXPECT_NEAR(playerPerRace, player["meanDeaths"].get<double>(), 1e-9)
      << "every death of the player has its obstacle";
  EXPECT_GT(series["playerDeathsByObstacle"].value("LaserWall", 0.0), 0.0) << series.dump();
  double allDeaths = 0.0;
  for (const auto& r : series["racers"]) allDeaths += r["meanDeaths"].get<double>();
  double perRace = 0.0;
  for (const auto& [kind, mean] : series["deathsByObstacle"].items()) perRace += mean.get<double>();
  EXPECT_NEAR(perRace, allDeaths, 1e-9) << "every death has its obstacle";
}

// A series of seeds, as a designer balancing a course runs it: the summary's JSON line.
nlohmann::json Series(const std::string& args, const TempDir& data) {
  auto run = RunSkedaddle("sim " + args + " --json --data-dir " + Quote(data.Path().string()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return nlohmann::json::parse(LastLine(run.out));
}

TEST_F(RaceSimScenario, TheAutopilotPlaysTheFirstRaceWellAgainstTheBotsEveryTime) {
  const auto series = Series("--race 0 --autopilot --runs 20 --seed 1", data);
  ASSERT_EQ(series["racers"].size(), 8u);
  const auto& player = series["racers"][0];
  ASSERT_EQ(player["isPlayer"], true);
  EXPECT_DOUBLE_EQ(player["finishRate"].get<double>(), 1.0);
  EXPECT_DOUBLE_EQ(player["meanDeaths"].get<double>(), 0.0) << "it waits for every kill zone";
  EXPECT_LE(player["meanPlace"].get<double>(), 2.0);
  EXPECT_GE(series["winRate"].get<double>(), 0.5);
  // Some bot beats it now and then: the race is a race.
  EXPECT_LT(series["winRate"].get<double>(), 1.0);
}

TEST_F(RaceSimScenario, LeftToThemselvesTheBotsAllFinishAndTheHarderRacesKillThem) {
  // With the player standing at the start no bot is held back for it: all of them reach
  // the line, some after deaths.
  for (int race : {1, 2}) {
    const auto series =
        Series("--race " + std::to_string(race) + " --idle --runs 5 --seed 3", data);
    double botDeaths = 0.0;
    for (const auto& r : series["racers"]) {
      if (r["isPlayer"] == true) continue;
      EXPECT_DOUBLE_EQ(r["finishRate"].get<double>(), 1.0) << race << ": " << r["name"];
      botDeaths += r["meanDeaths"].get<double>();
    }
    EXPECT_GT(botDeaths, 0.0) << race;
  }
}

// Runs of a series share one process, and whatever it remembers between runs (documents,
// templates, path measurements): each run must still end exactly as the same seed does
// when it is the only run of a fresh process playing on the same saves.
TEST_F(RaceSimScenario, EveryRunOfASeriesEndsAsTheSameSeedAloneInAFreshProgram) {
  struct Row {
    int race;
    const char* input;
    unsigned seed;
  };
  const Row rows[] = {{0, "--autopilot", 11}, {1, "--hold", 3}, {2, "--autopilot", 7}};
  constexpr int kRuns = 3;
  for (const Row& row : rows) {
    SCOPED_TRACE("race " + std::to_string(row.race) + " " + row.input);
    TempDir seriesData, aloneData;
    const std::string race = "--race " + std::to_string(row.race) + " " + row.input;
    const auto series =
        Series(race + " --runs " + std::to_string(kRuns) + " --seed " + std::to_string(row.seed),
               seriesData);
    ASSERT_EQ(series["perRun"].size(), static_cast<size_t>(kRuns));
    for (int run = 0; run < kRuns; ++run) {
      const unsigned seed = row.seed + static_cast<unsigned>(run);
      const auto alone = Series(race + " --seed " + std::to_string(seed), aloneData);
      const auto& inSeries = series["perRun"][static_cast<size_t>(run)];
      EXPECT_EQ(inSeries["seed"], seed);
      ASSERT_EQ(alone["racers"].size(), 8u);
      EXPECT_EQ(inSeries["racers"].dump(), alone["racers"].dump()) << "seed " << seed;
    }
  }
}

TEST_F(RaceSimScenario, GemsArePaidOnceAndRememberedByTheNextRunOnTheSameSaves) {
  // The gems' stored keys and the Hard currency as the saves hold them after a run.
  const auto stored = [&] {
    const auto prefs = nlohmann::json::parse(data.Read("prefs.json"));
    int gems = 0;
    for (const auto& [key, value] : prefs["ints"].items())
      if (key.rfind("GemInstance_Race 1.00_", 0) == 0 && value == 1) ++gems;
    return std::make_pair(gems, prefs["ints"].value("PlayerCurrency_Hard", 0));
  };
  RunRace("--autopilot");
  const auto [gems, hard] = stored();
  EXPECT_GE(gems, 3) << "the autopilot picks up the gem rows it runs through";
  EXPECT_EQ(hard, 10 * gems) << "10 Hard a gem";
  RunRace("--autopilot");
  const auto [gemsAgain, hardAgain] = stored();
  EXPECT_EQ(gemsAgain, gems);
  EXPECT_EQ(hardAgain, hard) << "collected before: shown faded, paid nothing";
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

  for (const char* both :
       {"--idle --hold", "--hold --script x", "--idle --script x", "--autopilot --hold",
        "--autopilot --idle", "--autopilot --script x", "--hold", "--autopilot"}) {
    const bool alone = std::string(both) == "--hold" || std::string(both) == "--autopilot";
    run = RunSkedaddle(std::string("sim ") + (alone ? "" : "--race 0 ") + both);
    EXPECT_NE(run.exitCode, 0) << both << " was accepted";
  }
}

}  // namespace
