// The audio toolkit out loud. OpenAL Soft is pointed at its wave-file writer, so these
// tests need no sound card: they read back the voices the device holds, and listen to the
// file it wrote to check that positional sounds come from the right side.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/audio/audio.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/wav_bytes.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace {
using namespace audiotest;
using platform::Audio;
using platform::Vector3;
namespace fs = std::filesystem;

// OpenAL Soft reads its configuration once per process, when the first device opens:
// every device test of this process writes to the same file.
const fs::path& WaveOutput() {
  // The lambda runs on the first call alone, and later calls return the stored path. That first
  // call must come before the process opens a device, because it is what sets the environment
  // variables OpenAL Soft takes its settings from.
  static const fs::path out = [] {
    // The process id in the name keeps test processes running side by side from writing over each
    // other's output.
    const fs::path dir =
        fs::temp_directory_path() / ("skedaddle-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "alsoft.conf")
        << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
           "frequency = 22050\nhrtf = false\n[wave]\nfile = "
        << (dir / "out.wav").string() << "\n";
    ::setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    // atexit takes a plain function pointer, so this lambda can capture nothing and builds the
    // directory name again from the process id. The error_code overload keeps a failed removal
    // from throwing while the process exits.
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("skedaddle-audio-" + std::to_string(::getpid())),
                     ec);
    });
    return dir / "out.wav";
  }();
  return out;
}

// Gives each test its own content directory with a library of four sounds, and a device already
// open on the wave writer. Tests may close and reopen the device themselves; TearDown copes with
// either state.
class AudioDeviceTest : public ::testing::Test {
 protected:
  // The order matters: the files exist before the library that names them is loaded, and
  // WaveOutput sets the environment before OpenDevice. When no device opens, the skip returns from
  // here and the test body does not run, but TearDown still does.
  void SetUp() override {
    Audio::Reset();
    // The quarter-second tone is short enough to wait out, while the two-second one keeps its
    // voices sounding as a test inspects them.
    content.Write("audio/tone.wav", Wav16(1, 22050, Tone(440.0, 0.25)));
    content.Write("audio/long.wav", Wav16(1, 22050, Tone(330.0, 2.0)));
    content.Write("data/audio/library.json", R"({"categories": ["Music", "SFX"], "sounds": {
        "Loop": {"file": "audio/long.wav", "category": "Music", "loop": true, "volume": 0.5},
        "Shot": {"file": "audio/long.wav", "category": "SFX", "volume": 0.8, "positional": true},
        "Flat": {"file": "audio/tone.wav", "category": "SFX"},
        "Beep": {"file": "audio/tone.wav", "category": "SFX", "positional": true, "referenceDistance": 2,
                 "maxDistance": 50}}})");
    platform::Content::SetRoot(content.Path());
    WaveOutput();
    std::string error;
    if (!Audio::OpenDevice(error)) GTEST_SKIP() << "no OpenAL device: " << error;
    ASSERT_TRUE(Audio::LoadSoundLibrary(error)) << error;
  }
  // Reset leaves an open device open, so it has to be closed separately. The content root goes
  // back to the shared directory because the temporary one is deleted with the fixture.
  void TearDown() override {
    Audio::CloseDevice();
    Audio::Reset();
    platform::Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  }

  // Keeps the order of Audio::Voices, so the tests can match an index to the order of the plays.
  static std::vector<Audio::VoiceInfo> VoicesOf(const std::string& id) {
    std::vector<Audio::VoiceInfo> out;
    for (auto& v : Audio::Voices())
      if (v.id == id) out.push_back(v);
    return out;
  }

  testsupport::TempDir content;
};

