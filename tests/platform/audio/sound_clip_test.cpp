// Sound files by name: the extension picks the decoder, and every failure names the file.
#include "platform/audio/sound_clip.h"

#include <gtest/gtest.h>

#include "platform/audio/wav_bytes.h"
#include "support/fuzz_corpus.h"
#include "support/temp_dir.h"

namespace soundcliptest {
using namespace audiotest;
using platform::SoundClip;

// The .ogg files get the same bytes under two spellings, so only the name differs between them and
// upper case must select the Ogg decoder too.
TEST(SoundClipTest, ReadsWavAndOggByTheirExtension) {
  testsupport::TempDir dir;
  dir.Write("tone.wav", Wav16(1, 22050, Tone(440.0, 0.1)));
  const std::string ogg = testsupport::FuzzCorpusFile("ogg_vorbis/tone_stereo.ogg");
  // Stops here if the corpus file gave no bytes, so that an empty sample is not mistaken for a
  // decoder failure.
  ASSERT_FALSE(ogg.empty());
  dir.Write("tone.ogg", ogg);
  dir.Write("TONE.OGG", ogg);
  for (const char* name : {"tone.wav", "tone.ogg", "TONE.OGG"}) {
    SoundClip clip;
    std::string error;
    ASSERT_TRUE(platform::LoadSoundFile(dir / name, clip, error)) << name << ": " << error;
    EXPECT_GT(clip.Frames(), 0u) << name;
  }
  SoundClip clip;
  std::string error;
  ASSERT_TRUE(platform::LoadSoundFile(dir / "tone.ogg", clip, error)) << error;
  EXPECT_EQ(clip.channels, 2);
}

TEST(SoundClipTest, FileErrorsNameTheFile) {
  testsupport::TempDir dir;
  const std::string ogg = testsupport::FuzzCorpusFile("ogg_vorbis/tone_mono.ogg");
  ASSERT_FALSE(ogg.empty());
  // The first 100 bytes hold 44 of headers and 56 of samples, while the data chunk's size still
  // promises the whole tone.
  dir.Write("half.wav", Wav16(1, 22050, Tone(440.0, 0.1)).substr(0, 100));
  dir.Write("half.ogg", ogg.substr(0, ogg.size() / 2));
  dir.Write("wav_inside.ogg", Wav16(1, 22050, Tone(440.0, 0.1)));
  // The bytes are a valid Ogg stream here and in "tone", so the refusal can come from the name
  // alone.
  dir.Write("tone.mp3", ogg);
  dir.Write("tone", ogg);
  std::filesystem::create_directories(dir / "folder.ogg");
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"half.wav", "half.wav: truncated"},
      {"half.ogg", "half.ogg: truncated"},
      {"wav_inside.ogg", "wav_inside.ogg: not an Ogg file"},
      {"absent.wav", "absent.wav: cannot be read"},
      {"tone.mp3", "tone.mp3: not a sound file the game reads (.wav or .ogg"},
      {"tone", "tone: not a sound file the game reads"},
      // A folder opens like a file and then threw while being read (found by fuzz_sound_library).
      {"folder.ogg", "folder.ogg: is a folder, not a sound file"},
  };
  // absent.wav is the one case that is never written above.
  for (const auto& c : cases) {
    SoundClip clip;
    std::string error;
    EXPECT_FALSE(platform::LoadSoundFile(dir / c.file, clip, error)) << c.file;
    // A substring is enough, as the message may show the folder before the file name.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
  }
}

}  // namespace soundcliptest
