// Fuzzes the sound library (data/audio/library.json): any bytes load to the entries
// without problems, each keeping its promises, or report problems naming the library.
// The scratch content folder holds one mono and one stereo clip the input may name.
#include <cmath>

#include "fuzz_support.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/content.h"

namespace {
// A 16-bit PCM file at 8 kHz with `frames` silent frames.
std::string Wav(uint8_t channels, uint8_t frames) {
  const uint8_t align = static_cast<uint8_t>(2 * channels);
  const uint8_t dataSize = static_cast<uint8_t>(frames * align);
  std::string s("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22);
  s += static_cast<char>(channels);
  s += std::string("\0\x40\x1f\0\0\0\0\0\0", 9);  // 8000 Hz, byte rate left 0
  s += static_cast<char>(align);
  s += std::string("\0\x10\0data", 7);
  s += static_cast<char>(dataSize);
  s += std::string(3 + dataSize, '\0');
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto root = [] {
    fuzz::Quiet();
    const auto dir = fuzz::ScratchDir("sound-library");
    fuzz::WriteFile(dir / "audio" / "mono.wav", Wav(1, 4));
    fuzz::WriteFile(dir / "audio" / "stereo.wav", Wav(2, 4));
    fuzz::WriteFile(dir / "audio" / "broken.wav", "RIFF....WAVEfmt ");
    platform::Content::SetRoot(dir);
    return dir;
  }();
  const auto file = platform::SoundLibrary::DefaultPath();
  fuzz::WriteFile(file, data, size);
  platform::Content::ClearCache();
  std::vector<std::string> problems;
  const auto lib = platform::SoundLibrary::Load(file, problems);
  for (const auto& p : problems) FUZZ_CHECK(p.find("library.json") != std::string::npos);
  for (const auto& [id, def] : lib.sounds) {
    FUZZ_CHECK(!id.empty() && id == def.id);
    FUZZ_CHECK(!def.files.empty());
    FUZZ_CHECK(lib.Find(id) == &def);
    FUZZ_CHECK(def.volume >= 0.0f && def.volume <= 1.0f);
    FUZZ_CHECK(std::isfinite(def.referenceDistance) && def.referenceDistance > 0.0f);
    FUZZ_CHECK(std::isfinite(def.maxDistance) && def.maxDistance > def.referenceDistance);
  }
  return 0;
}
