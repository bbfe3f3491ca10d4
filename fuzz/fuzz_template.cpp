// Fuzzes template files (content/templates/<name>.json): any bytes must check, and
// instantiate in a scene, or fail with problems; never crash, leak or hang.
#include "fuzz_support.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto root = [] {
    fuzz::Quiet();
    const auto dir = fuzz::ScratchDir("template");
    // A scene using the template twice, the second time with an override, and a
    // template the input may nest.
    fuzz::WriteFile(dir / "scenes" / "S.json",
                    R"({"objects": [{"template": "F", "id": "a"},
                                    {"template": "F", "id": "b", "name": "Second",
                                     "position": [1, 2, 3]}]})");
    fuzz::WriteFile(dir / "templates" / "T.json",
                    R"({"name": "T", "children": [{"name": "C", "id": "c"}]})");
    platform::Content::SetRoot(dir);
    return dir;
  }();
  fuzz::WriteFile(root / "templates" / "F.json", data, size);
  platform::Content::ClearCache();
  (void)platform::SceneBuilder::CheckTemplate("F");
  platform::Content::ClearCache();
  platform::Engine engine;
  (void)engine.LoadSceneNow("S");
  engine.Frame(1.0f / 60.0f);
  return 0;
}
