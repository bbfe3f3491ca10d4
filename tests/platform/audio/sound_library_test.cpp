// The sound library: reading entries, refusing bad ones with the file and field named,
// and the shipped library covering every sound the game plays.
#include "platform/audio/sound_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/audio/ogg_bytes.h"
#include "platform/audio/ogg_vorbis.h"
#include "platform/audio/wav_bytes.h"
#include "platform/engine/content.h"
#include "support/fuzz_corpus.h"
#include "support/temp_dir.h"

namespace {
using namespace audiotest;
using platform::Audio;
using platform::SoundLibrary;
namespace fs = std::filesystem;

// Gives each test its own content folder holding small sound files, and puts the shared audio
// state and content root back afterwards. Audio and Content are used through static calls, so what
// one test sets would otherwise reach the next one in the same process. Tests take their audio
// from this folder and hand the library to Parse as text, except the loading test, which writes a
// library file.
class SoundLibraryTest : public ::testing::Test {
 protected:
  SoundLibraryTest() {
    content.Write("audio/mono.wav", Wav16(1, 22050, Tone(440.0, 0.05)));
    content.Write("audio/mono2.wav", Wav16(1, 22050, Tone(660.0, 0.05)));
    // The stereo files exist to be refused for positional sounds, once as WAV and once as Ogg.
    content.Write("audio/stereo.wav", Wav16(2, 22050, Tone(440.0, 0.05)));
    // Sixty bytes keep the 44 of headers and 16 of samples, so the headers read well and the data
    // chunk then falls short of its declared size.
    content.Write("audio/broken.wav", Wav16(1, 22050, Tone(440.0, 0.05)).substr(0, 60));
    content.Write("audio/stereo.ogg", testsupport::FuzzCorpusFile("ogg_vorbis/tone_stereo.ogg"));
    Audio::Reset();
  }
  ~SoundLibraryTest() override {
    // This body runs before the content member is destroyed, so the audio state is reset while the
    // temporary folder still exists.
    Audio::Reset();
    // The loading test points the root at the temporary folder; later tests need the real one.
    platform::Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  }

  // Parses library text against the temporary folder. "lib.json" is only the name shown in
  // problems and no such file is written. The text must be well-formed JSON, because nlohmann's
  // parse throws on a syntax error before the library sees anything.
  SoundLibrary Parse(const std::string& text, std::vector<std::string>& problems) {
    return SoundLibrary::Parse(nlohmann::json::parse(text), "lib.json", content.Path(), problems);
  }

  testsupport::TempDir content;
};

TEST_F(SoundLibraryTest, ReadsEntriesWithTheirDefaults) {
  std::vector<std::string> problems;
  const SoundLibrary lib = Parse(R"({
    "categories": ["Music", "SFX"],
    "sounds": {
      "Mus_Loop": { "file": "audio/stereo.wav", "category": "Music", "loop": true, "volume": 0.5 },
      "Step": { "files": ["audio/mono.wav", "audio/mono2.wav"], "category": "SFX", "positional": true,
                "referenceDistance": 3, "maxDistance": 20 }
    }
  })",
                                 problems);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(lib.categories, (std::vector<std::string>{"Music", "SFX"}));
  ASSERT_EQ(lib.sounds.size(), 2u);
  const auto* music = lib.Find("Mus_Loop");
  ASSERT_NE(music, nullptr);
  // Paths in an entry are relative, and the library stores them joined to the content folder.
  EXPECT_EQ(music->files, (std::vector<fs::path>{content / "audio/stereo.wav"}));
  EXPECT_EQ(music->category, "Music");
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_FALSE(music->positional);
  // Mus_Loop gives no maxDistance, so this pins the default of 50, as the volume and loop checks
  // on Step pin 1 and false.
  EXPECT_FLOAT_EQ(music->maxDistance, 50.0f);
  const auto* step = lib.Find("Step");
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->files.size(), 2u);
  EXPECT_FALSE(step->loop);
  EXPECT_FLOAT_EQ(step->volume, 1.0f);
  EXPECT_TRUE(step->positional);
  EXPECT_FLOAT_EQ(step->referenceDistance, 3.0f);
  EXPECT_FLOAT_EQ(step->maxDistance, 20.0f);
}

