// The headless program as a player, a script or a course designer uses it.
#include <gtest/gtest.h>

#include "support/test_name.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/image/image.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
using testsupport::LastLine;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;
namespace fs = std::filesystem;

// The play time is a number kept as text inside the "strings" object, so it takes a JSON parse and
// then std::stod. A missing key makes at() throw and text that is no number makes stod throw, so a
// run that stored nothing fails the test instead of passing for a time of zero.
double StoredPlayTime(const TempDir& data) {
  const auto prefs = nlohmann::json::parse(data.Read("prefs.json"));
  return std::stod(prefs.at("strings").at("StoredGlobalPlayTime").get<std::string>());
}

TEST(SimScenario, PlayTimeIsKeptAndGrowsAcrossRuns) {
  TempDir data;
  // Both runs get this same string and so the same data directory; the second one starts from the
  // file the first left behind.
  const std::string args = "sim --json --seconds 2 --data-dir " + Quote(data.Path().string());
  auto first = RunSkedaddle(args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const double afterFirst = StoredPlayTime(data);
  // The bound sits half a second under the two seconds asked for, which leaves room for what is
  // not counted at start-up or at the end.
  EXPECT_GT(afterFirst, 1.5);
  // Progress lines come before the summary on the same stream, so only the last line can be parsed
  // as JSON.
  auto summary = nlohmann::json::parse(LastLine(first.out));
  // A game second is 60 frames here: 2 s give 120 frames, and the progress lines fall on frames 60
  // and 120.
  EXPECT_EQ(summary["frames"], 120);
  EXPECT_EQ(summary["hasLoadedManagers"], true);
  EXPECT_EQ(summary["scene"], "Race 1.00") << "start-up reached the first race";
  EXPECT_EQ(summary["saved"], true);
  EXPECT_EQ(summary["errors"], 0) << first.err;
  // One progress line per second of game time.
  EXPECT_NE(first.out.find("frame 60  time 1.00 s  scene"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("frame 120  time 2.00 s  scene Race 1.00"), std::string::npos)
      << first.out;

  auto second = RunSkedaddle(args);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // Measured against the stored value and not against zero: a second run that started over would
  // store about 2 again, which is below the 3.5 or so needed here.
  EXPECT_GT(StoredPlayTime(data), afterFirst + 1.5);
}

// A seeded run leaves the same saves every time, the ids of saved goals included; a run
// on the saves an earlier one left gives its new objects ids of their own.
TEST(SimScenario, ASeededRunSavesTheSameIdsAndALaterRunNewOnes) {
  // Two separate directories, so that neither of the compared runs sees the other's saves.
  TempDir first, second;
  // A fixed clock: countdowns (energy) are stored by the time of day.
  const std::string args =
      "sim --race 0 --autopilot --seed 7 --utc 2027-01-01T12:00:00Z --data-dir ";
  ASSERT_EQ(RunSkedaddle(args + Quote(first.Path().string())).exitCode, 0);
  ASSERT_EQ(RunSkedaddle(args + Quote(second.Path().string())).exitCode, 0);
  const std::string saved = first.Read("prefs.json");
  EXPECT_EQ(saved, second.Read("prefs.json"));

  // GoalSaveData is a JSON document stored as a string inside prefs.json, hence the parse within a
  // parse. The ids are the keys of its two goal objects.
  auto ids = [](const std::string& prefs) {
    const auto goals = nlohmann::json::parse(
        nlohmann::json::parse(prefs).at("strings").at("GoalSaveData").get<std::string>());
    // Main and side goals go into one list, so an id used by one of each shows up as a duplicate.
    std::vector<std::string> found;
    for (const char* kind : {"allMainGoals", "allSideGoals"})
      for (const auto& [id, goal] : goals.at(kind).items()) found.push_back(id);
    return found;
  };
  const auto before = ids(saved);
  // With no saved goals the search for duplicates further down would pass without having compared
  // anything.
  ASSERT_FALSE(before.empty());
  // The seed is the same as before, but the directory now holds goals already. This is the case
  // where ids drawn again from the same seed could meet the stored ones.
  ASSERT_EQ(RunSkedaddle(args + Quote(first.Path().string())).exitCode, 0);
  auto after = ids(first.Read("prefs.json"));
  // adjacent_find compares neighbours only, so equal ids must first be brought side by side.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(std::adjacent_find(after.begin(), after.end()), after.end()) << "an id stored twice";
}

TEST(SimScenario, AGarbageSaveIsMovedAsideAndTheRunStillSucceeds) {
  TempDir data;
  // The text breaks off inside a key, so it is not valid JSON as a whole, although the RaceId
  // before the break looks usable.
  data.Write("prefs.json", "{\"ints\": {\"RaceId\": 2}, \"strings\": {\"Sto");
  auto run = RunSkedaddle("sim --seconds 1 --data-dir " + Quote(data.Path().string()));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists(data / "prefs.json.corrupt"));
  // The moved file must hold the damaged text unchanged, so that a player's data can still be
  // looked at.
  EXPECT_EQ(data.Read("prefs.json.corrupt"), "{\"ints\": {\"RaceId\": 2}, \"strings\": {\"Sto");
  EXPECT_NE(run.err.find("prefs.json"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("[error]"), std::string::npos) << run.err;
  // Play started from defaults and saved a good file.
  EXPECT_GT(StoredPlayTime(data), 0.5);
}

struct BrokenBoot {
  // Becomes the test's name by way of TestName as well as the failure message, so two cases need
  // different texts.
  const char* what;
  const char* bootJson;
  // A part of the message, looked for in the error stream of sim and in the standard output of
  // validate; both commands have to word the fault alike.
  const char* expected;
};

// GoogleTest builds a new fixture for each case, so each one breaks its own copy of the content
// and the shipped files stay as they are.
class BrokenContentScenario : public ::testing::TestWithParam<BrokenBoot> {
 protected:
  // The copy has to come first. Without an overwrite option fs::copy reports an error for a file
  // that already exists, so a Boot.json written earlier would stop it.
  BrokenContentScenario() {
    fs::copy(SKEDADDLE_TEST_CONTENT_DIR, content.Path() / "content", fs::copy_options::recursive);
    content.Write("content/scenes/Boot.json", GetParam().bootJson);
  }
  // This option belongs to the program and not to a command, so callers put it in front of "sim"
  // or "validate".
  std::string ContentArg() const {
    return "--content-dir " + Quote((content.Path() / "content").string());
  }
  TempDir content;
  TempDir data;
};

TEST_P(BrokenContentScenario, SimFailsWithTheFileObjectAndFieldAndValidateReportsIt) {
  auto run =
      RunSkedaddle(ContentArg() + " sim --seconds 1 --data-dir " + Quote(data.Path().string()));
  EXPECT_NE(run.exitCode, 0) << GetParam().what;
  EXPECT_NE(run.err.find("content/scenes/Boot.json"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(GetParam().expected), std::string::npos) << run.err;

  // The same broken tree goes through validate, which reports on standard output and must end with
  // exactly 1, while for sim any code but 0 will do.
  auto check = RunSkedaddle(ContentArg() + " validate");
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_NE(check.out.find(GetParam().expected), std::string::npos) << check.out;
  // Only the broken file is reported.
  auto one = RunSkedaddle(ContentArg() + " validate " +
                          Quote((content.Path() / "content/scenes/Empty.json").string()));
  // Boot.json is still broken at this point; naming one sound file limits the check to that file,
  // so the result is 0.
  EXPECT_EQ(one.exitCode, 0) << one.out;
}

// The expected texts fix how a place is named: an object by its path from the root, as in
// "GameManager/Inner" for the nested one, then the component and the field where the fault lies in
// a field.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContentScenario,
    ::testing::Values(
        BrokenBoot{
            "unknown component type",
            R"({"objects": [{"name": "GameManager", "children": [{"name": "Inner", "components": [{"type": "GameManagr"}]}]}]})",
            "object \"GameManager/Inner\": unknown component type \"GameManagr\""},
        BrokenBoot{
            "missing reference id",
            R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager", "fields": {"managerParentObject": "nowhere"}}]}]})",
            "object \"GameManager\", component GameManager, field \"managerParentObject\": no "
            "object or component has the id \"nowhere\""},
        BrokenBoot{
            "field of the wrong type",
            R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager", "fields": {"managerTemplates": "managers/ScreenManager"}}]}]})",
            "object \"GameManager\", component GameManager, field \"managerTemplates\": expected a "
            "list, got \"managers/ScreenManager\""}),
    [](const ::testing::TestParamInfo<BrokenBoot>& info) {
      return testsupport::TestName(info.param.what);
    });

TEST(SimScenario, BadArgumentsAreRefusedClearly) {
  struct Case {
    const char* args;
    const char* expected;
  };
  // Each expected text is the part that tells the user what to change: the option's name, the
  // scene's name, or the word saying that two options cannot go together.
  for (Case c : {Case{"sim --frames -3", "--frames"}, Case{"sim --seconds abc", "--seconds"},
                 Case{"sim --frames 5 --seconds 1", "excludes"},
                 Case{"sim --scene NoSuchScene --frames 1 --data-dir /tmp/skedaddle-bad-scene-test",
                      "NoSuchScene"}}) {
    auto run = RunSkedaddle(c.args);
    EXPECT_NE(run.exitCode, 0) << c.args;
    // Both streams are joined, so the test does not depend on which of them carries the message.
    EXPECT_NE((run.out + run.err).find(c.expected), std::string::npos) << c.args << "\n"
                                                                       << run.out << run.err;
  }
}

TEST(SimScenario, WithoutADisplayThePlayCommandSaysSoAndTheAutopilotPlaysARace) {
  TempDir data;
  // Both the X11 and the Wayland variable are unset for the child process, so the test takes the
  // path without a display on a desktop machine too.
  auto run = RunSkedaddle("play --data-dir " + Quote(data.Path().string()),
                          "env -u DISPLAY -u WAYLAND_DISPLAY");
  // A missing display is not a failure: the command says so, plays the race without a window and
  // still ends with 0.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("No game window"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("headless"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("% of the course"), std::string::npos) << "progress while it runs\n"
                                                                << run.out;
  EXPECT_NE(run.out.find("racer Player: player, finished"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("result: the player finished "), std::string::npos)
      << "the outcome in one line\n"
      << run.out;
}

}  // namespace

// The course designer's tools on the shipped course.

namespace {

TEST(CourseToolsScenario, TheMapOfTheFirstRaceShowsItsPathsSectionsStageAndItems) {
  TempDir out;
  const auto png = out / "race.png";
  // The arguments travel as one command string, so the scene name needs its own quotes to keep the
  // space in it.
  auto run =
      RunSkedaddle("map 'Race 1.00' --out " + Quote(png.string()) + " --width 1200 --height 900");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("4 section(s)"), std::string::npos) << run.out;
  std::string error;
  auto image = platform::Image::ReadPng(png, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->Width(), 1200);
  EXPECT_EQ(image->Height(), 900);
  // Count pixels close to each colour the map promises: master path, the three section
  // colours, the stage, and the obstruction range colour.
  auto count = [&](const char* hex) {
    // The result is dereferenced unchecked, so the colours listed below have to be well-formed hex
    // strings.
    const platform::Color want = *platform::Color::FromHex(hex);
    int n = 0;
    for (int y = 0; y < image->Height(); ++y)
      for (int x = 0; x < image->Width(); ++x) {
        const platform::Color c = image->GetPixel(x, y);
        // A tolerance of 0.02 on channels from 0 to 1 is about 5 of 255 steps: for the red of
        // #3A6EA5, which is 58, values from 53 to 63 count.
        if (std::abs(c.r - want.r) < 0.02f && std::abs(c.g - want.g) < 0.02f &&
            std::abs(c.b - want.b) < 0.02f)
          ++n;
      }
    return n;
  };
  // More than 100 of the 1,080,000 pixels must match, so a few stray ones do not pass for a drawn
  // path or stage.
  for (const char* colour : {"#3A6EA5", "#2BB673", "#F39C12", "#8E44AD", "#E84393"})
    EXPECT_GT(count(colour), 100) << colour;
}

TEST(CourseToolsScenario, ValidateReportsABrokenCourseCopyPrecisely) {
  TempDir copy;
  namespace fs = std::filesystem;
  fs::copy(SKEDADDLE_TEST_CONTENT_DIR, copy.Path() / "content", fs::copy_options::recursive);
  const auto content = "--content-dir " + Quote((copy.Path() / "content").string());
  struct Case {
    const char* what;
    const char* from;
    // An empty text means removal of a whole block instead of a replacement; see how the cut is
    // worked out below.
    const char* to;
    const char* expected;
  };
  // Indices in the reported field are counted from zero: pathNodes[2].connectedPaths[0] is the
  // first connection of the third node. The second case puts one extra node after an existing one,
  // so the curves no longer fit the number of nodes.
  for (Case c : {Case{"broken section reference", "\"connectedPath\": \"s2/path\"",
                      "\"connectedPath\": \"s2/pathh\"",
                      "field \"pathNodes[2].connectedPaths[0].connectedPath\": no object or "
                      "component has the id \"s2/pathh\""},
                 Case{"node count breaking the curves", "{ \"localPosition\": [68.0, 0.0, 92.0] }",
                      "{ \"localPosition\": [68.0, 0.0, 92.0], \"bezierType\": \"CubicCurve\" }, { "
                      "\"localPosition\": [70, 0, 92] }",
                      "field \"pathNodes\""},
                 // Removes the whole manager object, up to the course object.
                 Case{"no path manager", "{\n      \"name\": \"PathsManager\"", "",
                      "a race scene needs a PathsManager"}}) {
    const auto scene = copy.Path() / "content/scenes/Race 1.00.json";
    const std::string original = copy.Read("content/scenes/Race 1.00.json");
    std::string broken = original;
    const auto at = broken.find(c.from);
    // The search texts copy the scene file's spacing and line breaks. If the file is laid out
    // anew, the test stops here with the case's name, before replace would throw on a position
    // that was not found.
    ASSERT_NE(at, std::string::npos) << c.what;
    // With a replacement, just the matched text goes. Without one, the cut runs to the start of
    // the Course object, which must therefore come later in the file: a match at 1000 and Course
    // at 5000 would remove 4000 characters. Course's own brace stays, so the list remains valid
    // JSON.
    const size_t cut =
        *c.to ? std::strlen(c.from) : broken.find("{\n      \"name\": \"Course\"") - at;
    broken.replace(at, cut, c.to);
    copy.Write("content/scenes/Race 1.00.json", broken);
    auto run = RunSkedaddle(content + " validate");
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_NE(run.out.find("content/scenes/Race 1.00.json"), std::string::npos) << c.what << "\n"
                                                                                << run.out;
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.what << "\n" << run.out;
    // Puts the shipped text back, so the next case and the template check below start with no
    // fault left over from this one.
    copy.Write("content/scenes/Race 1.00.json", original);
  }
  // And a template with a range outside 0 … 1 names the template file and the field.
  const std::string section = copy.Read("content/templates/sections/StartStraight.json");
  std::string broken = section;
  // Only the first 0.25 in the file changes, so the object and zone expected below depend on where
  // that value stands in the template.
  broken.replace(broken.find("0.25"), 4, "1.25");
  copy.Write("content/templates/sections/StartStraight.json", broken);
  auto run = RunSkedaddle(content + " validate");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find(
                "content/templates/sections/StartStraight.json: object \"Start Straight/Gem Row\""),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("interactionPathZonesInfo[0]"), std::string::npos) << run.out;
}

}  // namespace
