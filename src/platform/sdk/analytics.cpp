/*
 * Drops design events until the SDK is initialised, then keeps them in a bounded in-memory list
 * and, when a path is set, appends them to a file as JSON lines. Both public overloads go through
 * Send, and all state sits in one static struct that Reset replaces whole.
 */
#include "platform/sdk/analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace platform {

Analytics::State Analytics::s;

void Analytics::NewDesignEvent(std::string_view name) { Send(name, std::nullopt); }
void Analytics::NewDesignEvent(std::string_view name, float value) { Send(name, value); }

void Analytics::Send(std::string_view name, std::optional<float> value) {
  if (!s.initialised) {
    Log::Warning("Analytics: design event \"" + std::string(name) +
                 "\" was sent before the SDK was initialised; it is dropped.");
    return;
  }
  // With 4096 events kept, the oldest makes room for the new one, so the list never grows past the
  // cap.
  if (s.events.size() >= kMaxKeptEvents) s.events.erase(s.events.begin());
  s.events.push_back({std::string(name), value});

  if (s.outputFile.empty()) return;
  nlohmann::json line = {{"event", std::string(name)}};
  if (value) line["value"] = *value;
  std::ofstream out(s.outputFile, std::ios::app | std::ios::binary);
  if (out) out << line.dump() << '\n';
  if (!out && !s.reportedWriteFailure) {
    // Once per file: analytics must never disturb play.
    s.reportedWriteFailure = true;
    Log::Warning("Analytics: cannot append to " + s.outputFile.string() +
                 "; events are kept in memory only.");
  }
}

void Analytics::SetOutputFile(std::filesystem::path file) {
  s.outputFile = std::move(file);
  // A new path gets its own warning if writing to it fails.
  s.reportedWriteFailure = false;
}

void Analytics::Reset() { s = State{}; }

}  // namespace platform