TEST_F(SoundLibraryTest, BadEntriesNameTheFileAndFieldAndTheRestLoad) {
  struct Case {
    const char* entry;
    const char* problem;  // the whole problem up to what follows the field
  };
  // Each entry has exactly one thing wrong, since the loop below expects exactly one problem.
  // Category names match by case, so "Sfx" is not "SFX". In a list the index names the culprit:
  // broken.wav is second, hence files[1]. One stereo file among mono ones is enough to refuse a
  // positional sound. Where the expected text stops after "file: ", the rest is left open.
  const Case cases[] = {
      {R"({"category": "SFX"})", "lib.json: sounds.Bad.file: missing"},
      {R"({"file": "audio/mono.wav"})", "lib.json: sounds.Bad.category: missing"},
      {R"({"file": "audio/mono.wav", "category": "Sfx"})",
       "lib.json: sounds.Bad.category: \"Sfx\" is not one of the library's categories"},
      {R"({"file": "audio/none.wav", "category": "SFX"})", "lib.json: sounds.Bad.file: "},
      {R"({"files": ["audio/mono.wav", "audio/broken.wav"], "category": "SFX"})",
       "lib.json: sounds.Bad.files[1]: "},
      {R"({"file": "../outside.wav", "category": "SFX"})",
       "lib.json: sounds.Bad.file: must be a file name relative to the content folder"},
      {R"({"file": "/etc/passwd", "category": "SFX"})",
       "lib.json: sounds.Bad.file: must be a file name relative to the content folder"},
      {R"({"file": "audio/mono.wav", "files": ["audio/mono.wav"], "category": "SFX"})",
       "lib.json: sounds.Bad.files: give either"},
      {R"({"files": [], "category": "SFX"})",
       "lib.json: sounds.Bad.files: must be a non-empty list"},
      {R"({"file": "audio/mono.wav", "category": "SFX", "volume": 1.5})",
       "lib.json: sounds.Bad.volume: must be at most 1, got 1.5"},
      {R"({"file": "audio/mono.wav", "category": "SFX", "volume": "loud"})",
       "lib.json: sounds.Bad.volume: must be a number"},
      {R"({"file": "audio/mono.wav", "category": "SFX", "loop": 1})",
       "lib.json: sounds.Bad.loop: must be true or false"},
      {R"({"file": "audio/mono.wav", "category": "SFX", "maxDistance": 0})",
       "lib.json: sounds.Bad.maxDistance: must be above 0"},
      {R"({"file": "audio/mono.wav", "category": "SFX", "referenceDistance": 10, "maxDistance": 5})",
       "lib.json: sounds.Bad.maxDistance: must be above referenceDistance"},
      {R"({"file": "audio/stereo.wav", "category": "SFX", "positional": true})",
       "lib.json: sounds.Bad.positional: a positional sound needs mono files"},
      {R"({"files": ["audio/mono.wav", "audio/stereo.ogg"], "category": "SFX", "positional": true})",
       "lib.json: sounds.Bad.positional: a positional sound needs mono files"},
      {R"({"file": "audio/mono.mp3", "category": "SFX"})", "lib.json: sounds.Bad.file: "},
      {R"({"file": "audio/mono.wav", "category": "SFX", "volum": 0.5})",
       "lib.json: sounds.Bad.volum: unknown field"},
      {R"("audio/mono.wav")", "lib.json: sounds.Bad: must be an object"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    // The entry is spliced in as "Bad" beside a valid "Good", and the closing "}}" ends the sounds
    // object and then the library. Every case therefore also shows that one refused entry leaves
    // its neighbour usable.
    const std::string text =
        std::string(R"({"categories": ["SFX"], "sounds": {"Good": {"file": "audio/mono.wav",
        "category": "SFX"}, "Bad": )") +
        c.entry + "}}";
    const SoundLibrary lib = Parse(text, problems);
    // An assert, because problems[0] is read next. The message itself must cope with an empty
    // list, which is one of the ways this check can fail.
    ASSERT_EQ(problems.size(), 1u)
        << c.entry << (problems.empty() ? "" : "\n" + problems[0] + "\n" + problems.back());
    // rfind with position 0 looks only at the start of the string, so a result of 0 means the
    // problem begins with the expected text.
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << c.entry << "\n" << problems[0];
    EXPECT_EQ(lib.Find("Bad"), nullptr) << c.entry;
    EXPECT_NE(lib.Find("Good"), nullptr) << c.entry;
  }
}

