// Fuzzes input scripts ("SECONDS down|up|tap ..." lines): any text parses to finite,
// non-negative, never decreasing times and finite tap points, or fails with "line N: ...".
#include <cmath>

#include "fuzz_support.h"
#include "platform/input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = platform::InputScript::Parse(text, error);
  if (!script) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    return 0;
  }
  double previous = 0.0;
  for (const auto& step : script->Steps()) {
    FUZZ_CHECK(std::isfinite(step.time));
    FUZZ_CHECK(step.time >= previous);
    FUZZ_CHECK(std::isfinite(step.point.x) && std::isfinite(step.point.y));
    previous = step.time;
  }
  return 0;
}
