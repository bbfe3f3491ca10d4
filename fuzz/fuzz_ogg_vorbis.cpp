// Fuzzes the Ogg Vorbis decoder: any bytes decode to a clip that keeps its promises, or
// fail with a message. Most changed bytes would only break a page checksum, which the
// loader checks before the decoder sees anything; so each input's checksums are made
// right first, and the fuzzer's changes reach the page framing and the Vorbis data.
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/ogg_page.h"
#include "platform/audio/ogg_vorbis.h"

namespace {
// Walks the input as pages (as far as they are whole) and rewrites each page's checksum.
void FixChecksums(std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (bytes.size() - at >= 27 && bytes[at] == 'O' && bytes[at + 1] == 'g' &&
         bytes[at + 2] == 'g' && bytes[at + 3] == 'S') {
    const size_t segments = bytes[at + 26];
    if (bytes.size() - at < 27 + segments) return;
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += bytes[at + 27 + i];
    if (bytes.size() - at < size) return;
    const uint32_t crc =
        platform::OggPageChecksum(std::span<const uint8_t>(bytes).subspan(at, size));
    for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    at += size;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  FixChecksums(bytes);
  platform::SoundClip clip;
  std::string error;
  // A short limit keeps every run quick; the seeds are 0.1 and 0.2 s long.
  if (!platform::ParseOggVorbis(bytes, clip, error, 2.0)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(clip.channels == 1 || clip.channels == 2);
  FUZZ_CHECK(clip.sampleRate >= 1000 && clip.sampleRate <= 192000);
  FUZZ_CHECK(!clip.samples.empty());
  FUZZ_CHECK(clip.samples.size() % static_cast<size_t>(clip.channels) == 0);
  FUZZ_CHECK(clip.Seconds() <= 2.0);
  return 0;
}
