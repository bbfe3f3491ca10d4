#include "core/debug_logging.h"

#include <utility>

#include "platform/engine/log.h"

namespace core {

DebugLogging::DebugLogging(DebugTypes debugType, std::string prefix)
    : debugType_(debugType == DebugTypes::None ? DebugTypes::None : DebugTypes::Console),
      prefix_(std::move(prefix)) {
  if (!prefix_.empty() && prefix_.back() != ' ') prefix_ += ' ';
}

void DebugLogging::Log(std::string_view) const {}

void DebugLogging::LogWarning(std::string_view) const {}

void DebugLogging::LogError(std::string_view message) const {
  if (debugType_ != DebugTypes::Console) return;
  platform::Log::Error(prefix_ + std::string(message));
}

}  // namespace core
