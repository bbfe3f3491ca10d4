#pragma once
// UTC date-times as ISO 8601 text, the form saved countdowns and the command line use:
// "2024-05-01T12:00:00Z", with an optional fraction of a second ("…:00.250000Z"). Text
// without a zone marker is read as UTC; "+HH:MM" / "-HH:MM" offsets are converted.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/time.h"

namespace core {

// "YYYY-MM-DDTHH:MM:SS.ffffffZ" (the fraction only when the time has one).
std::string FormatUtc(platform::UtcTime time);
// The time, or nothing when the text is not a valid date-time of years 1970 … 9999.
std::optional<platform::UtcTime> ParseUtc(std::string_view text);
// The first UTC midnight after `time` (its date's 00:00 plus one day).
platform::UtcTime NextUtcMidnight(platform::UtcTime time);

}  // namespace core
