// Real frames of a race, drawn by `skedaddle screenshot` in a virtual X server with Mesa's
// software renderer, read back and looked at region by region.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "app/window_commands.h"
#include "platform/image/image.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences_store.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
using platform::Color;
using platform::Image;
using testsupport::Quote;
using testsupport::RunSkedaddle;
using testsupport::TempDir;

// A rectangle of the frame in fractions of its size.
struct Region {
  float x0, y0, x1, y1;
};

// The share of the region's pixels (0..1) that pass `test`, and where they are on average.
struct Match {
  int count = 0;
  float share = 0.0f;
  float meanX = 0.0f, meanY = 0.0f;  // fractions of the frame
};

Match Find(const Image& image, Region r, const std::function<bool(const Color&)>& test) {
  const int x0 = static_cast<int>(r.x0 * image.Width()),
            x1 = static_cast<int>(r.x1 * image.Width());
  const int y0 = static_cast<int>(r.y0 * image.Height()),
            y1 = static_cast<int>(r.y1 * image.Height());
  Match m;
  double sx = 0, sy = 0;
  int total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      ++total;
      if (!test(image.GetPixel(x, y))) continue;
      ++m.count;
      sx += x;
      sy += y;
    }
  if (total > 0) m.share = static_cast<float>(m.count) / total;
  if (m.count > 0) {
    m.meanX = static_cast<float>(sx / m.count / image.Width());
    m.meanY = static_cast<float>(sy / m.count / image.Height());
  }
  return m;
}

float MeanRed(const Image& image, Region r) {
  double sum = 0;
  int n = 0;
  Find(image, r, [&](const Color& c) {
    sum += c.r;
    ++n;
    return true;
  });
  return n ? static_cast<float>(sum / n) : 0.0f;
}

// Colour classes, loose enough for lighting, fog and antialiased edges.
bool SkyBlue(const Color& c) { return c.b > 0.9f && c.b >= c.g && c.b - c.r > 0.1f; }
bool Track(const Color& c) {
  return c.b > 0.85f && c.b - c.r > 0.15f && c.b - c.g > 0.12f && c.g >= c.r;
}
bool Grass(const Color& c) { return c.g - c.r > 0.15f && c.g - c.b > 0.15f; }
// The player's bean (Botch, amber orange) under the sun or in shade.
bool BeanOrange(const Color& c) {
  return c.r > 0.7f && c.r - c.g > 0.15f && c.g > 0.4f && c.g - c.b > 0.3f;
}
bool PaleWhite(const Color& c) { return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f; }
bool Ink(const Color& c) { return c.r < 0.45f && c.g < 0.45f && c.b < 0.55f && c.b >= c.r; }
bool BarTrack(const Color& c) {
  return std::abs(c.r - 0.84f) < 0.06f && std::abs(c.g - 0.86f) < 0.06f && c.b > 0.88f;
}
bool BarFill(const Color& c) { return c.r > 0.9f && c.g > 0.55f && c.g < 0.8f && c.b < 0.3f; }

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Mesa's driver keeps a few allocations to the end of the process, which the sanitizer
// build's leak check would report as the program's; leaks in the game's own code are
// checked by every other test.
// Each test process starts its search for a free display at a number of its own: with
// `-a` alone, two xvfb-runs started at the same moment can both pick :99, and the second
// then runs its game on the first one's server, which goes away under it.
const std::string kXvfb = "env ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -n " +
                          std::to_string(100 + getpid() % 30000) + " -s '-screen 0 1280x1024x24'";

