// Shared test entry point: only warnings and errors reach the console, so test output
// stays readable; captures still see every message.
#include <gtest/gtest.h>

#include "platform/engine/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::Log::SetConsoleLevel(platform::LogLevel::Warning);
  return RUN_ALL_TESTS();
}
