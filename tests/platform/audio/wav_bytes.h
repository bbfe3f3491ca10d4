/*
 * Strings serve as byte buffers here: Put16 and Put32 append numbers low byte first, Chunk wraps a
 * body in its id and size, and Riff puts the outer header around chunks already joined. Wav16
 * chains these into a valid file, while tests call the pieces directly to get wrong sizes, orders
 * and formats.
 */
#pragma once
// Builds WAV files byte by byte for the audio tests: good ones and deliberately broken ones.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string s = id;
  Put32(s, static_cast<uint32_t>(body.size()));
  s += body;
  // The pad byte comes after the size was written and isn't counted in it: "abc" gives size 3 but
  // 12 bytes in all.
  if (body.size() % 2) s += '\0';
  return s;
}

// A fmt chunk body; blockAlign 0 means the right one.
inline std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                           uint16_t blockAlign = 0) {
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame. A non-zero argument is written as it stands,
  // and the byte rate below follows it.
  if (!blockAlign) blockAlign = static_cast<uint16_t>(channels * bits / 8);
  std::string s;
  Put16(s, tag);
  Put16(s, channels);
  Put32(s, rate);
  Put32(s, rate * blockAlign);
  Put16(s, blockAlign);
  Put16(s, bits);
  return s;
}

inline std::string Riff(const std::string& chunks) {
  std::string s = "RIFF";
  // The size counts the 4 bytes of "WAVE" and the chunks, not the 8 bytes before them.
  Put32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}

inline std::string Samples16(const std::vector<int16_t>& samples) {
  std::string s;
  for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
  return s;
}

// A plain 16-bit PCM file.
inline std::string Wav16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
  return Riff(Chunk("fmt ", FmtBody(1, channels, rate, 16)) + Chunk("data", Samples16(samples)));
}

// A mono sine tone.
inline std::vector<int16_t> Tone(double hz, double seconds, uint32_t rate = 22050,
                                 double amplitude = 0.5) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(
        std::lround(amplitude * 32767.0 * std::sin(6.283185307179586 * hz * i / rate)));
  return out;
}

}  // namespace audiotest
