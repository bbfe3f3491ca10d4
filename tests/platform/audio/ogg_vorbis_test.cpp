// Ogg Vorbis decoding: the tones scripts/make-sounds --seeds encodes come back as they were
// written, loops join without a step, and damaged or unsupported files are refused with a
// reason instead of playing short, garbled or without end.
#include "platform/audio/ogg_vorbis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/audio/ogg_bytes.h"
#include "support/fuzz_corpus.h"

namespace oggvorbistest {
using namespace audiotest;
using platform::SoundClip;

constexpr double kTau = 6.283185307179586;

std::string Seed(const char* name) {
  std::string bytes = testsupport::FuzzCorpusFile(std::string("ogg_vorbis/") + name);
  EXPECT_GT(bytes.size(), 1000u) << name;
  return bytes;
}

bool Parse(const std::string& bytes, SoundClip& clip, std::string& error,
           double maxSeconds = platform::kMaxSoundSeconds) {
  return platform::ParseOggVorbis(Bytes(bytes), clip, error, maxSeconds);
}

// A sine as the seed script writes it (16-bit, 32767 at full scale).
double Sine(double amplitude, double hz, int rate, double frame) {
  return amplitude * 32767.0 * std::sin(kTau * hz * frame / rate);
}

// The root mean square difference between one channel of the clip, from `from` for
// `count` frames, and `expected(frame)`.
double RmsError(const SoundClip& clip, int channel, size_t from, size_t count,
                const std::function<double(size_t)>& expected) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) {
    const double d = clip.samples[i * clip.channels + channel] - expected(i);
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(OggVorbisTest, DecodesTheTonesAsWritten) {
  struct Case {
    const char* file;
    int rate, channels;
    // Each channel's tone: amplitude, frequency.
    std::vector<std::pair<double, double>> tones;
  };
  const Case cases[] = {
      {"tone_mono.ogg", 22050, 1, {{0.5, 441.0}}},
      {"tone_stereo.ogg", 44100, 2, {{0.5, 441.0}, {0.25, 882.0}}},
  };
  for (const Case& c : cases) {
    SoundClip clip;
    std::string error;
    ASSERT_TRUE(Parse(Seed(c.file), clip, error)) << c.file << ": " << error;
    EXPECT_EQ(clip.sampleRate, c.rate) << c.file;
    EXPECT_EQ(clip.channels, c.channels) << c.file;
    // Exactly the samples written: the last packet decodes past the end, which is cut.
    ASSERT_EQ(clip.Frames(), 4410u) << c.file;
    for (int ch = 0; ch < c.channels; ++ch) {
      const auto [amplitude, hz] = c.tones[ch];
      // Lossy coding stays within 1% of the loudest tone's amplitude (0.5); a swapped
      // channel, a wrong scale or a shifted start is far off.
      const double rms = RmsError(clip, ch, 0, clip.Frames(),
                                  [&](size_t i) { return Sine(amplitude, hz, c.rate, i); });
      EXPECT_LT(rms, 0.01 * 0.5 * 32767.0) << c.file << " channel " << ch;
    }
  }
}

// The mono tone (441 Hz: 50 samples a cycle) with a loop of 50.5 cycles: played whole, its
// end would jump to the opposite phase at its start. The clip's start is taken from what
// follows the loop in the file and fades over into the loop's own start.
TEST(OggVorbisTest, ALoopStartsWhereItsEndLeadsAndFadesIntoItsOwnStart) {
  const size_t start = 500, length = 2525;
  for (const char* keys : {"LOOPSTART=500,LOOPLENGTH=2525", "loopstart=500,LoopLength=2525"}) {
    const std::string k(keys);
    const std::string file =
        WithComments(Seed("tone_mono.ogg"), {k.substr(0, k.find(',')), k.substr(k.find(',') + 1)});
    SoundClip clip;
    std::string error;
    ASSERT_TRUE(Parse(file, clip, error)) << keys << ": " << error;
    ASSERT_EQ(clip.Frames(), length) << keys;
    const auto tone = [](double frame) { return Sine(0.5, 441.0, 22050, frame); };
    const size_t blend = std::lround(platform::kLoopBlendSeconds * 22050);
    const double tolerance = 0.01 * 0.5 * 32767.0;
    // First: what follows the loop's end in the file; then, over the fade, between that
    // and the loop's own samples.
    EXPECT_NEAR(clip.samples[0], tone(start + length), tolerance) << keys;
    for (size_t i = 0; i < blend; ++i) {
      const double own = tone(start + i), next = tone(start + length + i);
      EXPECT_GE(clip.samples[i], std::min(own, next) - tolerance) << keys << " at " << i;
      EXPECT_LE(clip.samples[i], std::max(own, next) + tolerance) << keys << " at " << i;
    }
    // After the fade: the loop's own samples.
    EXPECT_LT(RmsError(clip, 0, blend, length - blend, [&](size_t i) { return tone(start + i); }),
              tolerance)
        << keys;
    // Repeating, the end runs into the start as smoothly as a sine runs anywhere: the
    // second difference at the seam is about (2π 441 / 22050)² of the amplitude.
    const double seam = clip.samples[length - 2] - 2.0 * clip.samples[length - 1] + clip.samples[0];
    EXPECT_LT(std::abs(seam), 3.0 * 0.5 * 32767.0 * std::pow(kTau * 441.0 / 22050, 2)) << keys;
  }
  // Without audio after the loop there is nothing to fade from: the stretch as it is.
  SoundClip clip;
  std::string error;
  ASSERT_TRUE(
      Parse(WithComments(Seed("tone_mono.ogg"), {"LOOPSTART=10", "LOOPLENGTH=4400"}), clip, error))
      << error;
  ASSERT_EQ(clip.Frames(), 4400u);
  EXPECT_LT(RmsError(clip, 0, 0, 4400, [](size_t i) { return Sine(0.5, 441.0, 22050, 10.0 + i); }),
            0.01 * 0.5 * 32767.0);
}

TEST(OggVorbisTest, RefusesDamagedAndUnsupportedFiles) {
  const std::string good = Seed("tone_mono.ogg");
  const auto pages = Pages(good);
  ASSERT_GE(pages.size(), 3u);
  const platform::OggPage last = pages.back();
  // A copy with `edit` applied to the page, its checksum made right again.
  const auto patched = [&](size_t page, const std::function<void(std::string&, size_t)>& edit) {
    std::string bytes = good;
    edit(bytes, pages[page].offset);
    FixChecksum(bytes, pages[page]);
    return bytes;
  };
  const auto withGranule = [&](int64_t granule) {
    return patched(pages.size() - 1, [&](std::string& b, size_t at) {
      for (int i = 0; i < 8; ++i)
        b[at + 6 + i] = static_cast<char>((static_cast<uint64_t>(granule) >> (8 * i)) & 0xFF);
    });
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // a fragment of the error
    double maxSeconds = platform::kMaxSoundSeconds;
  };
  const Case cases[] = {
      {"empty", "", "not an Ogg file"},
      {"another format", "RIFF" + good.substr(4), "not an Ogg file"},
      {"cut inside the last page", good.substr(0, good.size() - 10),
       "truncated: page 2 (byte " + std::to_string(last.offset) + ") needs"},
      {"cut inside a page header", good.substr(0, last.offset + 20), "cut short inside its header"},
      {"the last page missing", good.substr(0, last.offset),
       "truncated: the last page does not end the stream"},
      {"a byte changed",
       [&] {
         std::string b = good;
         b[last.bodyOffset + 5] ^= 0x10;
         return b;
       }(),
       "page 2 (byte " + std::to_string(last.offset) +
           ") is damaged (its checksum does not match)"},
      {"data after the end", good + "ID3", "other data where page 3 should start"},
      {"a page missing", good.substr(0, pages[1].offset) + good.substr(last.offset),
       "page 1 is out of sequence (numbered 2"},
      {"a second stream", patched(2, [](std::string& b, size_t at) { b[at + 14] ^= 1; }),
       "page 2 belongs to a second stream"},
      {"another codec",
       patched(0, [](std::string& b, size_t at) { b.replace(at + 28, 7, "OpusHea"); }),
       "not Vorbis audio"},
      {"an unknown Ogg version", patched(1, [](std::string& b, size_t at) { b[at + 4] = 1; }),
       "page 1 (byte " + std::to_string(pages[1].offset) + "): unknown Ogg version 1"},
      {"no start flag", patched(0, [](std::string& b, size_t at) { b[at + 5] = 0; }),
       "the first page does not start a stream"},
      {"an end flag too early", patched(1, [](std::string& b, size_t at) { b[at + 5] |= 4; }),
       "page 1 ends the stream but more pages follow"},
      {"damaged setup",
       patched(1,
               [&](std::string& b, size_t at) {
                 // The setup header follows the short comment header: scramble its codebooks.
                 for (size_t i = pages[1].bodyOffset + 200; i < pages[1].bodyOffset + 400; ++i)
                   b[i] = static_cast<char>(b[i] * 7 + 3);
                 (void)at;
               }),
       "damaged Vorbis setup header"},
      {"longer than allowed", good, "its pages give 0.2 s of audio; sounds may be at most 0.1 s",
       0.1},
      {"more audio than the pages say", withGranule(100), "decodes to more than 0.1 s of audio",
       0.1},
      {"less audio than the pages say", withGranule(100000), "the audio stops after 4"},
      {"no position at the end", withGranule(-1), "the last page gives no stream position"},
      {"a loop start alone", WithComments(good, {"LOOPSTART=10"}), "LOOPSTART without LOOPLENGTH"},
      {"a loop length alone", WithComments(good, {"LOOPLENGTH=10"}),
       "LOOPLENGTH without LOOPSTART"},
      {"a loop start that is no count", WithComments(good, {"LOOPSTART=1e3", "LOOPLENGTH=10"}),
       "LOOPSTART \"1e3\" is not a sample count"},
      {"a negative loop length", WithComments(good, {"LOOPSTART=0", "LOOPLENGTH=-5"}),
       "LOOPLENGTH \"-5\" is not a sample count"},
      {"an empty loop", WithComments(good, {"LOOPSTART=0", "LOOPLENGTH=0"}), "LOOPLENGTH is 0"},
      {"a loop past the end", WithComments(good, {"LOOPSTART=4000", "LOOPLENGTH=411"}),
       "the loop (LOOPSTART 4000, LOOPLENGTH 411) ends past the sound's 4410 samples"},
      {"a loop far past the end",
       WithComments(good, {"LOOPSTART=999999999999", "LOOPLENGTH=999999999999"}),
       "ends past the sound's 4410 samples"},
  };
  for (const Case& c : cases) {
    SoundClip clip;
    clip.sampleRate = 123;  // left alone on failure
    std::string error;
    EXPECT_FALSE(Parse(c.bytes, clip, error, c.maxSeconds)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(clip.sampleRate, 123) << c.what;
  }
  // The comment rewriting used above keeps a good file good.
  SoundClip clip;
  std::string error;
  EXPECT_TRUE(Parse(WithComments(good, {"TITLE=tone"}), clip, error)) << error;
  EXPECT_EQ(clip.Frames(), 4410u);
}

// stb_vorbis takes the comment header's lengths on trust: one near 2^31 overflows its sums
// and it writes outside its memory; a count past the header's end made it read a list it
// never got. The loader checks every length against what is left first.
TEST(OggVorbisTest, RefusesCommentHeadersWhoseLengthsDoNotFit) {
  const std::string good = Seed("tone_mono.ogg");
  const std::string id = "\x03vorbis";
  const auto text = [](const std::string& s) { return Le32(static_cast<uint32_t>(s.size())) + s; };
  struct Case {
    const char* what;
    std::string packet;
    const char* message;
  };
  const Case cases[] = {
      {"a vendor past the end", id + Le32(0x7FFFFFFF) + "abc" + Le32(0) + "\x01",
       "the comment header's vendor text runs past its end"},
      {"more comments than bytes", id + text("v") + Le32(0x40000000) + text("A=1") + "\x01",
       "the comment header claims more comments than it holds"},
      {"a comment past the end", id + text("v") + Le32(2) + text("A=1") + Le32(0xFFFFFFF0) + "\x01",
       "comment 1 runs past the end of the comment header"},
      {"no end mark", id + text("v") + Le32(1) + text("A=1") + "\x00",
       "the comment header has no end mark"},
      {"cut before the end mark", id + text("v") + Le32(1) + text("A=1"),
       "the comment header has no end mark"},
      {"a setup header where the comments belong", "\x05vorbis" + text("v") + Le32(0) + "\x01",
       "the second packet is not a Vorbis comment header"},
      {"too large", id + text("v") + Le32(1) + text("A=" + std::string(70000, 'x')) + "\x01",
       "the comment header is missing or longer than 64 KiB"},
  };
  for (const Case& c : cases) {
    SoundClip clip;
    std::string error;
    EXPECT_FALSE(Parse(WithCommentPacket(good, c.packet), clip, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  SoundClip clip;
  std::string error;
  // Within bounds all is well: an empty vendor, no comments, a long but allowed comment.
  for (const std::string& packet :
       {id + text("") + Le32(0) + "\x01",
        id + text("v") + Le32(1) + text("A=" + std::string(60000, 'x')) + "\x01"}) {
    EXPECT_TRUE(Parse(WithCommentPacket(good, packet), clip, error)) << error;
    EXPECT_EQ(clip.Frames(), 4410u);
  }
}

// Files fuzz_ogg_vorbis found (kept in fuzz/corpus/ogg_vorbis/), each of which made
// stb_vorbis do something undefined.
TEST(OggVorbisTest, RefusesTheFilesTheFuzzerFound) {
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      // A comment count past the header's end: stb read a list it never got.
      {"found_comment_count_past_the_header.ogg",
       "the comment header claims more comments than it holds"},
      // A codebook of thousands of dimensions: a power far beyond int converted to int.
      {"found_codebook_of_many_dimensions.ogg", "damaged Vorbis setup header"},
      // A 31-bit codeword: its mask overflows int (the decoder file is built to wrap).
      {"found_codeword_of_31_bits.ogg", "damaged Vorbis audio packets after 2304 samples"},
  };
  for (const auto& c : cases) {
    SoundClip clip;
    std::string error;
    EXPECT_FALSE(Parse(Seed(c.file), clip, error)) << c.file;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
  }
}

}  // namespace oggvorbistest
