#pragma once
// WAV files: RIFF/WAVE with uncompressed PCM, 8- or 16-bit, mono or stereo (also in the
// "extensible" header that some editors write). Samples come out as 16-bit, interleaved.
// Anything else — compressed formats, other sample sizes, a file cut short — is refused
// with a message saying what is wrong. Files are read through LoadSoundFile (sound_clip.h).
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/sound_clip.h"

namespace platform {

// Decodes a whole file held in memory. False with `error` (no file name) on failure.
bool ParseWav(std::span<const uint8_t> bytes, SoundClip& clip, std::string& error);

}  // namespace platform
