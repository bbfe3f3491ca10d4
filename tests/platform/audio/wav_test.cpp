// WAV decoding: the layouts real files come in, and broken files refused with a reason.
#include "platform/audio/wav.h"

#include <gtest/gtest.h>

#include "platform/audio/wav_bytes.h"

namespace {
using namespace audiotest;
using platform::SoundClip;

// Passes the string to the parser as a pointer and a length, without copying. The length matters:
// WAV data is full of zero bytes, so nothing may treat one as the end.
bool Parse(const std::string& bytes, SoundClip& clip, std::string& error) {
  return platform::ParseWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, clip,
                            error);
}

TEST(WavTest, DecodesPcmLayouts) {
  // The extensible header as editors write it: 22 extra bytes ending in the PCM GUID.
  std::string extensible = FmtBody(0xFFFE, 2, 48000, 16);
  // The 22 counts what follows it: 2 bytes of valid bits per sample, 4 of channel mask and 16 of
  // GUID.
  Put16(extensible, 22);
  Put16(extensible, 16);
  Put32(extensible, 3);  // front left | front right
  extensible += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);

  struct Case {
    const char* what;
    std::string bytes;
    int rate, channels;
    std::vector<int16_t> samples;
  };
  // All layouts come out as 16-bit samples. An 8-bit byte b becomes (b - 128) * 256, so 0x80 gives
  // 0, 0xFF gives 32512 and 0x00 gives -32768; its string has an explicit length because it ends
  // in a zero byte. In the last case three samples fill one stereo frame and half of another, so
  // only the first two remain.
  const Case cases[] = {
      {"16-bit mono",
       Wav16(1, 22050, {0, 1000, -1000, 32767, -32768}),
       22050,
       1,
       {0, 1000, -1000, 32767, -32768}},
      {"16-bit stereo", Wav16(2, 44100, {1, -1, 2, -2}), 44100, 2, {1, -1, 2, -2}},
      {"8-bit is unsigned around 128",
       Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 8)) + Chunk("data", std::string("\x80\xFF\x00", 3))),
       8000,
       1,
       {0, 127 * 256, -128 * 256}},
      {"extensible header",
       Riff(Chunk("fmt ", extensible) + Chunk("data", Samples16({5, 6}))),
       48000,
       2,
       {5, 6}},
      {"other chunks, an odd-sized one padded, data before fmt",
       Riff(Chunk("LIST", "abc") + Chunk("data", Samples16({7, 8, 9})) +
            Chunk("fmt ", FmtBody(1, 1, 22050, 16))),
       22050,
       1,
       {7, 8, 9}},
      {"a trailing half frame is dropped",
       Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16)) + Chunk("data", Samples16({1, 2, 3}))),
       22050,
       2,
       {1, 2}},
  };
  for (const Case& c : cases) {
    SoundClip clip;
    std::string error;
    // An assert, since the clip's fields mean nothing after a refusal.
    ASSERT_TRUE(Parse(c.bytes, clip, error)) << c.what << ": " << error;
    EXPECT_EQ(clip.sampleRate, c.rate) << c.what;
    EXPECT_EQ(clip.channels, c.channels) << c.what;
    EXPECT_EQ(clip.samples, c.samples) << c.what;
  }
}

TEST(WavTest, RefusesBrokenAndUnsupportedFiles) {
  // This tone takes 440 bytes of samples, so cutting 10 off the end leaves the 430 named in the
  // first truncation message.
  const std::string good = Wav16(1, 22050, Tone(440.0, 0.01));
  // A valid format chunk, so that the last two cases get past the format checks and fail on the
  // data.
  const std::string fmt16 = Chunk("fmt ", FmtBody(1, 1, 22050, 16));
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // a fragment of the error
  };
  // Each case is broken in one respect, so its message shows which check refused it. The header
  // cut keeps 12 bytes of RIFF header, 8 of chunk header, 16 of format and 3 more, so the
  // incomplete header starts at byte 36. A 16-bit stereo frame takes 4 bytes, which makes a
  // declared block size of 2 contradictory.
  const Case cases[] = {
      {"empty", "", "not a WAV file"},
      {"another format", "OggS" + good.substr(4), "not a WAV file"},
      {"cut inside the data", good.substr(0, good.size() - 10),
       "truncated: the \"data\" chunk needs 440 bytes, 430 remain"},
      {"cut inside a chunk header", good.substr(0, 12 + 8 + 16 + 3),
       "truncated: a chunk header at byte 36"},
      {"floating point", Riff(Chunk("fmt ", FmtBody(3, 1, 22050, 32)) + Chunk("data", "abcd")),
       "format 3 (floating point)"},
      {"compressed", Riff(Chunk("fmt ", FmtBody(2, 1, 22050, 4, 256)) + Chunk("data", "ab")),
       "only uncompressed PCM"},
      {"24-bit", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 24)) + Chunk("data", "abc")),
       "24-bit samples"},
      {"surround", Riff(Chunk("fmt ", FmtBody(1, 6, 22050, 16)) + Chunk("data", "abcd")),
       "6 channels"},
      {"block size lies", Riff(Chunk("fmt ", FmtBody(1, 2, 22050, 16, 2)) + Chunk("data", "abcd")),
       "block size 2"},
      {"short fmt", Riff(Chunk("fmt ", "abcd") + Chunk("data", "abcd")), "fmt chunk is 4 bytes"},
      {"no fmt", Riff(Chunk("data", "abcd")), "no fmt chunk"},
      {"no data", Riff(fmt16), "no data chunk"},
      {"no samples", Riff(fmt16 + Chunk("data", "")), "no samples"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so an error left by an earlier one cannot satisfy the search below.
    SoundClip clip;
    std::string error;
    EXPECT_FALSE(Parse(c.bytes, clip, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
