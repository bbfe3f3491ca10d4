// The interface driven headless: scripted taps on the race's screens go through the
// event system as a finger's would, and `sim --json` reports which screens came and went.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

class InterfaceSimScenario : public ::testing::Test {
 protected:
  testsupport::RunResult Sim(const std::string& script, double seconds) {
    scripts.Write("taps.txt", script);
    return RunSkedaddle("sim --race 0 --json --seconds " + std::to_string(seconds) +
                        " --data-dir " + Quote(data.Path().string()) + " --script " +
                        Quote((scripts / "taps.txt").string()));
  }
  static double PlayerDistance(const nlohmann::json& summary) {
    for (const auto& r : summary.at("racers"))
      if (r.at("isPlayer") == true) return r.at("distance").get<double>();
    ADD_FAILURE() << "no player in " << summary.dump();
    return -1.0;
  }

  TempDir data;
  TempDir scripts;
};

TEST_F(InterfaceSimScenario, ATapOnThePauseButtonNeverRunsTheBeanWhereATapOnTheCourseDoes) {
  // Times count from the start of the race. A tap in the open is a short press: the bean
  // takes a step. The same taps on the HUD's pause button and then the pause screen's
  // resume are the interface's.
  const auto onButton =
      Sim("0.5 tap ScreenHUD/PauseButton\n1 tap ScreenPause/Panel/ResumeButton\n", 7);
  ASSERT_EQ(onButton.exitCode, 0) << onButton.err;
  const auto onCourse = Sim("0.5 tap 540 1500\n1 tap 540 1500\n", 7);
  ASSERT_EQ(onCourse.exitCode, 0) << onCourse.err;
  const auto button = nlohmann::json::parse(LastLine(onButton.out));
  const auto course = nlohmann::json::parse(LastLine(onCourse.out));
  EXPECT_EQ(PlayerDistance(button), 0.0);
  EXPECT_GT(PlayerDistance(course), 0.0);
  EXPECT_EQ(button.at("errors"), 0) << onButton.err;

  // The countdown's screen, then the HUD in its place when the race starts; the pause
  // screen over the race until resume brings the HUD back.
  EXPECT_EQ(button.at("activeScreen"), "ScreenHUD");
  std::vector<std::pair<std::string, double>> enabled;
  for (const auto& change : button.at("screens"))
    if (change.at("enabled") == true)
      enabled.emplace_back(change.at("screen").get<std::string>(), change.at("time").get<double>());
  auto firstAfter = [&](const std::string& screen, double after) {
    for (const auto& [name, time] : enabled)
      if (name == screen && time >= after) return time;
    ADD_FAILURE() << screen << " never enabled after " << after << " in "
                  << button.at("screens").dump();
    return -1.0;
  };
  const double countdown = firstAfter("ScreenStartOfRound", 0.0);
  const double hud = firstAfter("ScreenHUD", countdown);
  EXPECT_NEAR(hud - countdown, 3.0, 0.1) << "the three-second countdown";
  const double pause = firstAfter("ScreenPause", hud);
  EXPECT_NEAR(pause - hud, 0.5, 0.1) << "paused by the first tap";
  EXPECT_GE(firstAfter("ScreenHUD", pause), pause) << "resumed by the second";
}

TEST_F(InterfaceSimScenario, ATapOnAnUnknownElementStopsTheRunNamingIt) {
  const auto run = Sim("0.5 tap ScreenHUD/ResumeButton\n", 6);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("line 1: tap ScreenHUD/ResumeButton: no interface element at that path"),
            std::string::npos)
      << run.err;
  const auto unknownScreen = Sim("0.5 tap ScreenShop/Buy\n", 6);
  EXPECT_NE(unknownScreen.exitCode, 0);
  EXPECT_NE(unknownScreen.err.find("\"ScreenShop\" is not a screen type"), std::string::npos)
      << unknownScreen.err;
}

}  // namespace
