#pragma once
// A running engine with its own content folder, for tests that load scenes and templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "support/temp_dir.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    // The interface font comes along, as in the shipped content: texts lay out and draw.
    const std::filesystem::path fonts = std::filesystem::path(content.Path()) / "fonts";
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(
        std::filesystem::path(SKEDADDLE_TEST_CONTENT_DIR) / "fonts" / "DejaVuSans-Bold.ttf",
        fonts / "DejaVuSans-Bold.ttf");
    platform::Content::SetRoot(content.Path());
    engine = std::make_unique<platform::Engine>();
    loop = std::make_unique<platform::HeadlessLoop>(*engine);
  }
  ~EngineTest() override {
    loop.reset();
    engine.reset();
    platform::Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
    platform::Time::SetTimeScale(1.0f);
    // The input's script, tap resolver and command words are process-wide: none is left for
    // the next test.
    platform::Input::Reset();
  }

  void WriteScene(const std::string& name, const std::string& json) {
    content.Write("scenes/" + name + ".json", json);
  }
  void WriteTemplate(const std::string& name, const std::string& json) {
    content.Write("templates/" + name + ".json", json);
  }
  void Frames(int n) { loop->RunFrames(n); }

  TempDir content;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<platform::HeadlessLoop> loop;
};

}  // namespace testsupport
