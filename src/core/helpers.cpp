/*
 * Formats second counts as short countdown texts and searches a transform tree level by level.
 * Both formatters work on the same split into days, hours, minutes and seconds, and the dynamic
 * one hands spans of a day or more to the display one.
 */
#include "core/helpers.h"

#include <cstdint>
#include <cstdlib>

namespace core {

namespace {

// A span split into days, hours, minutes and seconds; each part carries the span's sign.
struct TimeParts {
  int64_t days, hours, minutes, seconds;
};

// Integer division cuts towards zero: 93784 seconds gives 1, 2, 3 and 4, while -65 gives 0, 0, -1
// and -5.
TimeParts Split(std::chrono::seconds time) {
  const int64_t total = time.count();
  return {total / 86400, (total / 3600) % 24, (total / 60) % 60, total % 60};
}

// At least two digits, zero-padded after any sign: 5 → "05", -5 → "-05".
std::string TwoDigits(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// Right-aligned in at least two characters, space-padded: 5 → " 5".
std::string RightAligned2(int64_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text;
}

}  // namespace

std::string Helpers::TimeToDynamicString(std::chrono::seconds time) {
  const TimeParts parts = Split(time);
  if (parts.days > 0) return TimeToDisplayString(time);
  if (parts.hours > 0) return TwoDigits(parts.hours) + "h " + TwoDigits(parts.minutes) + "m";
  if (parts.minutes > 0) return TwoDigits(parts.minutes) + "m " + TwoDigits(parts.seconds) + "s";
  // Negative spans end up here because none of their parts is above zero: -65 seconds gives
  // "-05s", without its minute.
  return TwoDigits(parts.seconds) + "s";
}

std::string Helpers::TimeToDisplayString(std::chrono::seconds time) {
  const TimeParts parts = Split(time);
  if (parts.days > 0) return RightAligned2(parts.days) + "D " + RightAligned2(parts.hours) + "H";
  return RightAligned2(parts.hours) + ":" + RightAligned2(parts.minutes) + "H";
}

platform::Transform* Helpers::FindChildRecursive(platform::Transform* parent,
                                                 const ChildSearch& search) {
  if (!parent || !search) return nullptr;
  std::vector<platform::Transform*> queue{parent};
  // Walks by index because push_back may reallocate the vector, which would invalidate iterators.
  for (size_t i = 0; i < queue.size(); ++i) {
    if (search(queue[i])) return queue[i];
    for (platform::Transform* child : queue[i]->Children()) queue.push_back(child);
  }
  return nullptr;
}

}  // namespace core
