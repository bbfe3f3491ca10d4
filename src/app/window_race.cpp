#include <vector>

#include "app/window_commands.h"
#include "core/game_consts.h"
#include "core/game_manager.h"
#include "course/path_surface.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/math/color.h"
#include "platform/render/camera_rig.h"
#include "platform/render/mesh_renderer.h"
#include "race/level_gameplay.h"
#include "race/race_hud.h"
#include "race/scene_manager.h"
#include "racers/path_follower.h"
#include "racers/path_follower_player.h"
#include "racers/player_autopilot.h"

namespace app {
using namespace platform;

namespace {
// Farther than a racer runs in a frame, nearer than any checkpoint it is sent back to.
constexpr float kCameraWarpDistance = 5.0f;
// Bots wear these so the player's bean stands out in its own colour.
const Color kBotColours[] = {{0.45f, 0.7f, 1.0f}, {1.0f, 0.55f, 0.75f}, {0.55f, 0.85f, 0.55f},
                             {0.75f, 0.6f, 1.0f}, {0.4f, 0.85f, 0.85f}, {1.0f, 0.5f, 0.45f},
                             {0.85f, 0.85f, 0.9f}};
}  // namespace

RaceBooter::RaceBooter(Engine& engine, std::optional<int> race, bool autopilot)
    : engine_(engine), race_(race), autopilot_(autopilot) {}

double RaceBooter::SinceLoaded() const { return loaded_ ? Time::UnscaledTime() - loadedAt_ : 0.0; }

bool RaceBooter::RaceStarted() const {
  const race::LevelGameplay* level = race::LevelGameplay::Instance();
  return loaded_ && level && level->IsGameplayActive();
}

bool RaceBooter::AfterFrame() {
  if (race_ && !load_) {
    const auto* game = FindObjectOfType<core::GameManager>();
    const bool sceneSettled =
        !race::SceneManager::HasInstance() || race::SceneManager::Instance()->SceneLoaded();
    if (game && game->HasLoadedManagers() && sceneSettled && !engine_.IsLoadingScene())
      load_ = engine_.LoadSceneAsync(core::GameConsts::Scenes::GetRaceScene(*race_));
  }
  if (load_ && !loaded_ && load_->IsDone()) {
    if (load_->Failed()) {
      error_ = "the race scene \"" + core::GameConsts::Scenes::GetRaceScene(*race_) +
               "\" could not be loaded";
      return false;
    }
    loaded_ = true;
    loadedAt_ = Time::UnscaledTime();
  }
  if (!race_ && !loaded_ && race::LevelGameplay::Instance()) {
    loaded_ = true;
    loadedAt_ = Time::UnscaledTime();
  }
  if (engine_.ActiveScene() != dressedScene_) {
    dressedScene_ = engine_.ActiveScene();
    dressFrames_ = 0;
  }
  // Bodies and paths are made over the first frames of a scene: dress for a few.
  if (dressFrames_ < 10) {
    ++dressFrames_;
    Dress();
  }
  return true;
}

void RaceBooter::Dress() {
  course::PathSurface::AddToMasterPaths();
  race::RaceHud::AddToLevel();
  // A racer put back at its checkpoint is cut to, not swept to across the course.
  for (VirtualCamera* camera : FindObjectsOfType<VirtualCamera>(true))
    if (camera->warpDistance <= 0.0f) camera->warpDistance = kCameraWarpDistance;
  const race::LevelGameplay* level = race::LevelGameplay::Instance();
  if (!level) return;
  int bot = 0;
  for (const auto& ref : level->AllBeans()) {
    racers::PathFollower* racer = ref.Get();
    if (!racer) continue;
    if (racer->IsPlayer()) {
      if (auto* player = dynamic_cast<racers::PathFollowerPlayer*>(racer); player && autopilot_)
        racers::PlayerAutopilot::AttachTo(*player);
      continue;
    }
    const Color colour = kBotColours[bot++ % std::size(kBotColours)];
    for (MeshRenderer* r : racer->GetObject().GetComponentsInChildren<MeshRenderer>(true))
      if (r->GetObject().Name() == "Mesh") r->material.color = colour;
  }
}

}  // namespace app
