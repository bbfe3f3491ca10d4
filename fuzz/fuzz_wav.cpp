// Fuzzes the WAV decoder: any bytes decode to a clip that keeps its promises, or fail
// with a message.
#include <span>

#include "fuzz_support.h"
#include "platform/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::SoundClip clip;
  std::string error;
  if (!platform::ParseWav(std::span<const uint8_t>(data, size), clip, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(clip.channels == 1 || clip.channels == 2);
  FUZZ_CHECK(clip.sampleRate >= 1000 && clip.sampleRate <= 192000);
  FUZZ_CHECK(!clip.samples.empty());
  FUZZ_CHECK(clip.samples.size() % static_cast<size_t>(clip.channels) == 0);
  FUZZ_CHECK(clip.samples.size() <= size);  // at least one byte read per sample
  return 0;
}
