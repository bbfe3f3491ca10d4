/*
 * Converts between UTC time points and ISO 8601 text using the std::chrono calendar types.
 * Formatting splits a time into its date and the time within that day; parsing walks a single
 * position through the text, gathers the fields, checks their ranges and only then builds the
 * time. The functions share no state, and bad text gives an empty result.
 */
#include "core/utc_text.h"

#include <cstdio>

namespace core {
using namespace std::chrono;

std::string FormatUtc(platform::UtcTime time) {
  // floor rounds towards the past, so a time before 1970 also gets its own date and a time of day
  // that isn't negative.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<microseconds> clock{time - day};
  char buffer[48];
  const long long micros = clock.subseconds().count();
  if (micros != 0)
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%06lldZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(clock.hours().count()),
                  static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()), micros);
  else
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(clock.hours().count()),
                  static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
  return buffer;
}

namespace {
// Reads exactly `count` digits at `pos`; false when any is missing.
bool Digits(std::string_view text, size_t& pos, int count, int& value) {
  // On failure `pos` and `value` are left part-way, so callers must give up on false.
  value = 0;
  for (int i = 0; i < count; ++i, ++pos) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
    value = value * 10 + (text[pos] - '0');
  }
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}
}  // namespace

std::optional<platform::UtcTime> ParseUtc(std::string_view text) {
  size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) ||
      !Expect(text, pos, '-') || !Digits(text, pos, 2, d))
    return std::nullopt;
  if (!Expect(text, pos, 'T') || !Digits(text, pos, 2, h) || !Expect(text, pos, ':') ||
      !Digits(text, pos, 2, mi) || !Expect(text, pos, ':') || !Digits(text, pos, 2, s))
    return std::nullopt;
  // year_month_day holds impossible dates without adjusting them; ok() below turns down
  // 2023-02-29, for instance. Hour 24 and second 60 are refused too.
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  if (y < 1970 || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  microseconds fraction{0};
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    long long scale = 100000, micros = 0;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // The first digit counts 100000 microseconds, so ".25" gives 200000 + 50000 = 250000. After
      // six digits `scale` is 0.
      micros += (text[pos] - '0') * scale;  // digits past the sixth are dropped
      scale /= 10;
      ++pos;
      ++digits;
    }
    if (digits == 0 || digits > 9) return std::nullopt;
    fraction = microseconds{micros};
  }
  minutes offset{0};
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int sign = text[pos++] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!Digits(text, pos, 2, oh) || !Expect(text, pos, ':') || !Digits(text, pos, 2, om) ||
        oh > 14 || om > 59)
      return std::nullopt;
    // The offset is how far local time is ahead of UTC, hence the subtraction below: 12:00+02:00
    // gives 120 minutes and becomes 10:00 UTC.
    offset = minutes{sign * (oh * 60 + om)};
  }
  // Leftover characters, even a space after the Z, make the whole text invalid.
  if (pos != text.size()) return std::nullopt;
  return platform::UtcTime{sys_days{date} + hours{h} + minutes{mi} + seconds{s} + fraction -
                           offset};
}

// A time exactly at midnight gives the midnight 24 hours later, never itself.
platform::UtcTime NextUtcMidnight(platform::UtcTime time) {
  return platform::UtcTime{floor<days>(time) + days{1}};
}

}  // namespace core