TEST_F(AudioDeviceTest, VoicesFollowPlaysStopsAndVolumes) {
  Audio::Play("Loop");
  Audio::Play("Loop");
  Audio::Play("Shot", Vector3(1.0f, 2.0f, 3.0f));
  Audio::Play("Shot");
  Audio::Play("Flat", Vector3(4.0f, 0.0f, 0.0f));

  const auto loops = VoicesOf("Loop");
  ASSERT_EQ(loops.size(), 1u) << "a loop playing already keeps its one voice";
  EXPECT_TRUE(loops[0].loop);
  EXPECT_TRUE(loops[0].playing);
  EXPECT_FALSE(loops[0].position.has_value());
  const auto shots = VoicesOf("Shot");
  ASSERT_EQ(shots.size(), 2u) << "one-shots overlap";
  ASSERT_TRUE(shots[0].position.has_value());
  EXPECT_FLOAT_EQ(shots[0].position->x, 1.0f);
  EXPECT_FLOAT_EQ(shots[0].position->z, 3.0f);
  EXPECT_FALSE(shots[1].position.has_value())
      << "a positional sound played without a place is flat";
  ASSERT_EQ(VoicesOf("Flat").size(), 1u);
  EXPECT_FALSE(VoicesOf("Flat")[0].position.has_value()) << "a flat sound ignores the place";

  // The sound's own volume × category × master, changed live.
  struct Step {
    const char* what;
    float master, music;
    float loopGain, shotGain;
  };
  // Shot is in SFX, which stays at 1, so the music column must not move it. With master and music
  // both at half, Loop gives 0.5 × 0.5 × 0.5 = 0.125 and Shot 0.8 × 0.5 = 0.4.
  const Step steps[] = {
      {"as loaded", 1.0f, 1.0f, 0.5f, 0.8f},
      {"music at half", 1.0f, 0.5f, 0.25f, 0.8f},
      {"master at half too", 0.5f, 0.5f, 0.125f, 0.4f},
      {"muted", 0.0f, 0.5f, 0.0f, 0.0f},
      {"back", 1.0f, 1.0f, 0.5f, 0.8f},
  };
  // Nothing is played again between steps, so the "back" step also shows that muting lowers a
  // voice's gain without ending it.
  for (const Step& s : steps) {
    Audio::SetMasterVolume(s.master);
    Audio::SetCategoryVolume("Music", s.music);
    EXPECT_FLOAT_EQ(VoicesOf("Loop")[0].gain, s.loopGain) << s.what;
    for (const auto& v : VoicesOf("Shot")) EXPECT_FLOAT_EQ(v.gain, s.shotGain) << s.what;
  }

  // The count is of sounds, not voices: two voices of Shot and one of Flat give 2.
  EXPECT_EQ(Audio::StopCategory("SFX"), 2);
  ASSERT_EQ(Audio::Voices().size(), 1u);
  EXPECT_EQ(Audio::Voices()[0].id, "Loop");
  EXPECT_TRUE(Audio::Stop("Loop"));
  EXPECT_TRUE(Audio::Voices().empty());
  EXPECT_TRUE(Audio::Playing().empty());
}

TEST_F(AudioDeviceTest, OneShotsEndWhenHeardLoopsAndUnknownSoundsPlayOn) {
  platform::LogCapture log;
  Audio::Play("Loop");
  Audio::Play("Flat");
  Audio::Play("NotInTheLibrary");
  Audio::Play("NotInTheLibrary");
  // Waits at most 500 × 10 ms and leaves as soon as the sound has ended, so a slow machine gets
  // slack without delaying a fast one.
  for (int i = 0; i < 500 && Audio::IsPlaying("Flat"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Audio::Update();
  }
  EXPECT_FALSE(Audio::IsPlaying("Flat")) << "a quarter-second sound is over after five seconds";
  EXPECT_TRUE(VoicesOf("Flat").empty());
  // The unknown sound was played twice but is listed once, and it stays listed although it has no
  // voice that could end.
  EXPECT_EQ(Audio::Playing(), (std::vector<std::string>{"Loop", "NotInTheLibrary"}));
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1) << "one warning per unknown sound";
  EXPECT_TRUE(log.ContainsFragment(platform::LogLevel::Warning,
                                   "\"NotInTheLibrary\" is not in the sound library"));
}

TEST_F(AudioDeviceTest, MusicPlayingBeforeTheDeviceOpensIsHeardOnceItDoes) {
  // SetUp has opened a device already, so it is closed first; the sound library stays loaded.
  Audio::CloseDevice();
  Audio::Play("Loop");
  Audio::Play("Flat");
  EXPECT_TRUE(Audio::Voices().empty());
  std::string error;
  ASSERT_TRUE(Audio::OpenDevice(error)) << error;
  const auto voices = Audio::Voices();
  ASSERT_EQ(voices.size(), 1u) << "the loop resumes; a one-shot from before does not";
  EXPECT_EQ(voices[0].id, "Loop");
  EXPECT_TRUE(voices[0].playing);
  // Flat still counts as playing though it got no voice. The list follows the order of the plays,
  // not the alphabet.
  EXPECT_EQ(Audio::Playing(), (std::vector<std::string>{"Loop", "Flat"}));
}

TEST_F(AudioDeviceTest, WhenEveryVoiceIsBusyTheOldestOneShotMakesWay) {
  Audio::Play("Loop");
  // With 32 voices and one held by Loop, 31 are left for shots: those at x = 0 to 8 make way and
  // those at 9 to 39 remain. The x coordinate tells which play a voice belongs to.
  for (int i = 0; i < 40; ++i) Audio::Play("Shot", Vector3(static_cast<float>(i), 0.0f, 0.0f));
  const auto voices = Audio::Voices();
  EXPECT_EQ(voices.size(), 32u);
  EXPECT_EQ(VoicesOf("Loop").size(), 1u) << "the loop was kept";
  ASSERT_TRUE(voices.back().position.has_value());
  EXPECT_FLOAT_EQ(voices.back().position->x, 39.0f) << "the latest play sounds";
  for (const auto& v : voices) EXPECT_TRUE(v.playing) << v.id;
}

TEST_F(AudioDeviceTest, ResetSilencesButKeepsTheDevice) {
  Audio::Play("Loop");
  Audio::Reset();
  EXPECT_TRUE(Audio::DeviceOpen());
  EXPECT_TRUE(Audio::Voices().empty());
  Audio::Play("Loop");
  EXPECT_TRUE(Audio::Voices().empty()) << "no library after a reset";
}

