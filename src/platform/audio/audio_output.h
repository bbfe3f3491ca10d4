#pragma once
// The audio output behind platform::Audio: an OpenAL device with its clips (buffers) and
// a pool of voices (sources). Positions are in the game's coordinates (left-handed: +X
// right, +Y up, +Z forward); the output converts them to OpenAL's right-handed ones.
// Built without OpenAL, Open always fails and the toolkit stays silent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/math/vector3.h"

namespace platform::detail {

struct VoiceSettings {
  float gain = 1.0f;
  bool loop = false;
  // Placed in the world with linear fall-off between the two distances; empty: flat,
  // at the listener.
  std::optional<Vector3> position;
  float referenceDistance = 2.0f;
  float maxDistance = 50.0f;
};

// A voice as the device reports it.
struct VoiceState {
  float gain = 0.0f;
  bool loop = false;
  bool positional = false;
  Vector3 position;
  bool playing = false;
};

class AudioOutput {
 public:
  static constexpr int kMaxVoices = 32;

  // nullptr with `error` set when there is no OpenAL in this build or no device opens.
  static std::unique_ptr<AudioOutput> Open(std::string& error);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  std::string DeviceName() const;

  // A clip for voices to play; 0 when the device refuses it.
  uint32_t AddClip(const SoundClip& clip);
  // Stops every voice and forgets every clip.
  void ClearClips();

  // Starts a clip on a free voice; 0 when all kMaxVoices are taken (release one first).
  uint32_t StartVoice(uint32_t clip, const VoiceSettings& settings);
  void SetVoiceGain(uint32_t voice, float gain);
  // Stops the voice and frees it for another clip.
  void ReleaseVoice(uint32_t voice);
  VoiceState Inspect(uint32_t voice) const;

  void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up);

 private:
  struct Impl;
  explicit AudioOutput(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace platform::detail
