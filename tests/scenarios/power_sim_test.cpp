// The headless program racing with a super power (sim --race N --power TYPE) on four small
// trial races of the fixture tests/fixtures/powers laid over a copy of the content: a row
// of fire jets listing FireProof, of shock walls listing ShockProof, a swing bar listing the
// hover, and a plain straight.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

// sim --race N plays the scene "Race 1.0N"; the game loop plays the fixture's race list,
// which puts the plain straight (Race 1.03) first, so that race index 5 (5 modulo 4, the
// race that introduces the powers) is the fire trial.
constexpr int kFireTrial = 0, kShockTrial = 1, kSwingTrial = 2, kPlainTrial = 3;

class PowerSimScenario : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    content = new TempDir();
    fs::copy(SKEDADDLE_TEST_CONTENT_DIR, content->Path() / "content", fs::copy_options::recursive);
    fs::copy(fs::path(SKEDADDLE_TEST_FIXTURES_DIR) / "powers", content->Path() / "content",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }

  // Runs the race with `args`; the summary.
  nlohmann::json Run(int race, const std::string& args, int exitCode = 0) {
    TempDir data;
    auto run = RunSkedaddle("--content-dir " + Quote((content->Path() / "content").string()) +
                            " sim --race " + std::to_string(race) + " --json --seconds 30 " +
                            "--data-dir " + Quote(data.Path().string()) + " " + args);
    EXPECT_EQ(run.exitCode, exitCode) << run.err;
    last = run;
    if (exitCode != 0) return {};
    auto summary = nlohmann::json::parse(LastLine(run.out));
    EXPECT_EQ(summary["errors"], 0) << run.err;
    std::ifstream prefs(data.Path() / "prefs.json");
    saved = nlohmann::json::parse(prefs, nullptr, false);
    return summary;
  }
  static nlohmann::json Player(const nlohmann::json& summary) {
    for (const auto& r : summary.at("racers"))
      if (r["isPlayer"] == true) return r;
    ADD_FAILURE() << "no player";
    return {};
  }
  std::string Script(const std::string& text) {
    scripts.Write("s.txt", text);
    return Quote((scripts / "s.txt").string());
  }

  static TempDir* content;
  TempDir scripts;
  testsupport::RunResult last;
  nlohmann::json saved;
};
TempDir* PowerSimScenario::content = nullptr;

