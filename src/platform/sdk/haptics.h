#pragma once
// Haptics: the vibration library of a phone, as the game reaches it. There is no
// vibration motor here, so this stand-in records what would have been played: each
// pattern started, each cancel and each plain vibration, in order (the latest
// kRecordCapacity of them, without allocating as they come).
//
// The capability switch says whether the device can play patterns at all; on a device
// that cannot, plays, cancels and vibrations do nothing and record nothing. The operating-system
// description is the text the platform reports for the device (phones put their API
// level in it); the stand-in reports one that names a recent API level.
//
// Pattern durations are the library's own, in hundredths of a second.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Haptics {
 public:
  Haptics() = delete;

  enum class Pattern {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6
  };

  struct Record {
    enum class Kind { Pattern = 0, Cancel = 1, Vibrate = 2 };
    Kind kind = Kind::Pattern;
    Pattern pattern = Pattern::Selection;  // for Kind::Pattern
    bool operator==(const Record&) const = default;
  };

  static constexpr int kRecordCapacity = 64;

  // The three durations the library gives for its impact patterns, in hundredths of a second.
  static constexpr int kLightDuration = 4;
  static constexpr int kMediumDuration = 7;
  static constexpr int kHeavyDuration = 10;
  static int LightDuration() { return kLightDuration; }
  static int MediumDuration() { return kMediumDuration; }
  static int HeavyDuration() { return kHeavyDuration; }

  // Capability: true unless a test or front-end says the device has no haptics.
  static bool IsSupported() { return s.supported; }
  static void SetSupported(bool supported) { s.supported = supported; }

  // The platform's description of the operating system ("... / API-33 (...)").
  static const std::string& OperatingSystemDescription() { return s.osDescription; }
  static void SetOperatingSystemDescription(std::string description) {
    s.osDescription = std::move(description);
  }

  // Starts a pattern (a running one keeps going unless cancelled first).
  static void PlayPattern(Pattern pattern);
  // Stops whatever is vibrating.
  static void Cancel();
  // The library's plain vibration.
  static void Vibrate();

  // The pattern started last and not cancelled since, if any.
  static std::optional<Pattern> CurrentPattern() { return s.current; }

  // The retained records, oldest first, and how many were ever recorded.
  static std::vector<Record> Recorded();
  static int64_t TotalRecorded() { return s.total; }
  // Forgets the records only.
  static void ClearRecords();

  // Back to the start: supported, the stand-in's description, nothing recorded.
  static void Reset();

 private:
  static void Add(Record record);

  struct State {
    bool supported = true;
    std::string osDescription = DefaultDescription();
    std::optional<Pattern> current;
    std::array<Record, kRecordCapacity> ring{};
    int64_t total = 0;
  };
  static std::string DefaultDescription();
  static State s;
};

}  // namespace platform
