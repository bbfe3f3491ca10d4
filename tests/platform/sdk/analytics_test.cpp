// The analytics SDK stand-in: events kept in memory and appended as JSON lines.
#include "platform/sdk/analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace {
using platform::Analytics;
using platform::LogCapture;
using platform::LogLevel;

// The events and the output file are reached through static calls and would outlive a test, so
// both ends of the fixture reset them. The destructor body runs before the members are destroyed,
// so Reset happens while the temporary folder still exists.
class AnalyticsSdkTest : public ::testing::Test {
 protected:
  AnalyticsSdkTest() { Analytics::Reset(); }
  ~AnalyticsSdkTest() override { Analytics::Reset(); }
  testsupport::TempDir dir;
};

TEST_F(AnalyticsSdkTest, EventsBeforeInitialiseAreDroppedWithAWarning) {
  LogCapture log;
  Analytics::NewDesignEvent("TrackStarted:L_0");
  EXPECT_TRUE(Analytics::Events().empty());
  EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "TrackStarted:L_0"));

  Analytics::Initialise();
  Analytics::NewDesignEvent("TrackStarted:L_1");
  Analytics::NewDesignEvent("SessionLength", 12.5f);
  // An event sent without a number holds nullopt rather than 0, so the two kinds stay distinct.
  // The event dropped before Initialise must not turn up here later.
  const std::vector<Analytics::DesignEvent> expected = {{"TrackStarted:L_1", std::nullopt},
                                                        {"SessionLength", 12.5f}};
  EXPECT_EQ(Analytics::Events(), expected);
}

TEST_F(AnalyticsSdkTest, AppendsOneJsonLinePerEventToTheOutputFile) {
  Analytics::Initialise();
  // This earlier line becomes parsed[0], which is why the two new events are checked at 1 and 2.
  dir.Write("analytics.jsonl", "{\"event\":\"FromEarlierRun\"}\n");
  Analytics::SetOutputFile(dir / "analytics.jsonl");
  Analytics::NewDesignEvent("Death:L_2:Fire:1:TimeInTrack_0.5000");
  Analytics::NewDesignEvent("SessionLength", 3.25f);

  std::istringstream lines(dir.Read("analytics.jsonl"));
  std::vector<nlohmann::json> parsed;
  // parse throws on malformed text, so a line that is not complete JSON on its own fails the test.
  for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(parsed.size(), 3u) << "appended after what was there";
  EXPECT_EQ(parsed[1]["event"], "Death:L_2:Fire:1:TimeInTrack_0.5000");
  EXPECT_FALSE(parsed[1].contains("value")) << "an event without a number has no value";
  EXPECT_EQ(parsed[2]["event"], "SessionLength");
  EXPECT_FLOAT_EQ(parsed[2]["value"].get<float>(), 3.25f);
}

TEST_F(AnalyticsSdkTest, AnUnwritableFileIsReportedOnceAndEventsAreStillKept) {
  Analytics::Initialise();
  // The parent folder does not exist, so the file cannot be opened for either event.
  Analytics::SetOutputFile(dir / "missing-folder" / "analytics.jsonl");
  LogCapture log;
  Analytics::NewDesignEvent("A");
  Analytics::NewDesignEvent("B");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(Analytics::Events().size(), 2u);
}

TEST_F(AnalyticsSdkTest, KeepsOnlyTheLatestEvents) {
  Analytics::Initialise();
  // The names run from E0 to E(kMaxKeptEvents + 2). The three oldest, E0 to E2, are pushed out,
  // which leaves E3 in front.
  for (size_t i = 0; i < Analytics::kMaxKeptEvents + 3; ++i)
    Analytics::NewDesignEvent("E" + std::to_string(i));
  ASSERT_EQ(Analytics::Events().size(), Analytics::kMaxKeptEvents);
  EXPECT_EQ(Analytics::Events().front().name, "E3");
  EXPECT_EQ(Analytics::Events().back().name, "E" + std::to_string(Analytics::kMaxKeptEvents + 2));
}

}  // namespace
