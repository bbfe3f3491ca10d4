#pragma once
// SoundClip: a decoded sound, 16-bit samples, mono or stereo. LoadSoundFile reads one from
// a WAV (.wav, see wav.h) or Ogg Vorbis (.ogg, see ogg_vorbis.h) file, chosen by the
// file's extension.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct SoundClip {
  int sampleRate = 0;
  int channels = 0;              // 1 or 2
  std::vector<int16_t> samples;  // frames × channels, interleaved

  size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double Seconds() const {
    return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
  }
};

// The longest sound a compressed file may decode to. A few kilobytes of Vorbis can claim
// hours of silence; decoding stops and refuses the file past this.
inline constexpr double kMaxSoundSeconds = 600.0;

// Reads and decodes a file; the error starts with the file as Content::DisplayPath shows it.
bool LoadSoundFile(const std::filesystem::path& file, SoundClip& clip, std::string& error);

}  // namespace platform
