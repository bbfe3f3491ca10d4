// What `validate` passes, the game plays: content the game would get wrong is refused, and
// the commands report failures through their exit codes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_name.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;
namespace fs = std::filesystem;

// A copy of the shipped content with one fixture's files laid over it.
class ContentCopy {
 public:
  // Copies the whole content tree first, then merges the fixture into it, so a fixture folder
  // holds just the files it changes or adds. Files with no counterpart in the fixture keep their
  // shipped text. overwrite_existing matters on the second copy: without it, fs::copy throws on
  // the first file that is already there.
  explicit ContentCopy(const std::string& fixture = "") {
    fs::copy(SKEDADDLE_TEST_CONTENT_DIR, root(), fs::copy_options::recursive);
    if (!fixture.empty())
      fs::copy(fs::path(SKEDADDLE_TEST_FIXTURES_DIR) / "validate" / fixture, root(),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  fs::path root() const { return dir.Path() / "content"; }
  std::string Arg() const { return "--content-dir " + Quote(root().string()); }
  // Members are initialised before the constructor body runs, so root() can already be used there
  // although dir is declared last.
  TempDir dir;
};

// Holds plain pointers to string literals. The parameter list is built at static initialisation
// and read later by the running tests, so the text has to outlive both.
struct Refused {
  const char* fixture;
  // Matched as a substring of the output, so it may begin mid-line, as the bad-mesh entry does
  // with its component name.
  const char* expected;  // the file and the field, as validate prints them
};

class ValidateRefuses : public ::testing::TestWithParam<Refused> {};

// Each parameter gets a fresh copy, so one fixture cannot affect another. Refused content exits
// with 1, apart from the 2 and 3 that the ExitCodes tests expect, and the message is looked for on
// standard output alone.
TEST_P(ValidateRefuses, ContentTheGameWouldGetWrong) {
  const ContentCopy content(GetParam().fixture);
  const auto run = RunSkedaddle(content.Arg() + " validate");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find(GetParam().expected), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ValidateRefuses,
    ::testing::Values(
        // Racers on it would be over the line at once, and bots never move.
        Refused{"one-node-path",
                "content/scenes/OneNode.json: object \"Path\", component PathHandler: field "
                "\"pathNodes\": 1 node (a path needs at least two)"},
        // A countdown that never ends: the race would never start.
        Refused{"countdown-overflow",
                "content/scenes/Countdown.json: object \"Level\", component LevelGameplay, field "
                "\"countdownTime\": expected a number from 0 to 60, got 1e+308"},
        // Lengths measured from it overflow to infinity.
        Refused{"node-too-far",
                "content/scenes/FarNode.json: object \"Path\", component PathHandler, field "
                "\"pathNodes[1].localPosition\": expected a number from -1e+06 to 1e+06"},
        Refused{"missing-race-scene",
                "content/templates/managers/SceneManager.json: object \"SceneManager\", component "
                "SceneManager: field \"levelData\": content/data/levels.json, field "
                "\"levels[3].InitialLevelName\": no scene named \"Race 1.99\" (looked for "
                "content/scenes/Race 1.99.json)"},
        Refused{"bad-mesh",
                "component MeshRenderer: meshFile \"arrow.mesh\": content/meshes/arrow.mesh: line "
                "4: position 3 does not exist (2 so far)"},
        // Cut short: the game would have no text.
        Refused{"bad-font",
                "content/fonts/DejaVuSans-Bold.ttf: not a usable TrueType font (the head table "
                "lies outside the file)"},
        // Cut short: it would play a fraction of itself, or noise.
        Refused{"bad-sound",
                "content/data/audio/library.json: sounds.UI_Tick.file: content/audio/ui_tick.ogg: "
                "truncated: page 1 (byte 58)"}),
    [](const ::testing::TestParamInfo<Refused>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the
      // fixture names contain hyphens, so they cannot be returned as they are.
      return testsupport::TestName(info.param.fixture);
    });

TEST(ExitCodes, ArgumentErrorsExitWithTwoAndSayWhatIsWrong) {
  TempDir data, folder;
  // Begins with a space so that it can be appended straight after a case's last argument.
  const std::string saves = " --data-dir " + Quote(data.Path().string());
  // args is a std::string because some cases are built at run time from temporary paths, while
  // expected is always a literal.
  struct Case {
    std::string args;
    const char* expected;
  };
  // The two limits agree at 60 frames a second: 14400 seconds * 60 = 864000 frames, so 864001 is
  // the first count past the end. The twenty-digit count does not even fit a 64-bit integer, yet
  // must still be answered with the range.
  const Case cases[] = {
      {"sim --frames -3", "--frames"},
      {"sim --seconds abc", "--seconds"},
      {"sim --frames 5 --seconds 1", "excludes"},
      {"sim --no-such-option", "--no-such-option"},
      {"no-such-command", "no-such-command"},
      {"map", "scene"},
      // Lengths that would overflow or run for ever.
      {"sim --seconds inf", "--seconds"},
      {"sim --seconds nan", "--seconds"},
      {"sim --seconds 1e30", "at most 14400"},
      {"sim --frames 99999999999999999999", "from 1 to 864000"},
      {"sim --frames 864001", "--frames"},
      {"screenshot --race 0 --seconds 1e30", "--seconds"},
      {"sim --race 0 --runs 0", "--runs"},
      // A folder is not a script.
      {"sim --race 0 --script " + Quote(folder.Path().string()) + saves, "not a file"},
      {"sim --race 0 --script " + Quote((folder / "missing.txt").string()) + saves, "no such file"},
      {"sim --scene NoSuchScene --frames 1" + saves, "NoSuchScene"},
  };
  for (const Case& c : cases) {
    const auto run = RunSkedaddle(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.out << run.err;
    // Both streams are joined because the cases do not fix which one carries the message. The
    // arguments are printed on failure since all cases share one test.
    EXPECT_NE((run.out + run.err).find(c.expected), std::string::npos) << c.args << "\n"
                                                                       << run.out << run.err;
  }
  // Help is not an error.
  EXPECT_EQ(RunSkedaddle("sim --help").exitCode, 0);
}

TEST(ExitCodes, ARaceThatDidNotStartIsAFailure) {
  TempDir data;
  const auto run =
      RunSkedaddle("sim --race 2 --frames 10 --data-dir " + Quote(data.Path().string()));
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  EXPECT_NE(run.err.find("race \"Race 1.02\" did not start within 10 frames"), std::string::npos)
      << run.err;
}

TEST(ExitCodes, AManagerThatFailsToLoadFailsTheRun) {
  ContentCopy content;
  TempDir data;
  // The temporary stream replaces the shipped template and closes at the end of this statement, so
  // the text is on disk before the program starts. The JSON is well formed, so the failure does
  // not come from parsing.
  std::ofstream(content.root() / "templates/managers/HapticsManager.json")
      << R"({ "name": "HapticsManager", "components": [{ "type": "HapticsManager", "fields": { "strength": 1 } }] })";
  const auto run =
      RunSkedaddle(content.Arg() + " sim --seconds 2 --data-dir " + Quote(data.Path().string()));
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  std::ifstream bootFile(content.root() / "scenes/Boot.json");
  const auto boot = nlohmann::json::parse(bootFile);
  // The total is read from the scene, so adding a manager does not break the test. This relies on
  // the list staying in the first component of the first object.
  const size_t managers = boot["objects"][0]["components"][0]["fields"]["managerTemplates"].size();
  EXPECT_NE(run.err.find("1 of " + std::to_string(managers) + " managers failed to load"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("content/templates/managers/HapticsManager.json"), std::string::npos)
      << run.err;
}

TEST(ExitCodes, ATemplateThatFailsDuringTheRunFailsSimAndMap) {
  ContentCopy content;
  TempDir data, out;
  const fs::path stage = content.root() / "templates/stages/EndOfRaceStage.json";
  std::string text;
  {
    // The inner scope closes the reader before the same file is opened for writing below.
    std::ifstream in(stage);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string from = "\"pathType\": \"TemplatedPath\",";
  // Must stop the test here: replace() with npos as its position would throw std::out_of_range.
  ASSERT_NE(text.find(from), std::string::npos);
  // Keeps the real field and adds an unknown one after it. Since the searched text ends in a
  // comma, the result is still valid JSON: "pathType": "TemplatedPath", "pathTipe": 1, and then
  // the next field.
  text.replace(text.find(from), from.size(), from + " \"pathTipe\": 1,");
  std::ofstream(stage) << text;

  const auto map =
      RunSkedaddle(content.Arg() + " map 'Race 1.00' --out " + Quote((out / "race.png").string()));
  EXPECT_EQ(map.exitCode, 3) << map.out << map.err;
  EXPECT_NE(map.err.find("Template \"stages/EndOfRaceStage\" failed to instantiate"),
            std::string::npos)
      << map.err;
  // The exit code alone would not show this: a failed map must also leave no output file behind.
  EXPECT_FALSE(fs::exists(out / "race.png")) << "no picture of half a course";

  // Runs on the same altered copy. The map check looks for the template's name, this one for the
  // offending field.
  const auto sim = RunSkedaddle(content.Arg() + " sim --race 0 --seconds 8 --data-dir " +
                                Quote(data.Path().string()));
  EXPECT_EQ(sim.exitCode, 3) << sim.out << sim.err;
  EXPECT_NE(sim.err.find("field \"pathTipe\": no such field"), std::string::npos) << sim.err;
}

}  // namespace
