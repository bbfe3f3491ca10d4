#pragma once
// Numbers to text and back, the way std::to_chars and std::from_chars do it: the shortest
// text that reads back as the same value, and a whole text read as one number (no leading
// '+' or space, nothing after it). Some standard libraries (emscripten's libc++) lack the
// floating-point overloads; there the portable versions below do the same job.
#include <string>
#include <string_view>

namespace platform {

// The shortest text that reads back as exactly `value`: "0.1", "-2.5", "1e+20", "inf".
std::string ShortestText(float value);
std::string ShortestText(double value);

// Reads all of `text` as one number. False (with `value` untouched) when it is empty, has
// anything before or after the number, or is out of the type's range.
bool ParseNumber(std::string_view text, double& value);
bool ParseNumber(std::string_view text, float& value);

namespace detail {
// The portable versions, built everywhere so they can be checked against the standard's.
std::string ShortestTextPortable(double value, bool asFloat);
bool ParseNumberPortable(std::string_view text, double& value, bool asFloat);
}  // namespace detail

}  // namespace platform
