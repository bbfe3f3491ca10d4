// Fuzzes the scene loader: any bytes as a scene file must load or fail with an error,
// never crash, leak or touch memory it should not.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"

namespace {
std::filesystem::path ContentDir() {
  static const std::filesystem::path dir = [] {
    const auto d = fuzz::ScratchDir("scene");
    // A template the inputs may name.
    fuzz::WriteFile(d / "templates" / "T.json",
                    R"({"name": "T", "children": [{"name": "C", "id": "c"}]})");
    std::filesystem::create_directories(d / "scenes");
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  platform::Content::SetRoot(ContentDir());
  fuzz::WriteFile(ContentDir() / "scenes" / "F.json", data, size);
  platform::Content::ClearCache();
  (void)platform::SceneBuilder::CheckScene("F");
  platform::Content::ClearCache();
  platform::Engine engine;
  (void)engine.LoadSceneNow("F");
  engine.Frame(1.0f / 60.0f);
  return 0;
}
