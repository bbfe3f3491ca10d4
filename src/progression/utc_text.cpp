/*
 * Converts between UTC times and fixed-width text. Writing peels days, hours, minutes and seconds
 * off the time in turn; reading checks the layout first, then the clock ranges, then the calendar,
 * and gives nullopt at the first failure.
 */
#include "progression/utc_text.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace progression {

namespace {
// Each character is checked because from_chars alone would accept a minus sign or stop early at a
// letter.
bool ReadNumber(std::string_view text, size_t at, size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  for (size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + at, text.data() + at + digits, out);
  return true;
}
}  // namespace

std::string UtcToText(platform::UtcTime time) {
  using namespace std::chrono;
  // Rounding down keeps inDay non-negative before 1970: one second before the epoch becomes the
  // previous day at 23:59:59.
  const auto days = floor<std::chrono::days>(time);
  const year_month_day date{days};
  const auto inDay = time - days;
  const auto h = duration_cast<hours>(inDay);
  const auto m = duration_cast<minutes>(inDay - h);
  const auto s = duration_cast<seconds>(inDay - h - m);
  const auto us = duration_cast<microseconds>(inDay - h - m - s);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(h.count()), int(m.count()),
                int(s.count()), int(us.count()));
  return text;
}

std::optional<platform::UtcTime> UtcFromText(std::string_view text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, us = 0;
  // The shortest valid form has 20 characters, so the fixed positions up to 19 can be read.
  if (text.size() < 20) return std::nullopt;
  if (!ReadNumber(text, 0, 4, y) || text[4] != '-' || !ReadNumber(text, 5, 2, mo) ||
      text[7] != '-' || !ReadNumber(text, 8, 2, d) || text[10] != 'T' ||
      !ReadNumber(text, 11, 2, h) || text[13] != ':' || !ReadNumber(text, 14, 2, mi) ||
      text[16] != ':' || !ReadNumber(text, 17, 2, s))
    return std::nullopt;
  size_t at = 19;
  if (text[at] == '.') {
    if (!ReadNumber(text, at + 1, 6, us)) return std::nullopt;
    at += 7;
  }
  // `at` is 19 without a fraction and 26 with one, so only lengths 20 and 27 pass.
  if (at + 1 != text.size() || text[at] != 'Z') return std::nullopt;
  if (h > 23 || mi > 59 || s > 59) return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  // Refuses days that the month lacks, such as 2023-02-29.
  if (!date.ok()) return std::nullopt;
  return platform::UtcTime{sys_days{date}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s} +
                           microseconds{us}};
}

}  // namespace progression
