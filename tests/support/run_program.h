#pragma once
// Runs the skedaddle program as a player or a script would, capturing its output.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace testsupport {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// `args` is appended to the program's path as shell words (quote them with Quote).
// `env`: words put before the program, e.g. "env -u DISPLAY" for a run without a display.
inline RunResult RunSkedaddle(const std::string& args, const std::string& env = "") {
  TempDir scratch;
  const std::string errFile = (scratch / "stderr").string();
  const std::string command = env + (env.empty() ? "" : " ") + Quote(SKEDADDLE_BINARY) + " " +
                              args + " 2>" + Quote(errFile) + " </dev/null";
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = scratch.Read("stderr");
  return result;
}

// The last line of a text (the JSON summary of sim --json).
inline std::string LastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  const auto pos = t.rfind('\n');
  return pos == std::string::npos ? t : t.substr(pos + 1);
}

}  // namespace testsupport
