/*
 * Writes a class's errors to the platform log under its prefix; the constructor settles switch and
 * prefix, and LogError relies on both.
 */
#include "core/debug_logging.h"

#include <utility>

#include "platform/engine/log.h"

namespace core {

DebugLogging::DebugLogging(DebugTypes newDebugType, std::string newPrefix)
    : debugType(newDebugType == DebugTypes::None ? DebugTypes::None : DebugTypes::Console),
      prefix(std::move(newPrefix)) {
  // An empty prefix stays empty, so the message then starts without a stray space.
  if (!prefix.empty() && prefix.back() != ' ') prefix += ' ';
}

void DebugLogging::Log(std::string_view) const {}

void DebugLogging::LogWarning(std::string_view) const {}

void DebugLogging::LogError(std::string_view message) const {
  if (debugType != DebugTypes::Console) return;
  platform::Log::Error(prefix + std::string(message));
}

}  // namespace core
