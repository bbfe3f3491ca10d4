// The audio toolkit's silent backend: what plays, stopping, categories and volumes.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/wav_bytes.h"
#include "platform/engine/content.h"
#include "support/temp_dir.h"

namespace {
using platform::Audio;
using platform::Vector3;

// Drives the toolkit without opening a device, so what is tested is its bookkeeping: the list of
// playing sounds, the record of plays, and the category and master volumes. That state is static
// and outlives a test, so the fixture clears it before and after, and a test may assume an empty
// list and full volumes. Tests set categories and volumes first, then play, then read the lists
// back.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() { Audio::Reset(); }
  ~AudioTest() override { Audio::Reset(); }
};

TEST_F(AudioTest, PlayingAndStoppingByIdentifier) {
  struct Step {
    const char* what;
    enum Op { Play, Stop } op;
    const char* id;
    bool result;
    std::vector<std::string> playingAfter;
  };
  // The rows build on each other, so their order matters: the last one stops a sound that the row
  // before has already stopped.
  const Step steps[] = {
      {"an empty identifier plays nothing", Step::Play, "", false, {}},
      {"a sound plays", Step::Play, "Mus_Gameplay", true, {"Mus_Gameplay"}},
      {"a second sound joins it",
       Step::Play,
       "SFX_Pickup_Coin",
       true,
       {"Mus_Gameplay", "SFX_Pickup_Coin"}},
      {"playing again adds no entry",
       Step::Play,
       "Mus_Gameplay",
       true,
       {"Mus_Gameplay", "SFX_Pickup_Coin"}},
      {"stopping a playing sound", Step::Stop, "Mus_Gameplay", true, {"SFX_Pickup_Coin"}},
      {"stopping one not playing", Step::Stop, "Mus_Gameplay", false, {"SFX_Pickup_Coin"}},
  };
  for (const Step& step : steps) {
    // Both operations return whether they did something, which lets one table cover them.
    const bool result = step.op == Step::Play ? Audio::Play(step.id) : Audio::Stop(step.id);
    EXPECT_EQ(result, step.result) << step.what;
    EXPECT_EQ(Audio::Playing(), step.playingAfter) << step.what;
    for (const std::string& id : step.playingAfter) EXPECT_TRUE(Audio::IsPlaying(id)) << step.what;
  }
  EXPECT_FALSE(Audio::IsPlaying("Mus_Gameplay"));
  // Counts accepted plays, not entries: two of Mus_Gameplay and one of the coin. Stopping does not
  // lower it.
  EXPECT_EQ(Audio::TotalPlayed(), 3) << "the empty identifier was not played";
}

TEST_F(AudioTest, StoppingACategoryStopsOnlyItsSounds) {
  Audio::SetSoundCategory("SFX_Power_Inv_Lp", "Superpower");
  Audio::SetSoundCategory("SFX_Power_Money_Lp", "Superpower");
  Audio::SetSoundCategory("Mus_Gameplay", "Music");
  // Footstep is given no category, and the two power loops are kept apart by another sound, so
  // removal from the middle of the list is covered too.
  for (const char* id : {"SFX_Power_Inv_Lp", "Mus_Gameplay", "SFX_Power_Money_Lp", "Footstep"})
    Audio::Play(id);
  EXPECT_EQ(Audio::StopCategory("Superpower"), 2);
  // What remains keeps the order in which it was started.
  EXPECT_EQ(Audio::Playing(), (std::vector<std::string>{"Mus_Gameplay", "Footstep"}));
  EXPECT_EQ(Audio::StopCategory("Superpower"), 0);
}

TEST_F(AudioTest, VolumeIsMasterTimesCategoryKeptWithinZeroAndOne) {
  Audio::SetSoundCategory("Mus_MainMenu", "Music");
  struct Case {
    float master, music;
    float expectedMusic, expectedUncategorised;
  };
  // Example: 0.5 × 0.5 gives 0.25 for the music, while a sound without a category follows the
  // master alone and stays at 0.5.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f},
      {0.5f, 0.5f, 0.25f, 0.5f},
      {1.0f, 0.0f, 0.0f, 1.0f},
      {2.0f, -1.0f, 0.0f, 1.0f},  // out of range: clamped
  };
  for (const Case& c : cases) {
    Audio::SetMasterVolume(c.master);
    Audio::SetCategoryVolume("Music", c.music);
    EXPECT_FLOAT_EQ(Audio::VolumeOf("Mus_MainMenu"), c.expectedMusic) << c.master << " " << c.music;
    EXPECT_FLOAT_EQ(Audio::VolumeOf("Footstep"), c.expectedUncategorised)
        << c.master << " " << c.music;
  }
}

