/*
 * Checks which debug types let a message through to the log, and how the constructor adjusts the
 * type and prefix it is given.
 */
#include "core/debug_logging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace {

using core::DebugLogging;
using Types = DebugLogging::DebugTypes;

TEST(DebugLogging, ErrorsReachTheLogOnlyWhenSwitchedOn) {
  struct Case {
    Types type;
    const char* prefix;
    std::vector<std::string> expected;
  };
  // A prefix is parted from the message by one space: "[Rate]" and "[Rate] " give the same text,
  // and an empty prefix adds none.
  const Case cases[] = {
      {Types::None, "[Rate]", {}},
      {Types::Console, "[Rate]", {"[Rate] broken"}},
      {Types::OnScreen, "[Rate]", {"[Rate] broken"}},
      {Types::ConsoleWithOnScreenErrors, "[Rate] ", {"[Rate] broken"}},
      {Types::Console, "", {"broken"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    DebugLogging logging(c.type, c.prefix);
    platform::LogCapture capture;
    logging.Log("info");
    logging.LogWarning("warning");
    logging.LogError("broken");
    EXPECT_EQ(capture.Messages(platform::LogLevel::Error), c.expected);
    // Counting entries of every level proves that the info and warning calls logged nothing, even
    // for Console.
    EXPECT_EQ(capture.Entries().size(), c.expected.size());
  }
}

TEST(DebugLogging, OnScreenTypesAreStoredAsConsole) {
  EXPECT_EQ(DebugLogging(Types::OnScreen, "").DebugType(), Types::Console);
  EXPECT_EQ(DebugLogging(Types::ConsoleWithOnScreenErrors, "").DebugType(), Types::Console);
  EXPECT_EQ(DebugLogging(Types::None, "").DebugType(), Types::None);
  // The separating space is already part of the stored prefix.
  EXPECT_EQ(DebugLogging(Types::None, "P").Prefix(), "P ");
}

}  // namespace
