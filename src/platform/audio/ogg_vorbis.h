#pragma once
// Ogg Vorbis files: one Vorbis stream, mono or stereo, decoded whole into 16-bit samples
// (by stb_vorbis). The file's pages are checked first (framing, checksums, sequence, a
// last page that ends the stream), so a damaged or cut file is refused with a message
// instead of playing short or garbled; the decoder works within a fixed memory budget and
// stops at kMaxSoundSeconds.
//
// Loops: a file whose comments hold LOOPSTART and LOOPLENGTH (sample counts) decodes to
// that stretch only. Audio before it gave the encoder what leads into the loop's start;
// audio after it repeats the loop's beginning, and the clip's first moments are cross-faded
// from it, so the clip's end runs on into its start without a step (lossy coding changes
// each copy a little, and a step at the seam clicks on every repeat).
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/sound_clip.h"

namespace platform {

// The cross-fade at a loop's start, where the file has audio after the loop for it.
inline constexpr double kLoopBlendSeconds = 0.05;
// The decoder's memory for one file (setup and work space); files that need more are
// refused. The game's sounds need about 170 KiB.
inline constexpr int kVorbisDecoderBytes = 2 << 20;

// Decodes a whole file held in memory. False with `error` (no file name) on failure.
// `maxSeconds` bounds the decoded length.
bool ParseOggVorbis(std::span<const uint8_t> bytes, SoundClip& clip, std::string& error,
                    double maxSeconds = kMaxSoundSeconds);

}  // namespace platform
