// The whole game loop through `sim --flow`: from a fresh save through the menus, races,
// results and the next race, the default buttons pressed as a finger would; losing, pausing,
// restarting and quitting; the race index kept in the data folder between runs and across
// a killed process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/flow_run.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

class FlowSimScenario : public ::testing::Test {
 protected:
  // sim --flow with `args`, saves in `data`; the parsed summary (the last line).
  nlohmann::json Flow(const std::string& args, const TempDir& saves, int expectedExit = 0) {
    return testsupport::RunFlowJson(args, saves, out, expectedExit);
  }
  // sim --flow with an input script for the race.
  nlohmann::json FlowWithScript(const std::string& script, const TempDir& saves) {
    scripts.Write("race.txt", script);
    return Flow("--script " + Quote((scripts / "race.txt").string()), saves);
  }
  static nlohmann::json Saved(const TempDir& saves) {
    return nlohmann::json::parse(saves.Read("prefs.json")).at("ints");
  }
  // The game-time moments a screen was enabled, in order.
  static std::vector<double> Enabled(const nlohmann::json& summary, const std::string& screen) {
    std::vector<double> times;
    for (const auto& change : summary.at("screens"))
      if (change.at("screen") == screen && change.at("enabled") == true)
        times.push_back(change.at("time").get<double>());
    return times;
  }

  TempDir data;
  TempDir scripts;
  std::string out;
};

TEST_F(FlowSimScenario, SevenRoundsFromAFreshSaveWalkTheRaceListPayTheWinsAndThenRunOutOfEnergy) {
  const auto summary = Flow("--races 7 --autopilot", data);
  const auto& rounds = summary.at("rounds");
  ASSERT_EQ(rounds.size(), 7u) << out;
  EXPECT_TRUE(summary.at("stopped").is_null()) << summary.at("stopped");
  EXPECT_EQ(summary.at("errors"), 0) << out;
  int wins = 0;
  for (size_t i = 0; i < rounds.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& r = rounds[i];
    EXPECT_EQ(r.at("raceIndex"), static_cast<int>(i)) << "one race further each round";
    EXPECT_EQ(r.at("scene"), "Race 1.0" + std::to_string(i)) << "the races in their list's order";
    const bool won = r.at("won").get<bool>();
    wins += won ? 1 : 0;
    if (won)
      EXPECT_EQ(r.at("place"), 1);
    else
      EXPECT_GT(r.at("place").get<int>(), 1) << "a bot was over the line first";
    EXPECT_EQ(r.at("reward"), won ? 30 : 0) << "a win pays its 30 coins, a loss nothing";
    EXPECT_EQ(r.at("finishTime").is_null(), !won);
  }
  EXPECT_GE(wins, 4) << "the autopilot wins most of the first races";
  EXPECT_EQ(summary.at("raceIndex"), 7) << "the index stored after the last round";
  // Each round's line, as the player would read it.
  EXPECT_NE(out.find("round 1: Race 1.00 (race index 0): won, 1st / 8 in "), std::string::npos)
      << out;
  // The bean tutorial came on the way (its tab, its message) and was completed.
  EXPECT_FALSE(Enabled(summary, "ScreenBeanSelect").empty());
  const auto saved = Saved(data);
  EXPECT_EQ(saved.at("RaceId"), 7);
  EXPECT_EQ(saved.at("HasCompletedBeanFTUE"), 1);
  // Race 6 introduced the powers: the player was dressed as Numpty, equipped its Fireproof
  // on the covered card and pressed it at the race's fire.
  EXPECT_EQ(saved.at("CurrentBeanIndex"), 4);
  EXPECT_EQ(saved.value("FireProof_HasBeenUsed", 0), 1);
  EXPECT_EQ(saved.at("PlayerCurrency_Energy"), 15 - 7 * 2) << "each race start paid its energy";
  EXPECT_GE(saved.at("PlayerCurrency_Hard").get<int>(), 30 * wins);

  // One energy left and (the coins spent elsewhere) too few for a refill: the next run
  // cannot start a race and says so, without an error.
  {
    auto prefs = nlohmann::json::parse(data.Read("prefs.json"));
    prefs["ints"]["PlayerCurrency_Hard"] = 0;
    data.Write("prefs.json", prefs.dump(2));
  }
  const auto next = Flow("--autopilot", data);
  EXPECT_TRUE(next.at("rounds").empty());
  ASSERT_TRUE(next.at("stopped").is_string());
  EXPECT_EQ(next.at("stopped").get<std::string>().rfind("no energy", 0), 0u) << next.at("stopped");
  EXPECT_EQ(next.at("raceIndex"), 7);
  EXPECT_EQ(Saved(data).at("PlayerCurrency_Energy"), 1) << "nothing was paid for the refused race";
}

