#pragma once
// UTC date-times as stored text: "2024-03-01T12:34:56.000250Z" (microseconds, always
// written; read with or without the fraction). Reading refuses anything else, so a
// damaged stored time is noticed instead of becoming a wrong date.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/time.h"

namespace progression {

std::string UtcToText(platform::UtcTime time);
std::optional<platform::UtcTime> UtcFromText(std::string_view text);

}  // namespace progression