TEST_F(SoundLibraryTest, WavProblemsNameTheWavFileToo) {
  std::vector<std::string> problems;
  // The library itself is not needed here, only the problems it reports.
  Parse(
      R"({"categories": ["SFX"], "sounds": {"Bad": {"file": "audio/broken.wav", "category": "SFX"}}})",
      problems);
  ASSERT_EQ(problems.size(), 1u);
  // Both names must appear: the entry's field tells where to edit the library, and the decoder's
  // own message tells which sound file is cut short.
  EXPECT_NE(problems[0].find("sounds.Bad.file: "), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("broken.wav: truncated"), std::string::npos) << problems[0];
}

// A file name that is a folder ("audio") ended the program with an uncaught exception
// (found by fuzz_sound_library; the library is kept in fuzz/corpus/sound_library/).
TEST_F(SoundLibraryTest, AFolderNamedAsTheFileIsAProblemOfItsEntry) {
  std::vector<std::string> problems;
  const SoundLibrary lib = Parse(R"({"categories": ["SFX"], "sounds": {
      "Folder": {"file": "audio", "category": "SFX"},
      "Good": {"file": "audio/mono.wav", "category": "SFX"}}})",
                                 problems);
  // Exactly one problem also shows that the folder did not stop the reading of the entries after
  // it.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("sounds.Folder.file: "), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("is a folder, not a sound file"), std::string::npos) << problems[0];
  EXPECT_NE(lib.Find("Good"), nullptr);
  EXPECT_EQ(lib.Find("Folder"), nullptr);
}

TEST_F(SoundLibraryTest, TheLibraryShapeItself) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // These are faults of the library as a whole, not of an entry. Each text is otherwise complete,
  // so only one problem may come out; even the bare list, which has neither categories nor sounds,
  // gives one and not three. Indices count from 0, so the repeated "SFX" is categories[1].
  const Case cases[] = {
      {R"([])", "lib.json: the library is an object"},
      {R"({"sounds": {}})", "lib.json: categories: must be a list"},
      {R"({"categories": ["SFX", "SFX"], "sounds": {}})",
       "lib.json: categories[1]: \"SFX\" is listed twice"},
      {R"({"categories": [""], "sounds": {}})",
       "lib.json: categories[0]: must be a non-empty name"},
      {R"({"categories": [], "sounds": []})", "lib.json: sounds: must be an object"},
      {R"({"categories": [], "sounds": {}, "sound": {}})", "lib.json: sound: unknown field"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    Parse(c.text, problems);
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << c.text << "\n" << problems[0];
  }
}

TEST_F(SoundLibraryTest, LoadingSetsCategoriesAndReportsProblemsWithTheDisplayedPath) {
  // Three entries, of which only SFX_Broken is bad. The two good ones both loop and sit in
  // different categories, which the stop by category below relies on.
  content.Write("data/audio/library.json", R"({"categories": ["Music", "Superpower"], "sounds": {
      "Mus_Gameplay": {"file": "audio/mono.wav", "category": "Music", "loop": true},
      "SFX_Power_Inv_Lp": {"file": "audio/mono.wav", "category": "Superpower", "loop": true},
      "SFX_Broken": {"file": "audio/broken.wav", "category": "Superpower"}}})");
  // Must come before the load, which is given no path and finds the library under the content
  // root.
  platform::Content::SetRoot(content.Path());
  std::string error;
  // False means that problems were found, not that nothing was loaded: the good entries are
  // checked just below.
  EXPECT_FALSE(Audio::LoadSoundLibrary(error));
  // The expected prefix is built with the same DisplayPath call, so the check does not depend on
  // where the temporary folder lies.
  const std::string shown = platform::Content::DisplayPath(content / "data/audio/library.json");
  EXPECT_EQ(error.rfind(shown + ": sounds.SFX_Broken.file: ", 0), 0u) << error;
  EXPECT_EQ(Audio::Library().sounds.size(), 2u) << "the good entries are in use";
  EXPECT_EQ(Audio::CategoryOf("Mus_Gameplay"), "Music");
  Audio::Play("Mus_Gameplay");
  Audio::Play("SFX_Power_Inv_Lp");
  // The result counts the sounds stopped. One power loop and one music loop are playing, so it is
  // 1 and the music goes on.
  EXPECT_EQ(Audio::StopCategory("Superpower"), 1);
  EXPECT_EQ(Audio::Playing(), (std::vector<std::string>{"Mus_Gameplay"}));

  // Cleared so that the next check can only match text from the second load.
  error.clear();
  EXPECT_FALSE(Audio::LoadSoundLibrary(content / "data/audio/absent.json", error));
  EXPECT_NE(error.find("absent.json: cannot be read"), std::string::npos) << error;
}