TEST_F(AudioTest, RecordsEachPlayWithItsPositionAndVolume) {
  Audio::SetSoundCategory("Hero_SFX_JumpPad", "SFX");
  // Set before the play, because the record stores a volume with the play.
  Audio::SetCategoryVolume("SFX", 0.5f);
  Audio::Play("UI_Claim");
  Audio::Play("Hero_SFX_JumpPad", Vector3(1.0f, 2.0f, 3.0f));
  const auto played = Audio::RecentlyPlayed();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].id, "UI_Claim");
  EXPECT_FALSE(played[0].position.has_value());
  EXPECT_FLOAT_EQ(played[0].volume, 1.0f);
  EXPECT_EQ(played[1].id, "Hero_SFX_JumpPad");
  ASSERT_TRUE(played[1].position.has_value());
  EXPECT_FLOAT_EQ(played[1].position->z, 3.0f);
  EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
}

TEST_F(AudioTest, KeepsTheLatestPlays) {
  // Two more than fit, so Sound0 and Sound1 are dropped and Sound2 becomes the oldest kept.
  const int plays = Audio::kRecordCapacity + 2;
  for (int i = 0; i < plays; ++i) Audio::Play("Sound" + std::to_string(i));
  const auto played = Audio::RecentlyPlayed();
  ASSERT_EQ(played.size(), static_cast<size_t>(Audio::kRecordCapacity));
  EXPECT_EQ(played.front().id, "Sound2");
  EXPECT_EQ(played.back().id, "Sound" + std::to_string(plays - 1));
}

// With a library but no device (a headless run, or a machine where none opens) nothing
// changes: a one-shot keeps counting as playing however many frames pass, no voice sounds.
TEST_F(AudioTest, WithALibraryAndNoDeviceTheToolkitStaysSilentAndUnchanged) {
  testsupport::TempDir content;
  // A hundredth of a second, so on a real device this sound would soon be over; here it must still
  // count as playing at the end.
  content.Write("audio/tone.wav", audiotest::Wav16(1, 22050, audiotest::Tone(440.0, 0.01)));
  content.Write("library.json", R"({"categories": ["SFX"], "sounds": {
      "Shot": {"file": "audio/tone.wav", "category": "SFX", "volume": 0.5}}})");
  platform::Content::SetRoot(content.Path());
  std::string error;
  EXPECT_TRUE(Audio::LoadSoundLibrary(content / "library.json", error)) << error;
  // Restored straight after loading, before any check that could end the test early.
  platform::Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
#if !SKEDADDLE_HAS_OPENAL
  EXPECT_FALSE(Audio::OpenDevice(error));
  EXPECT_NE(error.find("OpenAL"), std::string::npos) << error;
#endif
  // Fatal, because the checks below describe the toolkit without a device and mean nothing with
  // one.
  ASSERT_FALSE(Audio::DeviceOpen());

  Audio::SetCategoryVolume("SFX", 0.5f);
  EXPECT_TRUE(Audio::Play("Shot", Vector3(1.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(Audio::Play("Unknown"));
  for (int frame = 0; frame < 100; ++frame) Audio::Update();
  EXPECT_EQ(Audio::Playing(), (std::vector<std::string>{"Shot", "Unknown"}));
  EXPECT_TRUE(Audio::Voices().empty());
  ASSERT_EQ(Audio::RecentlyPlayed().size(), 2u);
  // Master 1 × category 0.5. The entry's own volume of 0.5 is left out of the record; with it the
  // value would be 0.25.
  EXPECT_FLOAT_EQ(Audio::RecentlyPlayed()[0].volume, 0.5f) << "master × category, as before";
  EXPECT_EQ(Audio::StopCategory("SFX"), 1);
  // The unknown sound belongs to no category, so stopping SFX passes it by.
  EXPECT_EQ(Audio::Playing(), (std::vector<std::string>{"Unknown"}));
}

}  // namespace
