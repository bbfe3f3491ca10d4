/*
 * Checks how saved data is carried from an older version to that of the build, one step at a time.
 * Each step looks up the next version, runs the callbacks registered for it and then makes it the
 * current one. Init takes the starting version from the stored preferences and follows the same
 * path. Version and callbacks are static, so the fixture resets them around each test, and
 * callbacks have to be registered before the update begins.
 */
#include "core/update_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/current_bundle_version.h"
#include "core/prefs_value_handler.h"
#include "prefs_test_fixture.h"

namespace {

using core::CurrentBundleVersion;
using core::PrefsValueHandler;
using core::UpdateHandler;

class UpdateHandlerTest : public core_test::PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    // The handler is reset after the base has set up its preferences, and before the base tears
    // them down.
    UpdateHandler::ResetForTests();
  }
  void TearDown() override {
    UpdateHandler::ResetForTests();
    PrefsTest::TearDown();
  }
};

TEST_F(UpdateHandlerTest, NextVersionFollowsTheHistoryOrder) {
  struct Case {
    const char* from;
    const char* to;
  };
  // The order is that of the history list and not of the numbers, so 1.7 is followed by 1.0.6. A
  // version outside the list, such as 2.0, jumps to the build version, which is its own successor.
  const Case cases[] = {
      {"1.0", "1.1"},       {"1.6", "1.7"}, {"1.7", "1.0.6"},  {"1.0.6", "1.0.10"},
      {"1.0.10", "1.0.10"}, {"", "1.0.10"}, {"2.0", "1.0.10"}, {"1.0.7", "1.0.10"},
  };
  for (const Case& c : cases) EXPECT_EQ(UpdateHandler::GetNextVersion(c.from), c.to) << c.from;
}

TEST_F(UpdateHandlerTest, UpdateToLatestReachesTheBuildVersionFromEveryStart) {
  std::vector<std::string> starts(CurrentBundleVersion::VersionHistory.begin(),
                                  CurrentBundleVersion::VersionHistory.end());
  // Adds starts outside the history and the build version itself, which needs no step at all.
  starts.insert(starts.end(), {"", "9.9", std::string(CurrentBundleVersion::Version)});
  for (const std::string& start : starts) {
    SCOPED_TRACE(start);
    UpdateHandler::SetCurrentVersion(start);
    int steps = 0;
    // The cap of 20 makes a chain that never arrives fail the check below and not hang the test.
    while (UpdateHandler::CurrentVersion() != CurrentBundleVersion::Version && steps < 20) {
      UpdateHandler::UpdateToNextVersion();
      ++steps;
    }
    EXPECT_LE(steps, 9);
    // The loop has already moved the version to the end, so the start is restored before the
    // single call is tried.
    UpdateHandler::SetCurrentVersion(start);
    UpdateHandler::UpdateToLatest();
    EXPECT_EQ(UpdateHandler::CurrentVersion(), CurrentBundleVersion::Version);
  }
}

TEST_F(UpdateHandlerTest, CallbacksRunInOrderAtTheirVersion) {
  std::vector<std::string> calls;
  UpdateHandler::RegisterUpdateFunction(
      "1.0.6", [&] { calls.push_back("1.0.6 first " + UpdateHandler::CurrentVersion()); });
  UpdateHandler::RegisterUpdateFunction("1.2", [&] { calls.push_back("1.2"); });
  // An empty function may be registered; it is passed over without disturbing its neighbours.
  UpdateHandler::RegisterUpdateFunction("1.0.6", nullptr);
  UpdateHandler::RegisterUpdateFunction("1.0.6", [&] { calls.push_back("1.0.6 second"); });
  UpdateHandler::RegisterUpdateFunction("1.0",
                                        [&] { calls.push_back("never: 1.0 is nobody's next"); });

  // The path runs from 1.0 up to 1.7 and then to 1.0.6. The version step therefore decides first,
  // and registration order only within one version.
  UpdateHandler::SetCurrentVersion("1.0");
  UpdateHandler::UpdateToLatest();

  // Callbacks run before the version is recorded.
  EXPECT_EQ(calls, (std::vector<std::string>{"1.2", "1.0.6 first 1.7", "1.0.6 second"}));
}

TEST_F(UpdateHandlerTest, InitReadsTheStoredVersionAndRecordsTheLatest) {
  // Written straight to the store, as an earlier run would have left it, because Init reads from
  // there.
  store.SetString("CurrentUpdateVersion", "1.7");
  std::vector<std::string> calls;
  UpdateHandler::RegisterUpdateFunction("1.1", [&] { calls.push_back("1.1"); });
  UpdateHandler::RegisterUpdateFunction("1.0.6", [&] { calls.push_back("1.0.6"); });
  UpdateHandler::RegisterUpdateFunction("1.0.10", [&] { calls.push_back("1.0.10"); });

  UpdateHandler::Init();

  // Starting at 1.7, the steps are 1.0.6 and 1.0.10. The callback for 1.1 belongs to a step
  // already behind and is not run.
  EXPECT_EQ(calls, (std::vector<std::string>{"1.0.6", "1.0.10"}));
  EXPECT_EQ(UpdateHandler::CurrentVersion(), "1.0.10");
  // Recorded through the value store: on disk at the next save point.
  EXPECT_EQ(store.GetString("CurrentUpdateVersion"), "1.7");
  EXPECT_TRUE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_EQ(store.GetString("CurrentUpdateVersion"), "1.0.10");
}

// With no stored version there is no place in the history to start from, so the build version is
// reached in one step and the 1.1 callback is skipped.
TEST_F(UpdateHandlerTest, InitOnAFreshInstallGoesStraightToTheBuildVersion) {
  std::vector<std::string> calls;
  UpdateHandler::RegisterUpdateFunction("1.1", [&] { calls.push_back("1.1"); });
  UpdateHandler::RegisterUpdateFunction("1.0.10", [&] { calls.push_back("1.0.10"); });
  UpdateHandler::Init();
  EXPECT_EQ(calls, (std::vector<std::string>{"1.0.10"}));
  EXPECT_EQ(UpdateHandler::CurrentVersion(), "1.0.10");
}

}  // namespace