// A blind hold through each trial, without and with the power its hazard lists.
TEST_F(PowerSimScenario, AHeldBeanPassesTheHazardThatListsItsPower) {
  struct Case {
    const char* name;
    int race;
    const char* power;  // "" for none
    bool finishes;
  };
  const Case cases[] = {
      {"fire, no power", kFireTrial, "", false},
      {"fire, fire proof", kFireTrial, "FireProof", true},
      {"fire, shock proof", kFireTrial, "ShockProof", false},
      {"shock, no power", kShockTrial, "", false},
      {"shock, shock proof", kShockTrial, "ShockProof", true},
      {"swing bar, no power", kSwingTrial, "", false},
      {"swing bar, hover", kSwingTrial, "TelekinesisHover", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string power = *c.power ? std::string(" --power ") + c.power : "";
    const auto summary = Run(c.race, "--hold" + power);
    const auto player = Player(summary);
    EXPECT_EQ(player["finished"], c.finishes) << last.out;
    if (c.race != kSwingTrial) {
      EXPECT_EQ(player["deaths"] == 0, c.finishes);
    }
    if (c.race == kSwingTrial && !c.finishes) {
      EXPECT_LT(player["distance"].get<double>(), 22.5) << "it waits at the bar's edge";
    }
    if (!*c.power) {
      EXPECT_FALSE(summary.contains("power"));
      continue;
    }
    EXPECT_EQ(summary["power"]["type"], c.power);
    EXPECT_EQ(summary["power"]["equipped"], true);
    EXPECT_EQ(summary["power"]["activations"], 1);
    // Pressed just before the first object listing it (or at once where none does).
    const double from = summary["power"]["activeFrom"].get<double>();
    if (c.finishes) {
      EXPECT_GT(from, 1.5) << "not at the start: on reaching the hazard";
    } else {
      EXPECT_LT(from, 0.1) << "nothing on this course lists it";
    }
  }
}

TEST_F(PowerSimScenario, QuickAndTeleportFinishSoonerAndPsychicGemsPay) {
  const auto plain = Run(kPlainTrial, "--hold");
  const double plainTime = Player(plain)["finishTime"].get<double>();
  const int plainCoins = plain["currencies"]["Hard"].get<int>();

  const auto quick = Run(kPlainTrial, "--hold --power Quick");
  const double quickTime = Player(quick)["finishTime"].get<double>();
  EXPECT_LT(quickTime, plainTime - 1.0) << "6 s at 1.35 times the speed";

  const auto teleport = Run(kPlainTrial, "--hold --power Teleport");
  const double teleportTime = Player(teleport)["finishTime"].get<double>();
  EXPECT_LT(teleportTime, plainTime - 1.5) << "50 ahead for 3 s standing still";
  EXPECT_NEAR(teleport["power"]["activeUntil"].get<double>() -
                  teleport["power"]["activeFrom"].get<double>(),
              3.0, 0.1)
      << "1.5 s hidden, then 1.5 s after the landing";

  const auto vision = Run(kPlainTrial, "--hold --power PsychicVision");
  EXPECT_GT(vision["currencies"]["Hard"].get<int>(), plainCoins) << "the revealed gems pay";
}

TEST_F(PowerSimScenario, AScriptPressesThePowerOnceARaceAndTheUseIsStored) {
  // A second press after the power ended does nothing: one use per race.
  const auto summary = Run(kFireTrial, "--power FireProof --script " +
                                           Script("0 down\n1.5 power\n9 power\n9.5 power\n"));
  EXPECT_NEAR(summary["power"]["activeFrom"].get<double>(), 1.5, 0.05);
  // It runs its 6 s, or until the finish ends the race's powers.
  const double finish = Player(summary)["finishTime"].get<double>();
  EXPECT_NEAR(summary["power"]["activeUntil"].get<double>(), std::min(7.5, finish), 0.1);
  EXPECT_EQ(summary["power"]["activations"], 1);
  const auto& ints = saved.at("ints");
  EXPECT_EQ(ints.value("FireProof_HasBeenUsed", 0), 1);
  EXPECT_EQ(ints.value("FireProof_TimeSinceUsedSuperPower", 0), 0);
  EXPECT_EQ(ints.value("FireProof_OwnedSuperPower", 0), 0) << "never below 0";
}

// Three plays of the game loop on one save, the clock moved on between them: a power used
// before and owned by none cools down on its pre-start card for its 5 minutes of real time
// (also while the game is closed), then gives one use free.
TEST_F(PowerSimScenario, ACooldownRunsOnWhileTheGameIsClosedAndEndsWithAFreeUse) {
  TempDir data;
  data.Write("prefs.json", R"({"floats": {}, "strings": {}, "ints": {"RaceId": 8,
      "HasCompletedSuperPowerFTUE": 1, "HasUnlockedSuperPowers": 1, "HasCompletedBeanFTUE": 1,
      "Quick_HasBeenUsed": 1}})");
  const auto play = [&](const std::string& utc) {
    auto run = RunSkedaddle("--content-dir " + Quote((content->Path() / "content").string()) +
                            " sim --flow --races 1 --autopilot --json --utc " + utc +
                            " --data-dir " + Quote(data.Path().string()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream file(data.Path() / "prefs.json");
    const auto prefs = nlohmann::json::parse(file);
    const auto countdowns =
        nlohmann::json::parse(prefs["strings"].value("CountdownSaveData", std::string("{}")));
    return std::make_pair(prefs["ints"].value("Quick_OwnedSuperPower", 0),
                          countdowns.value("Hero_Power_Quick", nlohmann::json()));
  };
  // The bean's own power (Botch's Quick) was used and none is left: its cooldown starts.
  auto [owned, cooldown] = play("2026-06-01T12:00:00Z");
  EXPECT_EQ(owned, 0);
  ASSERT_TRUE(cooldown.is_object());
  const std::string end = cooldown.value("endTime", "");
  EXPECT_EQ(end.substr(0, 16), "2026-06-01T12:05") << "5 minutes from the first play";
  // Two minutes later the wait goes on from where it was.
  std::tie(owned, cooldown) = play("2026-06-01T12:02:00Z");
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(cooldown.value("endTime", ""), end);
  // Ten minutes later it has ended: one use given, the countdown gone.
  std::tie(owned, cooldown) = play("2026-06-01T12:10:00Z");
  EXPECT_EQ(owned, 1);
  EXPECT_TRUE(cooldown.is_null());
}

// The game loop from race 5 on: race 6 (the fire trial) introduces the powers — the cards
// open with a free use, equipping them is explained, and at the first fire the race holds
// until the power's button is pressed; that use lasts the race and completes the
// introduction.
TEST_F(PowerSimScenario, TheSixthRaceIntroducesThePowers) {
  TempDir data;
  data.Write("prefs.json", R"({"floats": {}, "strings": {}, "ints": {"RaceId": 4,
      "HasCompletedBeanFTUE": 1}})");
  auto run = RunSkedaddle("--content-dir " + Quote((content->Path() / "content").string()) +
                          " sim --flow --races 2 --autopilot --json --data-dir " +
                          Quote(data.Path().string()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto summary = nlohmann::json::parse(LastLine(run.out));
  EXPECT_TRUE(summary["stopped"].is_null()) << summary["stopped"];
  ASSERT_EQ(summary["rounds"].size(), 2u);
  std::ifstream file(data.Path() / "prefs.json");
  const auto ints = nlohmann::json::parse(file)["ints"];
  EXPECT_EQ(ints.value("HasCompletedSuperPowerFTUE", 0), 1);
  EXPECT_EQ(ints.value("CurrentBeanIndex", -1), 4)
      << "the introduction dresses the player as the bean whose power it teaches";
  EXPECT_EQ(ints.value("FireProof_HasBeenUsed", 0), 1)
      << "that bean's own power, equipped through the covered card and pressed at the fire";
  EXPECT_EQ(ints.value("Teleport_OwnedSuperPower", 0), 1) << "the teleport card's free use";
}

TEST_F(PowerSimScenario, BadPowerOptionsAreRefusedWithTheirReason) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"--power Flying --hold", "--power must name a super power"},
      {"--power NONE --hold", "--power must name a super power"},
  };
  for (const Case& c : cases) {
    Run(kFireTrial, c.args, 2);
    EXPECT_NE((last.out + last.err).find(c.says), std::string::npos) << c.args << "\n" << last.err;
  }
  // "power" is a script word only when a power is carried.
  Run(kFireTrial, "--script " + Script("0 down\n1 power\n"), 2);
  EXPECT_NE(last.err.find("\"power\" is not down, up or tap"), std::string::npos) << last.err;
}

}  // namespace
