/*
 * Turns the bytes of an Ogg Vorbis file into a 16-bit SoundClip. CheckStream goes first: it splits
 * the file into pages, checks that they form one unbroken stream, and has CheckComments measure
 * the lengths in the comment header, all before stb_vorbis sees a byte. ParseOggVorbis then
 * decodes frame by frame under a length limit and trims the result to the position the last page
 * gives. ApplyLoop finally cuts the clip to its loop if the comments name one. The caller's clip
 * is assigned only after every step has succeeded.
 */
#include "platform/audio/ogg_vorbis.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/ogg_page.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform {

namespace {

// What stb_vorbis's error codes mean for a file.
std::string DecoderError(int code) {
  // The result is a phrase without file name or position; ParseOggVorbis adds the sample count
  // when the error came during decoding.
  switch (code) {
    case VORBIS_outofmem:
      return "needs more than " + std::to_string(kVorbisDecoderBytes / 1024) +
             " KiB of decoder memory";
    case VORBIS_feature_not_supported:
      return "uses floor type 0 (an old Vorbis variant the decoder does not read)";
    case VORBIS_too_many_channels:
      return "has more channels than the decoder reads";
    case VORBIS_unexpected_eof:
      return "truncated: the Vorbis data ends early";
    case VORBIS_invalid_setup:
      return "damaged Vorbis setup header (its codebooks, floors or modes do not add up)";
    case VORBIS_invalid_stream:
      return "damaged Vorbis audio packets";
    default:
      return "damaged Vorbis data (decoder error " + std::to_string(code) + ")";
  }
}

// Comments are a title and a few tags; a larger header is refused (stb_vorbis keeps every
// comment in its fixed memory).
constexpr size_t kMaxCommentBytes = 64 * 1024;

// Lets a unique_ptr own the decoder, so every early return in ParseOggVorbis closes it.
struct StbClose {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// Packet `index` of the stream (counted from 0), assembled across pages; false when it is
// longer than `maxBytes` or the pages end first.
bool Packet(std::span<const uint8_t> bytes, const std::vector<OggPage>& pages, size_t index,
            size_t maxBytes, std::vector<uint8_t>& packet) {
  // Counts packets by their lacing values: 255 means the packet goes on, anything lower ends it.
  // Values 255, 255, 10 are one packet of 520 bytes, and a packet of exactly 255 bytes is 255
  // followed by 0. `current` is not reset between pages, which is how a packet split over two
  // pages is joined.
  size_t current = 0;
  packet.clear();
  for (const OggPage& page : pages) {
    size_t at = page.bodyOffset;
    for (size_t s = 0; s < page.segments; ++s) {
      const size_t lacing = bytes[page.offset + 27 + s];
      if (current == index) {
        // Tested before the copy, so the packet never grows past the limit.
        if (packet.size() + lacing > maxBytes) return false;
        packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + lacing));
      }
      // Moves on for packets that are not wanted too, since their bytes lie in front of the one
      // that is.
      at += lacing;
      if (lacing < 255) {
        if (current == index) return true;
        ++current;
      }
    }
  }
  return false;
}

// The comment header, whose lengths stb_vorbis takes on trust (a length near 2^31 overflows
// its sums and writes outside its memory): every length must fit in what is left.
bool CheckComments(std::span<const uint8_t> bytes, const std::vector<OggPage>& pages,
                   std::string& error) {
  std::vector<uint8_t> packet;
  // Packet 0 is the identification header, so the comment header is packet 1.
  if (!Packet(bytes, pages, 1, kMaxCommentBytes, packet)) {
    error = "the comment header is missing or longer than " +
            std::to_string(kMaxCommentBytes / 1024) + " KiB";
    return false;
  }
  static constexpr char kCommentId[] = "\x03vorbis";
  if (packet.size() < 7 || std::memcmp(packet.data(), kCommentId, 7) != 0) {
    error = "the second packet is not a Vorbis comment header";
    return false;
  }
  size_t at = 7;
  const auto length = [&](uint64_t& value) {
    // `at` never passes the packet's end, because each length is checked before it is added; the
    // subtraction therefore cannot wrap.
    if (packet.size() - at < 4) return false;
    value = static_cast<uint64_t>(packet[at]) | (static_cast<uint64_t>(packet[at + 1]) << 8) |
            (static_cast<uint64_t>(packet[at + 2]) << 16) |
            (static_cast<uint64_t>(packet[at + 3]) << 24);
    at += 4;
    return true;
  };
  uint64_t vendor = 0, count = 0;
  if (!length(vendor) || vendor > packet.size() - at) {
    error = "the comment header's vendor text runs past its end";
    return false;
  }
  at += vendor;
  // Each comment takes at least the 4 bytes of its own length, so 40 bytes left can hold at most
  // 10 comments.
  if (!length(count) || count > (packet.size() - at) / 4) {
    error = "the comment header claims more comments than it holds";
    return false;
  }
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t size = 0;
    if (!length(size) || size > packet.size() - at) {
      error = "comment " + std::to_string(i) + " runs past the end of the comment header";
      return false;
    }
    at += size;
  }
  // The header ends with a byte whose lowest bit must be set. `at` may equal the packet's size
  // here, so that is tested before the byte is read.
  if (at >= packet.size() || !(packet[at] & 1)) {
    error = "the comment header has no end mark";
    return false;
  }
  return true;
}

