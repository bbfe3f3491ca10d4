#pragma once
// Audio: the audio toolkit. Sounds and music are played by string identifier, either
// flat or at a position in the world; each sound belongs to a named category ("Music",
// "Superpower", ...) whose volume scales it, under a master volume.
//
// The toolkit keeps which identifiers are playing (a sound counts as playing from Play
// until it, or its category, is stopped) and records the latest kRecordCapacity plays,
// with their position and volume, for tests and tools. Playing an identifier that is
// already playing does not add a second entry.
//
// A sound's category comes from the sound library (LoadSoundLibrary, or SetSoundCategory
// one by one); one the library does not know is in the unnamed category "" at full
// category volume.
//
// Out loud: the desktop front-end opens the output device (OpenDevice). Until then, and
// whenever no device opens (no OpenAL in the build, no sound card, CI), the toolkit is
// silent and everything above holds unchanged. With a device, each play of a library
// sound starts a voice at the sound's volume × VolumeOf(id), placed in the world when the
// sound is positional and a position is given; volume changes reach the voices at once;
// a looping sound already playing keeps its one voice, a one-shot played again overlaps.
// Update (once a frame) frees finished voices, and a one-shot sound whose voices have all
// finished stops counting as playing.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_library.h"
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

  // Which category a sound belongs to (LoadSoundLibrary sets every library sound's).
  static void SetSoundCategory(std::string_view id, std::string_view category);
  static std::string_view CategoryOf(std::string_view id);

  // Volumes are kept in [0, 1]. A category never set plays at 1.
  static void SetCategoryVolume(std::string_view category, float volume);
  static float CategoryVolume(std::string_view category);
  // Every category a sound belongs to or a volume was set for, the unnamed one ("")
  // included, in name order.
  static std::vector<std::string> Categories();
  static void SetMasterVolume(float volume);
  static float MasterVolume() { return s.masterVolume; }
  // The volume the sound would play at now.
  static float VolumeOf(std::string_view id);

  // The retained plays, oldest first, and how many plays there were in all.
  static std::vector<PlayRecord> RecentlyPlayed();
  static int64_t TotalPlayed() { return s.totalPlayed; }
  // The identifiers playing now, in the order they started.
  static const std::vector<std::string>& Playing() { return s.playing; }

  // Nothing playing, nothing recorded, no library, every volume 1, the listener at the
  // origin. An open device stays open (silent until the next library).
  static void Reset();

  // The sound library. Replaces the library in use and sets each sound's category; with
  // a device open its clips are loaded onto it. Entries with problems are left out and
  // the problems (each naming the file and the field) come back in `error`, one a line,
  // with false. Without a file: the content folder's data/audio/library.json.
  static bool LoadSoundLibrary(std::string& error);
  static bool LoadSoundLibrary(const std::filesystem::path& file, std::string& error);
  static const SoundLibrary& Library() { return s.library; }

  // The output device. False with `error` when none opens; the toolkit then stays silent.
  // Opening again while open does nothing. Closing silences every voice; what counts as
  // playing is kept.
  static bool OpenDevice(std::string& error);
  static void CloseDevice();
  static bool DeviceOpen();
  static std::string DeviceName();

  // Where the ears are: positional sounds are heard from here (usually the main camera,
  // set every frame). Forward and up need not be normalised.
  struct ListenerPose {
    Vector3 position;
    Vector3 forward = Vector3(0.0f, 0.0f, 1.0f);
    Vector3 up = Vector3(0.0f, 1.0f, 0.0f);
  };
  static void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up);
  static const ListenerPose& Listener() { return s.listener; }

  // Once a frame: frees finished voices; one-shot sounds with no voice left stop playing.
  // Does nothing without a device.
  static void Update();

  // The voices sounding now, as the device reports them (empty without a device).
  struct VoiceInfo {
    std::string id;
    float gain = 0.0f;  // the sound's volume × VolumeOf(id)
    bool loop = false;
    std::optional<Vector3> position;  // empty: flat
    bool playing = false;
  };
  static std::vector<VoiceInfo> Voices();

 private:
  static bool Start(std::string_view id, std::optional<Vector3> position);
  static void StartVoice(std::string_view id, const std::optional<Vector3>& position);
  static void StopVoices(std::string_view id);
  static void ReapVoices();
  static void RefreshGains();
  static void UploadClips();
  static void ResumeLoops();

  struct Voice {
    std::string id;
    uint32_t handle = 0;
    bool loop = false;
  };

  struct State {
    std::vector<std::string> playing;
    std::map<std::string, std::string, std::less<>> categories;
    std::map<std::string, float, std::less<>> categoryVolumes;
    float masterVolume = 1.0f;
    std::array<PlayRecord, kRecordCapacity> ring{};
    int64_t totalPlayed = 0;
    SoundLibrary library;
    ListenerPose listener;
    // With a device: each library sound's clips on it, and the voices in start order.
    std::map<std::string, std::vector<uint32_t>, std::less<>> clips;
    std::vector<Voice> voices;
    std::set<std::string, std::less<>> warnedUnknown;  // ids played that the library lacks
    uint32_t pickState = 0x9E3779B9u;                  // picks among a sound's files
  };
  static State s;
};

}  // namespace platform
