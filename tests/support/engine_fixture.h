#pragma once
// A running engine with its own content folder, for tests that load scenes and templates.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "support/temp_dir.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    platform::Content::SetRoot(content_.Path());
    engine_ = std::make_unique<platform::Engine>();
    loop_ = std::make_unique<platform::HeadlessLoop>(*engine_);
  }
  ~EngineTest() override {
    loop_.reset();
    engine_.reset();
    platform::Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
    platform::Time::SetTimeScale(1.0f);
  }

  void WriteScene(const std::string& name, const std::string& json) {
    content_.Write("scenes/" + name + ".json", json);
  }
  void WriteTemplate(const std::string& name, const std::string& json) {
    content_.Write("templates/" + name + ".json", json);
  }
  void Frames(int n) { loop_->RunFrames(n); }

  TempDir content_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::HeadlessLoop> loop_;
};

}  // namespace testsupport