// The stream-level checks the decoder does not make. Sets `lastGranule` to the stream
// length the last pages give.
bool CheckStream(std::span<const uint8_t> bytes, int64_t& lastGranule, std::string& error) {
  std::vector<OggPage> pages;
  if (!ReadOggPages(bytes, pages, error)) return false;
  // There is at least one page: ReadOggPages refuses input too short to hold one.
  const OggPage& first = pages.front();
  if (!(first.flags & OggPage::kFirst)) {
    error = "the first page does not start a stream";
    return false;
  }
  static constexpr char kVorbisId[] = "\x01vorbis";
  if (first.bodySize < 7 || std::memcmp(bytes.data() + first.bodyOffset, kVorbisId, 7) != 0) {
    error = "not Vorbis audio (the Ogg stream holds another format)";
    return false;
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    const OggPage& page = pages[i];
    if (page.serial != first.serial) {
      error = "page " + std::to_string(i) +
              " belongs to a second stream (files holding several streams are not read)";
      return false;
    }
    // Only the distance from the first page counts, so numbering may start anywhere: if the first
    // page is 5, the third must be 7.
    if (page.sequence != first.sequence + i) {
      error = "page " + std::to_string(i) + " is out of sequence (numbered " +
              std::to_string(page.sequence) + "; a page is missing or repeated)";
      return false;
    }
    if ((page.flags & OggPage::kLast) && i + 1 != pages.size()) {
      error = "page " + std::to_string(i) + " ends the stream but more pages follow";
      return false;
    }
    // -1 is allowed here, as a page in the middle of a long packet ends none; the last page is
    // held to a stricter rule below.
    if (page.granule < -1) {
      error = "page " + std::to_string(i) + " gives an impossible stream position";
      return false;
    }
  }
  if (!(pages.back().flags & OggPage::kLast)) {
    error = "truncated: the last page does not end the stream";
    return false;
  }
  lastGranule = pages.back().granule;
  if (lastGranule < 0) {
    error = "the last page gives no stream position (it ends no packet)";
    return false;
  }
  return CheckComments(bytes, pages, error);
}

// Divides by `rate`, so callers must have checked the sample rate first.
std::string Seconds(size_t frames, int rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames) / rate);
  return text;
}

// Converts the decoder's -1..1 (which lossy coding may overshoot) to 16 bits.
int16_t ToSample(float v) {
  if (!(v == v)) return 0;  // NaN from damaged data
  // 1.0 scales to 32768, one more than 16 bits can hold, and is clamped to 32767; -1.0 fits
  // exactly as -32768.
  const float scaled = std::clamp(v * 32768.0f, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::lrint(scaled));
}

// The value of comment `key` ("KEY=value", key without regard to case), if present.
std::optional<std::string_view> Comment(const stb_vorbis_comment& comments, std::string_view key) {
  // Only the entry's letters are raised to upper case, so `key` must be passed in upper case. When
  // a key occurs twice, the first entry wins.
  for (int i = 0; i < comments.comment_list_length; ++i) {
    const std::string_view entry = comments.comment_list[i];
    // The size test comes first, so that entry[key.size()] is inside the text. An entry "KEY="
    // passes and gives an empty value.
    if (entry.size() <= key.size() || entry[key.size()] != '=') continue;
    bool same = true;
    for (size_t k = 0; k < key.size() && same; ++k)
      same = std::toupper(static_cast<unsigned char>(entry[k])) == key[k];
    if (same) return entry.substr(key.size() + 1);
  }
  return std::nullopt;
}