TEST(RenderScenario, ARaceFrameShowsSkyCourseThePlayersBeanAndTheHud) {
#if !SKEDADDLE_HAS_GL
  GTEST_SKIP()
      << "this build has no OpenGL window (GLFW or OpenGL were missing when it was configured)";
#endif
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  TempDir out;
  const auto png = out / "race.png";
  // A few seconds into the race (the pre-start, a three-second countdown, "GO!"), the
  // autopilot running.
  auto run =
      RunSkedaddle("screenshot --race 0 --seconds 6 --autopilot --width 360 --height 640 --out " +
                       Quote(png.string()),
                   kXvfb);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("screenshot: wrote"), std::string::npos) << run.out;
  std::string error;
  auto image = Image::ReadPng(png, error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->Width(), 360);
  ASSERT_EQ(image->Height(), 640);

  // Sky: above the progress bar and between the HUD and the horizon, a blue gradient that
  // is deeper at the top.
  const Region skyTop{0.0f, 0.005f, 1.0f, 0.025f}, skyLow{0.45f, 0.15f, 1.0f, 0.2f};
  EXPECT_GT(Find(*image, skyTop, SkyBlue).share, 0.8f);
  EXPECT_GT(Find(*image, skyLow, SkyBlue).share, 0.8f);
  EXPECT_LT(MeanRed(*image, skyTop), MeanRed(*image, skyLow) - 0.05f)
      << "the sky should deepen upwards";

  // The course under the racers, and grass beside it.
  EXPECT_GT(Find(*image, {0.3f, 0.9f, 0.7f, 0.99f}, Track).share, 0.7f);
  EXPECT_GT(Find(*image, {0.0f, 0.3f, 1.0f, 0.6f}, Grass).share, 0.15f);

  // The player's bean in its own colour, near the middle of the frame.
  const Match bean = Find(*image, {0.0f, 0.3f, 1.0f, 1.0f}, BeanOrange);
  EXPECT_GT(bean.count, 600);
  EXPECT_NEAR(bean.meanX, 0.5f, 0.12f);
  EXPECT_NEAR(bean.meanY, 0.68f, 0.15f);

  // HUD: the course map across the top with some of it filled, the live place in a white
  // pill with dark letters under it, the orange pause button with its white bars at the
  // top right.
  const Region bar{0.12f, 0.058f, 0.7f, 0.072f};
  EXPECT_GT(Find(*image, bar, BarTrack).share, 0.4f);
  EXPECT_GT(Find(*image, bar, BarFill).count, 40);
  const Region pill{0.1f, 0.13f, 0.3f, 0.17f};
  EXPECT_GT(Find(*image, pill, PaleWhite).share, 0.4f);
  EXPECT_GT(Find(*image, pill, Ink).share, 0.03f);
  const Region pause{0.82f, 0.027f, 0.95f, 0.09f};
  EXPECT_GT(Find(*image, pause, BarFill).share, 0.45f);
  const Match bars = Find(*image, pause, PaleWhite);
  EXPECT_GT(bars.share, 0.08f);
  EXPECT_NEAR(bars.meanX, 0.885f, 0.02f) << "the bars sit in the button's middle";
}

TEST(RenderScenario, AScriptedMomentOfTheCountdownShowsItsNumberAndTheHoldToRunPrompt) {
#if !SKEDADDLE_HAS_GL
  GTEST_SKIP()
      << "this build has no OpenGL window (GLFW or OpenGL were missing when it was configured)";
#endif
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  TempDir out;
  out.Write("taps.txt", "0.2 tap 540 1500\n");  // a tap on the course: nothing on screen
  const auto png = out / "countdown.png";
  auto run = RunSkedaddle("screenshot --race 0 --seconds 1.5 --width 360 --height 640 --script " +
                              Quote((out / "taps.txt").string()) + " --out " + Quote(png.string()),
                          kXvfb);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string error;
  auto image = Image::ReadPng(png, error);
  ASSERT_TRUE(image) << error;

  // The number: yellow, outlined in ink, in the middle of the screen.
  auto numberYellow = [](const Color& c) { return c.r > 0.9f && c.g > 0.7f && c.b < 0.35f; };
  const Region middle{0.3f, 0.3f, 0.7f, 0.55f};
  const Match number = Find(*image, middle, numberYellow);
  EXPECT_GT(number.count, 500);
  EXPECT_NEAR(number.meanX, 0.5f, 0.05f);
  EXPECT_GT(Find(*image, middle, Ink).count, 200) << "its outline";
  // The prompt: a white-rimmed yellow pill low on the screen with dark words in it.
  const Region prompt{0.25f, 0.75f, 0.75f, 0.8f};
  EXPECT_GT(Find(*image, prompt, numberYellow).share, 0.4f);
  EXPECT_GT(Find(*image, prompt, Ink).share, 0.05f);
  EXPECT_GT(Find(*image, {0.25f, 0.742f, 0.75f, 0.746f}, PaleWhite).share, 0.5f) << "its rim";
  // No HUD yet: the top right corner is sky.
  EXPECT_GT(Find(*image, {0.82f, 0.03f, 0.95f, 0.09f}, SkyBlue).share, 0.8f);
}

