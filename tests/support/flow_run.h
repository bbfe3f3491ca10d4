#pragma once
// `skedaddle sim --flow --json` as the flow scenarios run it: saves in a folder of the
// test's, the exit code checked, the printed text kept for failure messages, the summary
// (the last line) parsed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace testsupport {

inline nlohmann::json RunFlowJson(const std::string& args, const TempDir& saves, std::string& out,
                                  int expectedExit = 0) {
  const RunResult run =
      RunSkedaddle("sim --flow --json --data-dir " + Quote(saves.Path().string()) + " " + args);
  EXPECT_EQ(run.exitCode, expectedExit) << run.err;
  out = run.out;
  return nlohmann::json::parse(LastLine(run.out));
}

}  // namespace testsupport