TEST_F(FlowSimScenario, ASecondRunContinuesWhereTheFirstStopped) {
  const auto first = Flow("--autopilot", data);
  ASSERT_EQ(first.at("rounds").size(), 1u);
  EXPECT_EQ(first.at("rounds")[0].at("raceIndex"), 0);
  EXPECT_EQ(first.at("raceIndex"), 1);
  const auto second = Flow("--autopilot --races 2", data);
  ASSERT_EQ(second.at("rounds").size(), 2u);
  EXPECT_EQ(second.at("rounds")[0].at("raceIndex"), 1);
  EXPECT_EQ(second.at("rounds")[0].at("scene"), "Race 1.01");
  EXPECT_EQ(second.at("rounds")[1].at("raceIndex"), 2);
  EXPECT_EQ(second.at("raceIndex"), 3);
}

TEST_F(FlowSimScenario, AnIdlePlayerLosesTheRoundAndTheResultScreenTakesTheLossPath) {
  const auto summary = Flow("", data);
  ASSERT_EQ(summary.at("rounds").size(), 1u) << out;
  const auto& round = summary.at("rounds")[0];
  EXPECT_FALSE(round.at("won").get<bool>());
  EXPECT_TRUE(round.at("finishTime").is_null());
  EXPECT_EQ(round.at("reward"), 0) << "a loss pays nothing";
  EXPECT_EQ(round.at("place"), 8) << "the player never left the start";
  ASSERT_EQ(Enabled(summary, "ScreenPreEndOfRound").size(), 1u);
  // Continue after the countdown layout goes on to the next race, as its button does.
  EXPECT_EQ(summary.at("raceIndex"), 1);
  EXPECT_EQ(Saved(data).value("PlayerCurrency_Hard", 0), 0);
  EXPECT_NE(out.find("round 1: Race 1.00 (race index 0): lost, 8th / 8, not finished"),
            std::string::npos)
      << out;
}

TEST_F(FlowSimScenario, PausedRacersDoNotAdvanceAndResumeGoesOnWhereTheyStood) {
  // The bots win either way; with a 3 s pause the race ends at the same moment of game
  // time, the game clock having stood still while the pause screen was up.
  TempDir paused;
  const auto plain = Flow("", data);
  const auto withPause =
      FlowWithScript("1 tap ScreenHUD/PauseButton\n4 tap ScreenPause/Panel/ResumeButton\n", paused);
  ASSERT_EQ(plain.at("rounds").size(), 1u);
  ASSERT_EQ(withPause.at("rounds").size(), 1u) << out;
  const auto pauses = Enabled(withPause, "ScreenPause");
  ASSERT_EQ(pauses.size(), 1u);
  const auto huds = Enabled(withPause, "ScreenHUD");
  ASSERT_EQ(huds.size(), 2u) << "the HUD, then the HUD again after resume";
  EXPECT_NEAR(huds[1] - pauses[0], 0.0, 1e-6) << "no game time passed while paused";
  const auto plainEnd = Enabled(plain, "ScreenPreEndOfRound");
  const auto pausedEnd = Enabled(withPause, "ScreenPreEndOfRound");
  ASSERT_EQ(plainEnd.size(), 1u);
  ASSERT_EQ(pausedEnd.size(), 1u);
  EXPECT_NEAR(pausedEnd[0], plainEnd[0], 0.05) << "the bots took as long over the line";
}

TEST_F(FlowSimScenario, RestartFromPauseReplaysTheRoundAndQuitGoesBackToTheMenu) {
  const auto restarted = FlowWithScript(
      "1 tap ScreenHUD/PauseButton\n1.5 tap ScreenPause/Panel/RestartButton\n", data);
  ASSERT_EQ(restarted.at("rounds").size(), 1u) << out;
  EXPECT_EQ(Enabled(restarted, "ScreenPreStartOfRound").size(), 2u) << "pre-start once more";
  EXPECT_EQ(Enabled(restarted, "ScreenMainMenu").size(), 2u)
      << "the menu at the start and after the round only";
  EXPECT_EQ(Saved(data).at("PlayerCurrency_Energy"), 13) << "a restart is free";

  TempDir quitSaves;
  const auto quit = FlowWithScript(
      "1 tap ScreenHUD/PauseButton\n1.5 tap ScreenPause/Panel/QuitButton\n", quitSaves);
  ASSERT_EQ(quit.at("rounds").size(), 1u) << out;
  const auto menus = Enabled(quit, "ScreenMainMenu");
  ASSERT_EQ(menus.size(), 3u) << "the menu at the start, after quitting, after the round";
  const auto huds = Enabled(quit, "ScreenHUD");
  ASSERT_GE(huds.size(), 2u);
  EXPECT_GT(menus[1], huds[0]) << "quitting the first race led to the menu";
  EXPECT_LT(menus[1], huds[1]) << "from where the race was started again";
  EXPECT_EQ(quit.at("rounds")[0].at("raceIndex"), 0) << "quitting moves no race on";
  EXPECT_EQ(Saved(quitSaves).at("PlayerCurrency_Energy"), 11) << "the second start paid again";
}