TEST(RenderScenario, TheConfirmationPopupShowsItsPanelButtonsAndWords) {
#if !SKEDADDLE_HAS_GL
  GTEST_SKIP()
      << "this build has no OpenGL window (GLFW or OpenGL were missing when it was configured)";
#endif
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  TempDir out;
  const auto png = out / "confirm.png";
  auto run = RunSkedaddle(
      "screenshot --race 0 --seconds 0.5 --width 360 --height 640 --popup "
      "ScreenConfirmation --out " +
          Quote(png.string()),
      kXvfb);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string error;
  auto image = Image::ReadPng(png, error);
  ASSERT_TRUE(image) << error;

  // The panel: a white card in the middle over the dimmed race; the race around it is
  // darkened (nothing near white outside the card).
  const Region card{0.15f, 0.3f, 0.85f, 0.38f};
  EXPECT_GT(Find(*image, card, PaleWhite).share, 0.5f);
  EXPECT_LT(Find(*image, {0.0f, 0.05f, 1.0f, 0.2f}, PaleWhite).share, 0.01f) << "dimmed";
  // The header's dark letters at the top of the card.
  EXPECT_GT(Find(*image, {0.2f, 0.3f, 0.8f, 0.36f}, Ink).share, 0.05f);
  // The yes button in the accent green on the right, the no button pale grey on the left,
  // each with its word.
  auto green = [](const Color& c) { return c.g > 0.6f && c.g - c.r > 0.3f && c.g - c.b > 0.2f; };
  const Region yes{0.55f, 0.64f, 0.82f, 0.69f}, no{0.18f, 0.64f, 0.45f, 0.69f};
  EXPECT_GT(Find(*image, yes, green).share, 0.5f);
  EXPECT_GT(Find(*image, yes, PaleWhite).share, 0.04f) << "its white word";
  EXPECT_LT(Find(*image, no, green).share, 0.01f);
  EXPECT_GT(Find(*image, no, Ink).share, 0.03f) << "its dark word";
  EXPECT_GT(Find(*image, no,
                 [](const Color& c) {
                   return c.r > 0.82f && c.r < 0.95f && c.b > c.r && c.b - c.r < 0.08f;
                 })
                .share,
            0.4f)
      << "the pale grey face";
  // The energy icon in a green disc between the header and the question.
  const Match disc = Find(*image, {0.3f, 0.36f, 0.7f, 0.5f}, green);
  EXPECT_GT(disc.count, 800);
  EXPECT_NEAR(disc.meanX, 0.5f, 0.03f);
}

TEST(RenderScenario, AScriptedTapOnAnElementThatIsNotThereIsAnError) {
#if !SKEDADDLE_HAS_GL
  GTEST_SKIP()
      << "this build has no OpenGL window (GLFW or OpenGL were missing when it was configured)";
#endif
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  TempDir out;
  out.Write("taps.txt", "0.5 tap ScreenHUD/PauseButton\n");  // the HUD is not up yet
  const auto png = out / "never.png";
  auto run = RunSkedaddle("screenshot --race 0 --seconds 2 --width 180 --height 320 --script " +
                              Quote((out / "taps.txt").string()) + " --out " + Quote(png.string()),
                          kXvfb);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("tap ScreenHUD/PauseButton: the element is not on screen"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(png));
}

