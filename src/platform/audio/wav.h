#pragma once
// WAV files: RIFF/WAVE with uncompressed PCM, 8- or 16-bit, mono or stereo (also in the
// "extensible" header that some editors write). Samples come out as 16-bit, interleaved.
// Anything else — compressed formats, other sample sizes, a file cut short — is refused
// with a message saying what is wrong.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct WavClip {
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

// Decodes a whole file held in memory. False with `error` (no file name) on failure.
bool ParseWav(std::span<const uint8_t> bytes, WavClip& clip, std::string& error);

// Reads and decodes a file; the error starts with the file as Content::DisplayPath shows it.
bool LoadWavFile(const std::filesystem::path& file, WavClip& clip, std::string& error);

}  // namespace platform
