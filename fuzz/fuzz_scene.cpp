// Fuzzes the scene loader: any bytes as a scene file must load or fail with an error,
// never crash, leak or touch memory it should not.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"

namespace {
std::filesystem::path ContentDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "skedaddle-fuzz-scene";
    std::filesystem::create_directories(d / "scenes");
    std::filesystem::create_directories(d / "templates");
    // A template the inputs may name.
    std::ofstream(d / "templates" / "T.json")
        << R"({"name": "T", "children": [{"name": "C", "id": "c"}]})";
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Log::SetConsoleLevel(platform::LogLevel::Off);
  platform::Content::SetRoot(ContentDir());
  {
    std::ofstream out(ContentDir() / "scenes" / "F.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::Content::ClearCache();
  (void)platform::SceneBuilder::CheckScene("F");
  platform::Content::ClearCache();
  platform::Engine engine;
  (void)engine.LoadSceneNow("F");
  engine.Frame(1.0f / 60.0f);
  return 0;
}