TEST_F(FlowSimScenario, KillingTheProcessMidRoundLosesNothingSavedBefore) {
  // The run is killed a moment after its first round is reported: somewhere in the
  // rounds after it (a round takes a few hundredths of a second headless), never at a
  // quit.
  const std::string dir = data.Path().string();
  std::vector<std::string> words = {SKEDADDLE_BINARY, "sim",        "--flow", "--races", "5",
                                    "--autopilot",    "--data-dir", dir};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  FILE* output = ::fdopen(pipeFds[0], "r");
  ASSERT_NE(output, nullptr);
  char line[4096];
  bool firstRound = false;
  while (!firstRound && std::fgets(line, sizeof line, output))
    firstRound = std::string(line).rfind("round 1:", 0) == 0;
  ::usleep(20000);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::fclose(output);
  ASSERT_TRUE(firstRound) << "the first round was reported";
  // A run is a fraction of a second; one that ended before the kill tests nothing here.
  if (!WIFSIGNALED(status)) GTEST_SKIP() << "the run ended before it was killed";

  // What the first round saved is on disk, whole: its start's energy and its win's coins
  // (and the next race, once continue was pressed). The next start goes on from there.
  const auto saved = Saved(data);
  EXPECT_GE(saved.at("PlayerCurrency_Hard").get<int>(), 30) << "the first round's win";
  EXPECT_LE(saved.at("PlayerCurrency_Energy").get<int>(), 13) << "its start's energy";
  const int raceId = saved.value("RaceId", 0);
  const auto next = Flow("--autopilot", data);
  ASSERT_EQ(next.at("rounds").size(), 1u);
  EXPECT_EQ(next.at("rounds")[0].at("raceIndex"), raceId);
}

TEST_F(FlowSimScenario, AMenuScriptOpensEveryTabTheStoresPopUpsSettingsAndCreditsAndComesBack) {
  scripts.Write("menus.txt",
                "0.5 tap ScreenMainMenu/TabBar/RaceTab\n"
                "1.0 tap ScreenMainMenu/TabBar/GoalsTab\n"
                "1.5 tap ScreenGoals/Tutorial/GoalsPanel/Tip/OkButton\n"
                "2.0 tap ScreenMainMenu/TabBar/StoreTab\n"
                "2.5 tap ScreenStore/Tutorial/StorePanel/Tip/OkButton\n"
                "3.0 tap ScreenStore/FreeGems\n"
                "3.5 tap ScreenRewards/Panel/ClaimButton\n"
                "4.0 tap ScreenStore/GemBundle\n"
                "4.5 tap ScreenConfirmation/Panel/NoButton\n"
                "5.0 tap ScreenMainMenu/SettingsButton\n"
                "5.5 tap ScreenSettings/Panel/Sound\n"
                "6.0 tap ScreenSettings/Panel/CreditsButton\n"
                "6.5 tap ScreenCredits/CloseButton\n"
                "7.0 tap ScreenSettings/CloseButton\n");
  const auto summary =
      Flow("--autopilot --menu-script " + Quote((scripts / "menus.txt").string()), data);
  EXPECT_TRUE(summary.at("stopped").is_null()) << summary.at("stopped");
  EXPECT_EQ(summary.at("errors"), 0) << out;
  // Each screen was shown, in the script's order, and the menus led back to a race.
  double last = 0.0;
  for (const char* screen : {"ScreenGoals", "ScreenStore", "ScreenRewards", "ScreenConfirmation",
                             "ScreenSettings", "ScreenCredits"}) {
    SCOPED_TRACE(screen);
    const auto times = Enabled(summary, screen);
    ASSERT_FALSE(times.empty());
    EXPECT_GT(times.front(), last);
    last = times.front();
  }
  EXPECT_EQ(Enabled(summary, "ScreenSettings").size(), 2u) << "again when the credits close";
  const auto raceTab = Enabled(summary, "ScreenRaceSelect");
  ASSERT_GE(raceTab.size(), 2u);
  EXPECT_GT(raceTab[1], last) << "closing the settings shows the race tab";
  ASSERT_EQ(summary.at("rounds").size(), 1u) << "then the round is played";
  const auto saved = Saved(data);
  EXPECT_EQ(saved.at("PlayerCurrency_Soft"), 5) << "the free gems, claimed on the rewards pop-up";
  EXPECT_EQ(saved.at("SoundOn"), -1) << "the sound switched off and stored";
  EXPECT_EQ(saved.at("PlayerCurrency_Energy"), 13)
      << "only the race was paid; the bundle was declined";
}

}  // namespace