TEST(RenderScenario, AGameInAWindowStoppedByTheSystemSavesBeforeItQuits) {
#if !SKEDADDLE_HAS_GL
  GTEST_SKIP()
      << "this build has no OpenGL window (GLFW or OpenGL were missing when it was configured)";
#endif
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  TempDir data;
  TempDir scratch;
  const std::string statusFile = (scratch / "status").string();
  // A few seconds of the first race in a window, then the polite kill a desktop sends. The
  // game's own exit status is written to a file: xvfb-run reports its own clean-up
  // troubles (a busy machine sometimes cannot remove its temporary folder at once) in
  // place of the program's status.
  auto run =
      RunSkedaddle("play --race 0 --autopilot --data-dir " + Quote(data.Path().string()),
                   std::string(kXvfb) + " sh -c 'timeout -s TERM 15 \"$0\" \"$@\"; echo $? > \"" +
                       statusFile + "\"'");
  ASSERT_TRUE(std::filesystem::exists(statusFile))
      << "the game never ran (xvfb-run exit " << run.exitCode << ")\n"
      << run.out << run.err;
  EXPECT_EQ(scratch.Read("status"), "124\n") << "stopped by the timeout, not by an error\n"
                                             << run.out << run.err;
  EXPECT_NE(run.out.find("play: the autopilot runs the player's bean"), std::string::npos)
      << run.out << run.err;
  EXPECT_EQ(run.out.find("No game window"), std::string::npos) << "it had a window\n" << run.out;
  EXPECT_TRUE(std::filesystem::exists(data / "prefs.json")) << "the game saves on its way out";
}

// Multisampling for play: asked for on the command line it is used and remembered; else
// the remembered choice; a remembered value that is no choice is reported and dropped.
TEST(RenderScenario, PlayRemembersTheMultisamplingAskedForAndDropsABadStoredOne) {
  TempDir data;
  const auto file = data / "prefs.json";
  const int autoSamples = platform::Renderer::AUTO_SAMPLES;
  struct Case {
    const char* name;
    std::optional<int> asked;
    std::optional<std::string> stored;  // a string in the store
    bool storedAsInt = false;           // an int in the store instead
    int expected;
    std::string expectedStored;  // "" : the key is gone
    bool warns;
  };
  const Case cases[] = {
      {"nothing asked or kept", std::nullopt, std::nullopt, false, autoSamples, "", false},
      {"asked for", 2, std::nullopt, false, 2, "2", false},
      {"asked for over a kept one", 0, "8", false, 0, "off", false},
      {"kept", std::nullopt, "4", false, 4, "4", false},
      {"kept auto", std::nullopt, "auto", false, autoSamples, "auto", false},
      {"kept but no choice", std::nullopt, "16x", false, autoSamples, "", true},
      {"kept as a number", std::nullopt, std::nullopt, true, autoSamples, "", true},
  };
  for (const Case& c : cases) {
    platform::PreferencesStore store(file);
    store.DeleteAll();
    if (c.stored) store.SetString(app::kMultisamplingKey, *c.stored);
    if (c.storedAsInt) store.SetInt(app::kMultisamplingKey, 4);
    std::ostringstream err;
    EXPECT_EQ(app::ChooseMultisampling(c.asked, store, err), c.expected) << c.name;
    if (c.expectedStored.empty()) {
      EXPECT_FALSE(store.HasKey(app::kMultisamplingKey)) << c.name;
    } else {
      EXPECT_EQ(store.GetString(app::kMultisamplingKey), c.expectedStored) << c.name;
    }
    if (c.warns) {
      EXPECT_NE(err.str().find(file.string()), std::string::npos) << c.name << ": " << err.str();
      EXPECT_NE(err.str().find("\"Multisampling\""), std::string::npos) << err.str();
    } else {
      EXPECT_EQ(err.str(), "") << c.name;
    }
  }
}

