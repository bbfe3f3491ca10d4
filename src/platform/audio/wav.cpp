/*
 * Decodes a WAV file held in memory into interleaved 16-bit samples. ParseWav walks the RIFF
 * chunks, checking each declared size against the bytes left before it touches the body, and
 * remembers the fmt and data chunks, which may come in either order. ReadFormat admits only
 * layouts the sample loops can read, so the conversion after the walk needs no format checks of
 * its own. The clip is written only once everything has passed; a failure leaves it as it was.
 */
#include "platform/audio/wav.h"

#include <cstring>
#include <optional>

namespace platform {

namespace {
// Bytes are combined by shifts, so the result does not depend on the host's byte order or on
// alignment: 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by every WAVE sub-format GUID; its first two bytes are the format tag.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Format {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  int blockAlign = 0;
};

bool ReadFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "fmt chunk is " + std::to_string(size) + " bytes, needs at least 16";
    return false;
  }
  uint16_t tag = U16(p);
  if (tag == kFormatExtensible) {
    // The sub-format GUID takes bytes 24 to 39 of the chunk, hence the 40; its first two bytes
    // then replace the tag.
    if (size < 40) {
      error = "extensible fmt chunk is " + std::to_string(size) + " bytes, needs 40";
      return false;
    }
    const uint8_t* guid = p + 24;
    if (std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) != 0) {
      error = "unknown sub-format in the extensible fmt chunk";
      return false;
    }
    tag = U16(guid);
  }
  if (tag != kFormatPcm) {
    error = "format " + std::to_string(tag) + (tag == 3 ? " (floating point)" : "") +
            " is not supported; only uncompressed PCM is";
    return false;
  }
  f.channels = U16(p + 2);
  // A rate of 2^31 or more turns negative here and is caught by the lower bound of the range
  // check.
  f.sampleRate = static_cast<int>(U32(p + 4));
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.channels != 1 && f.channels != 2) {
    error = std::to_string(f.channels) + " channels; only mono and stereo are supported";
    return false;
  }
  if (f.bits != 8 && f.bits != 16) {
    error = std::to_string(f.bits) + "-bit samples; only 8- and 16-bit are supported";
    return false;
  }
  if (f.sampleRate < 1000 || f.sampleRate > 192000) {
    error = "sample rate " + std::to_string(f.sampleRate) + " Hz is out of range";
    return false;
  }
  // Stereo 16-bit must say 4 (2 * 16 / 8). Channels and bits are already checked, so a value that
  // matches is never zero and ParseWav can divide by it.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "block size " + std::to_string(f.blockAlign) + " does not match " +
            std::to_string(f.channels) + " channel(s) of " + std::to_string(f.bits) + " bits";
    return false;
  }
  return true;
}
}  // namespace

bool ParseWav(std::span<const uint8_t> bytes, SoundClip& clip, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  std::optional<Format> format;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t at = 12;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) {
      error = "truncated: a chunk header at byte " + std::to_string(at) + " is cut short";
      return false;
    }
    const uint8_t* header = bytes.data() + at;
    const std::string id(reinterpret_cast<const char*>(header), 4);
    const uint32_t size = U32(header + 4);
    const size_t left = bytes.size() - at - 8;
    if (size > left) {
      error = "truncated: the \"" + id + "\" chunk needs " + std::to_string(size) + " bytes, " +
              std::to_string(left) + " remain";
      return false;
    }
    const uint8_t* body = header + 8;
    if (id == "fmt ") {
      Format f;
      if (!ReadFormat(body, size, f, error)) return false;
      // If there are several fmt chunks the last one wins, as does the last data chunk.
      format = f;
    } else if (id == "data") {
      data = body;
      dataSize = size;
    }
    // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
    at += 8 + static_cast<size_t>(size) + (size & 1u);
  }
  if (!format) {
    error = "no fmt chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  // Rounds down, so a partial block at the end is dropped: 4002 bytes in blocks of 4 make 1000
  // frames.
  const size_t frames = dataSize / static_cast<size_t>(format->blockAlign);
  if (frames == 0) {
    error = "no samples in the data chunk";
    return false;
  }
  clip.sampleRate = format->sampleRate;
  clip.channels = format->channels;
  clip.samples.resize(frames * static_cast<size_t>(format->channels));
  if (format->bits == 16) {
    for (size_t i = 0; i < clip.samples.size(); ++i)
      clip.samples[i] = static_cast<int16_t>(U16(data + 2 * i));
  } else {
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    for (size_t i = 0; i < clip.samples.size(); ++i)
      clip.samples[i] = static_cast<int16_t>((data[i] - 128) * 256);
  }
  return true;
}

}  // namespace platform