// Plays one sound to the end and returns the RMS of the left and right channels the
// device wrote.
std::pair<double, double> Listen(const std::string& id, const Vector3& at) {
  // The device must be open and the listener placed before this. The device is closed further
  // down, so a caller has to open it again for each sound.
  Audio::Play(id, at);
  for (int i = 0; i < 500 && Audio::IsPlaying(id); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Audio::Update();
  }
  EXPECT_FALSE(Audio::IsPlaying(id));
  Audio::CloseDevice();  // the writer finishes the file
  platform::SoundClip out;
  std::string error;
  EXPECT_TRUE(platform::LoadSoundFile(WaveOutput(), out, error)) << error;
  EXPECT_EQ(out.channels, 2);
  double left = 0, right = 0;
  // Samples are interleaved, left first, so each step of two covers one frame.
  for (size_t i = 0; i + 1 < out.samples.size(); i += 2) {
    left += double(out.samples[i]) * out.samples[i];
    right += double(out.samples[i + 1]) * out.samples[i + 1];
  }
  // The floor of 1 avoids dividing by zero when the file holds no frames. Silence written around
  // the sound lowers both channels' RMS alike, so their ratio is unaffected.
  const double frames = std::max<size_t>(1, out.Frames());
  return {std::sqrt(left / frames), std::sqrt(right / frames)};
}

TEST_F(AudioDeviceTest, PositionalSoundsComeFromTheirSideOfTheListener) {
  const Vector3 up(0.0f, 1.0f, 0.0f);
  struct Case {
    const char* what;
    Vector3 listener, forward;
    const char* id;
    Vector3 at;
    int side;  // +1 right louder, −1 left louder, 0 even
  };
  // With +Y up and +Z ahead, +X is on the right. Turning round puts the sound at x = 5 on the
  // left, and so does moving the listener to x = 10, where it lies at −5 relative to them.
  const Case cases[] = {
      {"to the right of a listener looking along +Z", {0, 0, 0}, {0, 0, 1}, "Beep", {5, 0, 0}, +1},
      {"to the left", {0, 0, 0}, {0, 0, 1}, "Beep", {-5, 0, 0}, -1},
      {"the listener turned round", {0, 0, 0}, {0, 0, -1}, "Beep", {5, 0, 0}, -1},
      {"the listener moved past it", {10, 0, 0}, {0, 0, 1}, "Beep", {5, 0, 0}, -1},
      {"a flat sound stays centred", {0, 0, 0}, {0, 0, 1}, "Flat", {5, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(Audio::OpenDevice(error)) << error;
    Audio::SetListener(c.listener, c.forward, up);
    const auto [left, right] = Listen(c.id, c.at);
    // Without this floor, near-silent output could decide the comparisons below by noise, or make
    // the ratio divide by zero.
    EXPECT_GT(std::max(left, right), 500.0) << c.what << ": the sound was heard";
    if (c.side > 0) {
      EXPECT_GT(right, 2.0 * left) << c.what;
    } else if (c.side < 0) {
      EXPECT_GT(left, 2.0 * right) << c.what;
    } else {
      EXPECT_NEAR(left / right, 1.0, 0.05) << c.what;
    }
  }
  // Past the maximum distance a positional sound is silent.
  std::string error;
  ASSERT_TRUE(Audio::OpenDevice(error)) << error;
  Audio::SetListener({0, 0, 0}, {0, 0, 1}, up);
  // At 80 units the sound is beyond Beep's maxDistance of 50. It still plays through to its end,
  // which Listen waits for.
  const auto [left, right] = Listen("Beep", {0, 0, 80});
  EXPECT_LT(std::max(left, right), 1.0);
}

// A device that does not open (as on a machine without a sound card) leaves the toolkit
// silent and as it was. OpenAL is configured once per process, so this runs in a child
// process whose OpenAL has no output to offer.
TEST(AudioNoDeviceTest, WhenNoDeviceOpensTheToolkitStaysSilent) {
#if !SKEDADDLE_HAS_OPENAL
  GTEST_SKIP() << "built without OpenAL: the silent backend is all there is";
#else
  // The threadsafe style starts the test binary afresh for the child instead of just forking, so
  // no OpenAL configuration read earlier in this process carries over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through both its exit code and its stderr text, and both must match. Inside
  // it, StopCategory is the last term of the check because it ends the sound that IsPlaying has to
  // find first.
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "no-such-output", 1);
        ::unsetenv("ALSOFT_CONF");
        Audio::Reset();
        std::string error;
        const bool opened = Audio::OpenDevice(error);
        Audio::SetSoundCategory("Mus_Gameplay", "Music");
        Audio::Play("Mus_Gameplay");
        Audio::Update();
        const bool same = !opened && !Audio::DeviceOpen() && !error.empty() &&
                          Audio::IsPlaying("Mus_Gameplay") && Audio::Voices().empty() &&
                          Audio::StopCategory("Music") == 1;
        std::fprintf(stderr, "%s: %s\n", same ? "silent" : "changed", error.c_str());
        std::exit(same ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "silent: no audio output device could be opened");
#endif
}

}  // namespace
