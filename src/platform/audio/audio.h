#pragma once
// Audio: the audio toolkit. Sounds and music are played by string identifier, either
// flat or at a position in the world; each sound belongs to a named category ("Music",
// "Superpower", ...) whose volume scales it, under a master volume.
//
// This is the silent backend: it plays nothing aloud. It keeps which identifiers are
// playing (a sound counts as playing from Play until it, or its category, is stopped;
// without a sound library there are no clip lengths to end it) and records the latest
// kRecordCapacity plays, with their position and volume, for tests and tools. Playing
// an identifier that is already playing does not add a second entry.
//
// A sound's category comes from the sound library (SetSoundCategory); one the library
// does not know is in the unnamed category "" at full category volume.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector3.h"

namespace platform {

class Audio {
 public:
  Audio() = delete;

  struct PlayRecord {
    std::string id;
    std::optional<Vector3> position;  // empty for flat (2D) playback
    float volume = 1.0f;              // master × category volume at the time of playing
  };

  static constexpr int kRecordCapacity = 64;

  // Plays a sound; false (and nothing played) for an empty identifier.
  static bool Play(std::string_view id);
  static bool Play(std::string_view id, const Vector3& position);
  // Stops a sound; true when it was playing.
  static bool Stop(std::string_view id);
  static bool IsPlaying(std::string_view id);
  // Stops every playing sound of the category; returns how many.
  static int StopCategory(std::string_view category);

  // The sound library: which category a sound belongs to.
  static void SetSoundCategory(std::string_view id, std::string_view category);
  static std::string_view CategoryOf(std::string_view id);

  // Volumes are kept in [0, 1]. A category never set plays at 1.
  static void SetCategoryVolume(std::string_view category, float volume);
  static float CategoryVolume(std::string_view category);
  static void SetMasterVolume(float volume);
  static float MasterVolume() { return s.masterVolume; }
  // The volume the sound would play at now.
  static float VolumeOf(std::string_view id);

  // The retained plays, oldest first, and how many plays there were in all.
  static std::vector<PlayRecord> RecentlyPlayed();
  static int64_t TotalPlayed() { return s.totalPlayed; }
  // The identifiers playing now, in the order they started.
  static const std::vector<std::string>& Playing() { return s.playing; }

  // Nothing playing, nothing recorded, no library, every volume 1.
  static void Reset();

 private:
  static bool Start(std::string_view id, std::optional<Vector3> position);

  struct State {
    std::vector<std::string> playing;
    std::map<std::string, std::string, std::less<>> categories;
    std::map<std::string, float, std::less<>> categoryVolumes;
    float masterVolume = 1.0f;
    std::array<PlayRecord, kRecordCapacity> ring{};
    int64_t totalPlayed = 0;
  };
  static State s;
};

}  // namespace platform