// The shipped library loads cleanly and has every sound the game plays: the identifiers
// the code names, and those course content names in its sound fields.
TEST(ShippedSoundLibraryTest, HasEverySoundTheGamePlays) {
  // This test stands outside the fixture, so it sets the root to the shipped content itself.
  platform::Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  std::vector<std::string> problems;
  const SoundLibrary lib = SoundLibrary::Load(SoundLibrary::DefaultPath(), problems);
  // Every problem becomes its own failure and the test goes on, so one run shows them all.
  for (const auto& p : problems) ADD_FAILURE() << p;

  // Kept by hand: a sound newly played from code has to be added here, since the scan further down
  // only sees names written in content files.
  const char* played[] = {
      // music and stings
      "Mus_MainMenu", "Mus_Gameplay", "MUS_Gameplay_EndSting", "Music_Gameplay_Lose",
      // interface sounds, by the role names the audio settings map them from
      "UI_In", "UI_Out", "UI_OFF", "UI_Start", "UI_Tick", "UI_Purchase", "UI_Custom",
      "UI_RaceCountdown3", "UI_RaceCountdown2", "UI_RaceCountdown1", "UI_RaceCountDownGo",
      "UI_EndOfRace", "UI_Claim", "UI_EOR_Coin", "UI_GoalScreen_ClaimButton_1stPress", "SFX_Click",
      // the race
      "SFX_Pickup_Coin", "Hero_SFX_JumpPad", "Footstep", "SFX_Swing", "SFX_Death_Crushed",
      "SFX_Death_FallOffMap", "SFX_Death_Shock", "SFX_Death_Fire", "SFX_Death_Bees",
      "SFX_Death_Laser", "SFX_Death_Resistance",
      // super powers
      "SFX_Power_Inv_Start", "SFX_Power_Inv_Lp", "SFX_Power_Inv_Stop", "SFX_Power_Teleport",
      "SFX_Power_Money_Start", "SFX_Power_Money_Lp", "SFX_Power_Money_Stop"};
  for (const char* id : played)
    EXPECT_NE(lib.Find(id), nullptr) << id << " is not in the shipped library";

  // Checks the loop flag and category of the given sounds. An id that is not found is skipped,
  // because all ids passed here are also in the list above and have already been reported there.
  const auto expect = [&](std::initializer_list<const char*> ids, bool loop, const char* category) {
    for (const char* id : ids) {
      if (const auto* def = lib.Find(id)) {
        EXPECT_EQ(def->loop, loop) << id;
        EXPECT_EQ(def->category, category) << id;
      }
    }
  };
  expect({"Mus_MainMenu", "Mus_Gameplay"}, true, "Music");
  expect({"MUS_Gameplay_EndSting", "Music_Gameplay_Lose"}, false, "Music");
  // The level reset stops the power loops by their category.
  expect({"SFX_Power_Inv_Lp", "SFX_Power_Money_Lp"}, true, "Superpower");

  // Sound identifiers in scenes and templates: fields named audioToPlay… and soundIDs lists.
  std::function<void(const nlohmann::json&, const fs::path&)> scan = [&](const nlohmann::json& j,
                                                                         const fs::path& file) {
    // Walks the document depth first. Objects and lists are descended into; a string, number or
    // null matches neither branch and ends the walk there.
    if (j.is_object()) {
      for (const auto& [key, value] : j.items()) {
        // The key is matched by its beginning, so any ending after audioToPlay counts. An empty
        // string names no sound and is skipped.
        if (key.rfind("audioToPlay", 0) == 0 && value.is_string() &&
            !value.get<std::string>().empty()) {
          EXPECT_NE(lib.Find(value.get<std::string>()), nullptr)
              << file << ": " << key << " " << value;
        }
        // Unlike the prefix above, this key must match exactly, and only the non-empty strings in
        // the list are looked up.
        if (key == "soundIDs" && value.is_array()) {
          for (const auto& id : value) {
            if (id.is_string() && !id.get<std::string>().empty()) {
              EXPECT_NE(lib.Find(id.get<std::string>()), nullptr) << file << ": soundIDs " << id;
            }
          }
        }
        // Descends even into a value already checked, so objects nested inside it are covered as
        // well.
        scan(value, file);
      }
    } else if (j.is_array()) {
      for (const auto& v : j) scan(v, file);
    }
  };
  for (const auto& entry : fs::recursive_directory_iterator(SKEDADDLE_TEST_CONTENT_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The false argument makes parse return a discarded value instead of throwing, and such a
    // document is passed over below.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_discarded()) scan(doc, entry.path());
  }
}

// Every looping sound is stored with its loop's surroundings (LOOPSTART/LOOPLENGTH, and
// audio after the loop enough for the fade): lossy coding changes the loop's two ends each
// its own way, and joined as they are they step and click on every repeat. Repeating, the
// clip's end runs on into what the encoder put after it, as in one continuous stream.
TEST(ShippedSoundLibraryTest, LoopsRunOnAcrossTheirSeamAsOneStream) {
  platform::Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  std::vector<std::string> problems;
  const SoundLibrary lib = SoundLibrary::Load(SoundLibrary::DefaultPath(), problems);
  ASSERT_TRUE(problems.empty()) << problems[0];
  // Counts looping files, not sounds, so an entry with two files adds two. Without the count the
  // test would pass even if no sound were marked as looping.
  int loops = 0;
  for (const auto& [id, def] : lib.sounds) {
    if (!def.loop) continue;
    for (const fs::path& file : def.files) {
      ++loops;
      // Binary mode keeps the bytes as stored; a text-mode translation could damage the Ogg pages
      // on some platforms.
      std::ifstream in(file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), {}};
      // A length of 0 stands for "no tag found" and is refused below. Both values are counted in
      // frames, not in single samples.
      size_t start = 0, length = 0;
      for (const std::string& c : CommentsOf(bytes)) {
        // The offsets 10 and 11 are the lengths of the two prefixes, leaving only the digits.
        // stoul throws if no number follows.
        if (c.rfind("LOOPSTART=", 0) == 0) start = std::stoul(c.substr(10));
        if (c.rfind("LOOPLENGTH=", 0) == 0) length = std::stoul(c.substr(11));
      }
      ASSERT_GT(length, 0u) << id << ": " << file << " has no LOOPSTART/LOOPLENGTH";
      // The same audio is decoded twice: clip with its loop comments, which cut it to the loop,
      // and stream with the comments removed, which gives everything the encoder stored. The
      // stream is then the reference for the clip's seam.
      platform::SoundClip clip, stream;
      std::string error;
      ASSERT_TRUE(platform::ParseOggVorbis(Bytes(bytes), clip, error)) << file << ": " << error;
      ASSERT_TRUE(platform::ParseOggVorbis(Bytes(WithComments(bytes, {})), stream, error))
          << file << ": " << error;
      const size_t channels = static_cast<size_t>(clip.channels);
      // The blend time turned into whole frames at this file's rate.
      const auto blend =
          static_cast<size_t>(std::lround(platform::kLoopBlendSeconds * clip.sampleRate));
      // The clip must be the loop alone, with neither the lead-in nor the audio after it.
      ASSERT_EQ(clip.Frames(), length) << file;
      // An assert, because the comparisons below index the stream past the loop's end.
      ASSERT_GE(stream.Frames(), start + length + blend) << file << ": too little after the loop";
      for (size_t c = 0; c < channels; ++c) {
        // Samples are interleaved, so frame f of channel c is at f * channels + c. With start 1000
        // and length 5000, clip frame 4999 must equal stream frame 5999 exactly: the end of the
        // loop is left as decoded. The length check above keeps length - 1 from wrapping.
        EXPECT_EQ(clip.samples[(length - 1) * channels + c],
                  stream.samples[(start + length - 1) * channels + c])
            << file;
        // In the same example, clip frame 0 is compared with stream frame 6000, the one that would
        // have followed the loop's end. That makes the jump back sound like plain continuation.
        // The match is approximate, with 32 steps of the 16-bit range allowed.
        EXPECT_NEAR(clip.samples[c], stream.samples[(start + length) * channels + c], 32) << file;
      }
    }
  }
  // A lower bound, so adding further loops does not break the test.
  EXPECT_GE(loops, 4) << "the two music loops and the two power loops";
}

}  // namespace
