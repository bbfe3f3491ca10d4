// The goals as the headless program reports them: the first race advances the running
// goals, and their progress is stored and read again by the next run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

// The run's goals by slot.
std::map<std::string, nlohmann::json> GoalsBySlot(const std::string& out) {
  // Keyed by slot so that two runs can be compared goal by goal; if a slot came twice, the later
  // entry would replace the earlier.
  const auto summary = nlohmann::json::parse(LastLine(out));
  std::map<std::string, nlohmann::json> goals;
  for (const auto& goal : summary.at("goals")) goals[goal.at("slot").get<std::string>()] = goal;
  return goals;
}

TEST(GoalsSimScenario, TheFirstRaceAdvancesTheRunningGoalsAndTheNextRunReadsThemBack) {
  TempDir data;
  // Both runs use these same arguments, data folder included, so the second plays the same race on
  // the save the first left.
  const std::string args =
      "sim --json --race 0 --autopilot --seconds 40 --data-dir " + Quote(data.Path().string());
  const auto first = RunSkedaddle(args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  auto goals = GoalsBySlot(first.out);
  ASSERT_EQ(goals.count("Main 0"), 1u) << first.out;
  // A map's count is 0 or 1 for a key, so a sum of 2 requires both slots.
  EXPECT_EQ(goals.count("Side 0") + goals.count("Side 1"), 2u) << "two side slots run";
  // Progress is summed over the slots because the test does not fix which goal a race advances,
  // only that one does.
  double moved = 0.0;
  for (const auto& [slot, goal] : goals) {
    for (const char* member : {"id", "progress", "required", "claimable"})
      EXPECT_TRUE(goal.contains(member)) << slot << " " << member;
    const double progress = goal.at("progress").get<double>();
    const double required = goal.at("required").get<double>();
    EXPECT_GT(required, 0.0) << slot;
    EXPECT_LE(progress, required) << slot;
    // Claimable must agree with the numbers both ways: at 2 of 3 it has to be false, at 3 of 3
    // true.
    EXPECT_EQ(goal.at("claimable").get<bool>(), progress >= required) << slot;
    moved += progress;
  }
  EXPECT_GT(moved, 0.0) << "the race advanced at least one goal\n" << first.out;

  const auto second = RunSkedaddle(args);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const auto again = GoalsBySlot(second.out);
  for (const auto& [slot, goal] : goals) {
    // Fatal, because `at(slot)` below would throw on a missing slot.
    ASSERT_EQ(again.count(slot), 1u) << slot;
    EXPECT_EQ(again.at(slot).at("id"), goal.at("id")) << slot << ": the same goal runs on";
    // At least, not equal: the second run races too before it reports, and may add to what it read
    // back.
    EXPECT_GE(again.at(slot).at("progress").get<double>(), goal.at("progress").get<double>())
        << slot << ": its stored progress was read back";
  }
}

}  // namespace
