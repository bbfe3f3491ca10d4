#pragma once
// Analytics: the analytics service's SDK, as the game reaches it. The game sends design
// events: a colon-separated name, optionally with a number. This stand-in keeps the
// events in memory (the latest kMaxKeptEvents, for tests and tools) and, when an output
// file is set, appends each as one JSON line:
//   {"event":"TrackStarted:L_0"}
//   {"event":"SessionLength","value":12.5}
//
// Events sent before Initialise are dropped with a warning, as the real SDK ignores them.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Analytics {
 public:
  Analytics() = delete;

  struct DesignEvent {
    std::string name;
    std::optional<float> value;
    bool operator==(const DesignEvent&) const = default;
  };

  static constexpr size_t kMaxKeptEvents = 4096;

  static void Initialise() { s.initialised = true; }
  static bool IsInitialised() { return s.initialised; }

  static void NewDesignEvent(std::string_view name);
  static void NewDesignEvent(std::string_view name, float value);

  // The events kept, oldest first.
  static const std::vector<DesignEvent>& Events() { return s.events; }
  static void ClearEvents() { s.events.clear(); }

  // Where events are appended as JSON lines; an empty path writes no file.
  static void SetOutputFile(std::filesystem::path file);
  static const std::filesystem::path& OutputFile() { return s.outputFile; }

  // Not initialised, no events, no file.
  static void Reset();

 private:
  static void Send(std::string_view name, std::optional<float> value);

  struct State {
    bool initialised = false;
    std::vector<DesignEvent> events;
    std::filesystem::path outputFile;
    bool reportedWriteFailure = false;
  };
  static State s;
};

}  // namespace platform