bool SampleCount(std::string_view key, std::string_view text, size_t& count, std::string& error) {
  // Twelve digits reach at most 999999999999, so the sum below cannot overflow a 64-bit size_t.
  // Signs, spaces and empty text are refused.
  const bool digits =
      !text.empty() && text.size() <= 12 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) {
    error = std::string(key) + " \"" + std::string(text.substr(0, 20)) + "\" is not a sample count";
    return false;
  }
  count = 0;
  for (const char c : text) count = count * 10 + static_cast<size_t>(c - '0');
  return true;
}

// Keeps the LOOPSTART/LOOPLENGTH stretch of `clip`, its start cross-faded from the audio
// after it (see the header).
bool ApplyLoop(const stb_vorbis_comment& comments, SoundClip& clip, std::string& error) {
  const auto startText = Comment(comments, "LOOPSTART");
  const auto lengthText = Comment(comments, "LOOPLENGTH");
  // Without either comment the clip stays whole, which is a success.
  if (!startText && !lengthText) return true;
  if (!startText || !lengthText) {
    error =
        std::string(startText ? "LOOPSTART without LOOPLENGTH" : "LOOPLENGTH without LOOPSTART") +
        " (a loop needs both)";
    return false;
  }
  size_t start = 0, length = 0;
  if (!SampleCount("LOOPSTART", *startText, start, error)) return false;
  if (!SampleCount("LOOPLENGTH", *lengthText, length, error)) return false;
  const size_t frames = clip.Frames();
  if (length == 0) {
    error = "LOOPLENGTH is 0";
    return false;
  }
  // Compared by subtraction, since start + length could wrap. With 1000 frames and a start of 900,
  // a length of 200 is refused because only 100 frames remain.
  if (start > frames || length > frames - start) {
    error = "the loop (LOOPSTART " + std::to_string(start) + ", LOOPLENGTH " +
            std::to_string(length) + ") ends past the sound's " + std::to_string(frames) +
            " samples";
    return false;
  }
  const size_t channels = static_cast<size_t>(clip.channels);
  const size_t after = frames - start - length;
  // At 44100 Hz the full blend is 2205 frames. It shrinks to the audio that follows the loop, and
  // to half the loop so that a short one keeps part of its own sound. With nothing after the loop
  // it is 0 and the loop plays uncorrected.
  const size_t blend = std::min(
      {static_cast<size_t>(std::lround(kLoopBlendSeconds * clip.sampleRate)), after, length / 2});
  // A copy, because the blend still reads the frames after the loop from the clip's own samples.
  std::vector<int16_t> loop(
      clip.samples.begin() + static_cast<std::ptrdiff_t>(start * channels),
      clip.samples.begin() + static_cast<std::ptrdiff_t>((start + length) * channels));
  // At the seam the clip continues with what followed the loop's end in the file; over
  // the blend it returns to its own first samples.
  const int16_t* next = clip.samples.data() + (start + length) * channels;
  // Reading `blend` frames from `next` stays inside the clip, as the blend is no longer than what
  // follows the loop. A blend of 0 skips the body and with it the division.
  for (size_t i = 0; i < blend; ++i) {
    // The weight of the loop's own samples rises in even steps: for a blend of 4 frames it is
    // 0.125, 0.375, 0.625, 0.875.
    const float own = (static_cast<float>(i) + 0.5f) / static_cast<float>(blend);
    for (size_t c = 0; c < channels; ++c) {
      const size_t k = i * channels + c;
      const float v = own * loop[k] + (1.0f - own) * next[k];
      loop[k] = static_cast<int16_t>(std::lrint(v));
    }
  }
  // Must come after the blend, because `next` points into the samples replaced here.
  clip.samples = std::move(loop);
  return true;
}

}  // namespace

