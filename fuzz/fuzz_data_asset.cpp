// Fuzzes data assets (content/data/<name>.json): the same bytes are read as every asset
// type the game has. Each must load or report problems, never crash. An asset that names
// another one ("superPowerData": "F", a clip "asset": "F") reads the input again as that type.
#include "fuzz_support.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/content.h"
#include "platform/engine/data_asset.h"
#include "powers/super_powers_data.h"
#include "progression/bean_data.h"
#include "progression/goal_types.h"
#include "race/level_data.h"
#include "racers/bot_difficulty.h"

namespace {
template <class T>
void LoadAs() {
  platform::DataRef<T>::ClearCache();
  std::vector<std::string> errors;
  const auto ref = platform::DataRef<T>::Load("F", errors);
  FUZZ_CHECK(static_cast<bool>(ref) == errors.empty());
  platform::DataRef<T>::ClearCache();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto root = [] {
    fuzz::Quiet();
    const auto dir = fuzz::ScratchDir("data-asset");
    platform::Content::SetRoot(dir);
    return dir;
  }();
  fuzz::WriteFile(root / "data" / "F.json", data, size);
  platform::Content::ClearCache();
  LoadAs<platform::AnimationClip>();
  LoadAs<platform::AnimatorController>();
  LoadAs<race::LevelData>();
  LoadAs<racers::DifficultySettings>();
  LoadAs<progression::BeanData>();
  LoadAs<progression::GoalSettings>();
  LoadAs<powers::SuperPowersData>();
  return 0;
}