TEST(RenderScenario, TheMultisamplingChoicesReadAsTheyAreWritten) {
  using platform::Renderer;
  for (const char* text : {"auto", "off", "2", "4", "8"}) {
    const auto samples = Renderer::ParseSamples(text);
    ASSERT_TRUE(samples) << text;
    EXPECT_EQ(Renderer::SamplesName(*samples), text);
  }
  EXPECT_EQ(Renderer::ParseSamples("0"), 0);
  for (const char* text : {"", "3", "16", "-1", "4x", "AUTO"})
    EXPECT_FALSE(Renderer::ParseSamples(text)) << text;
  EXPECT_TRUE(Renderer::IsSoftwareDevice("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_FALSE(Renderer::IsSoftwareDevice("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
}

TEST(RenderScenario, WithoutADisplayScreenshotFailsWithAMessageAndWritesNothing) {
  TempDir out;
  const auto png = out / "never.png";
  auto run = RunSkedaddle("screenshot --race 0 --seconds 1 --out " + Quote(png.string()),
                          "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  EXPECT_NE(run.err.find("error: screenshot needs a display"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("xvfb-run"), std::string::npos) << "it says how to get one\n" << run.err;
  EXPECT_FALSE(std::filesystem::exists(png));
}

// The main menu on its race tab, then its goals tab opened by a tap, as drawn.
TEST(RenderScenario, TheMainMenuAndItsGoalsTabShowTheirColoursAndTheSelectedTab) {
#if !SKEDADDLE_HAS_GL
  GTEST_SKIP()
      << "this build has no OpenGL window (GLFW or OpenGL were missing when it was configured)";
#endif
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  TempDir out;
  out.Write("goals.txt",
            "0.5 tap ScreenMainMenu/TabBar/GoalsTab\n"
            "1.0 tap ScreenGoals/Tutorial/GoalsPanel/Tip/OkButton\n");
  auto shoot = [&](const std::string& name, const std::string& extra) {
    const auto png = out / (name + ".png");
    auto run = RunSkedaddle("screenshot --menus --seconds 2 --width 360 --height 640 " + extra +
                                " --out " + Quote(png.string()),
                            kXvfb);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string error;
    auto image = Image::ReadPng(png, error);
    EXPECT_TRUE(image) << error;
    return image;
  };
  auto menuBlue = [](const Color& c) {
    return c.b > 0.85f && c.r < 0.45f && c.g > 0.45f && c.g < 0.65f;
  };
  auto selected = [](const Color& c) {
    return c.r > 0.9f && c.g > 0.4f && c.g < 0.6f && c.b < 0.35f;
  };
  auto disabled = [](const Color& c) {
    return std::abs(c.r - 0.55f) < 0.06f && std::abs(c.g - 0.57f) < 0.06f &&
           std::abs(c.b - 0.67f) < 0.06f;
  };
  auto playGreen = [](const Color& c) {
    return c.g > 0.65f && c.r < 0.3f && c.b > 0.3f && c.b < 0.45f;
  };
  auto goalsGreen = [](const Color& c) {
    return c.g > 0.6f && c.r < 0.35f && c.b > 0.4f && c.b < 0.56f;
  };
  const Region raceTab{0.03f, 0.9f, 0.22f, 0.97f}, beansTab{0.28f, 0.9f, 0.47f, 0.97f},
      storeTab{0.53f, 0.9f, 0.72f, 0.97f}, goalsTab{0.78f, 0.9f, 0.97f, 0.97f};
  const Region edge{0.0f, 0.3f, 0.03f, 0.85f};  // the background beside the tab's cards

  auto menu = shoot("menu", "");
  ASSERT_TRUE(menu);
  EXPECT_GT(Find(*menu, edge, menuBlue).share, 0.95f) << "the race tab's blue";
  EXPECT_GT(Find(*menu, raceTab, selected).share, 0.7f) << "the race tab selected";
  EXPECT_GT(Find(*menu, beansTab, disabled).share, 0.7f) << "beans not offered yet";
  EXPECT_GT(Find(*menu, storeTab, PaleWhite).share, 0.7f);
  EXPECT_GT(Find(*menu, goalsTab, PaleWhite).share, 0.7f);
  EXPECT_GT(Find(*menu, {0.25f, 0.75f, 0.75f, 0.82f}, playGreen).share, 0.7f) << "Play";
  EXPECT_GT(Find(*menu, {0.0f, 0.985f, 1.0f, 1.0f}, Ink).share, 0.7f) << "the dark tab bar";

  auto goals = shoot("goals", "--script " + Quote((out / "goals.txt").string()));
  ASSERT_TRUE(goals);
  EXPECT_GT(Find(*goals, edge, goalsGreen).share, 0.95f) << "the goals tab's green";
  EXPECT_LT(Find(*goals, edge, menuBlue).share, 0.01f);
  EXPECT_GT(Find(*goals, goalsTab, selected).share, 0.7f) << "the goals tab selected";
  EXPECT_GT(Find(*goals, raceTab, PaleWhite).share, 0.7f) << "the race tab deselected";
  EXPECT_GT(Find(*goals, {0.1f, 0.26f, 0.7f, 0.3f}, PaleWhite).share, 0.5f)
      << "the main goal's card";
  EXPECT_LT(Find(*goals, {0.25f, 0.75f, 0.75f, 0.82f}, playGreen).share, 0.05f)
      << "the race tab's Play is gone";
}

}  // namespace