bool ParseOggVorbis(std::span<const uint8_t> bytes, SoundClip& clip, std::string& error,
                    double maxSeconds) {
  // stb_vorbis takes the size as an int, so a larger file could not be passed on whole.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "too large (over 2 GiB)";
    return false;
  }
  int64_t lastGranule = -1;
  if (!CheckStream(bytes, lastGranule, error)) return false;

  // Every allocation of the decoder comes from this block: a file cannot make it take more.
  // Zeroed, so that what it reads of damaged data before writing is the same on every run.
  std::unique_ptr<char[]> memory = std::make_unique<char[]>(kVorbisDecoderBytes);
  const stb_vorbis_alloc alloc{memory.get(), kVorbisDecoderBytes};
  int code = 0;
  // Declared after `memory`, so the decoder is closed before the block it lives in is freed.
  std::unique_ptr<stb_vorbis, StbClose> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &alloc));
  if (!vorbis) {
    error = DecoderError(code);
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels != 1 && info.channels != 2) {
    error = std::to_string(info.channels) + " channels; only mono and stereo are supported";
    return false;
  }
  // The lower bound also keeps the rate from being 0 in the divisions that follow.
  if (info.sample_rate < 1000 || info.sample_rate > 192000) {
    error = "sample rate " + std::to_string(info.sample_rate) + " Hz is out of range";
    return false;
  }
  const int channels = info.channels;
  const auto rate = static_cast<int>(info.sample_rate);
  // At 44100 Hz, 600 seconds allow 26460000 frames. A negative limit counts as 0, as converting a
  // negative number to size_t would not give a usable bound.
  const auto maxFrames = static_cast<size_t>(std::max(0.0, maxSeconds) * rate);
  // Refuses an overlong file before any audio is decoded, and so bounds the reservation below. The
  // cast is sound because CheckStream refuses a negative position.
  if (static_cast<uint64_t>(lastGranule) > maxFrames) {
    error = "its pages give " + Seconds(static_cast<size_t>(lastGranule), rate) +
            " of audio; sounds may be at most " + Seconds(maxFrames, rate);
    return false;
  }

  std::vector<int16_t> samples;
  samples.reserve(static_cast<size_t>(lastGranule) * static_cast<size_t>(channels));
  size_t frames = 0;
  for (;;) {
    int frameChannels = 0;
    float** output = nullptr;
    const int n = stb_vorbis_get_frame_float(vorbis.get(), &frameChannels, &output);
    // No samples can mean the end or an error; the error code read after the loop tells them
    // apart.
    if (n <= 0) break;
    if (frameChannels != channels || !output) {
      error = "damaged Vorbis data (a frame with " + std::to_string(frameChannels) + " channels)";
      return false;
    }
    frames += static_cast<size_t>(n);
    // Tested again on what is really decoded, as the packets may hold more than the last page
    // says. It comes before the frame's samples are stored.
    if (frames > maxFrames) {
      error = "decodes to more than " + Seconds(maxFrames, rate) +
              " of audio (the longest sound allowed)";
      return false;
    }
    // The decoder gives one array per channel; the clip wants them interleaved, left and right in
    // turn for stereo.
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) samples.push_back(ToSample(output[c][i]));
  }
  if (const int failed = stb_vorbis_get_error(vorbis.get()); failed != VORBIS__no_error) {
    error = DecoderError(failed) + " after " + std::to_string(frames) + " samples";
    return false;
  }
  // The last page says where the audio ends; the final packet may decode past it.
  const auto length = static_cast<size_t>(lastGranule);
  // With too few frames the resize below would fill the gap with silence, so the file is refused
  // instead.
  if (frames < length) {
    error = "the audio stops after " + std::to_string(frames) +
            " samples, before the end its last page gives (" + std::to_string(length) + ")";
    return false;
  }
  // Only ever shortens: 10240 decoded frames with a last position of 10000 lose the final 240.
  samples.resize(length * static_cast<size_t>(channels));
  if (samples.empty()) {
    error = "no samples";
    return false;
  }

  SoundClip decoded;
  decoded.sampleRate = rate;
  decoded.channels = channels;
  decoded.samples = std::move(samples);
  // The comments lie in the decoder's memory, so they are read while it is still open.
  if (!ApplyLoop(stb_vorbis_get_comment(vorbis.get()), decoded, error)) return false;
  clip = std::move(decoded);
  return true;
}

}  // namespace platform
