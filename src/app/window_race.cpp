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

RaceBooter::RaceBooter(Engine& engine, std::optional<int> race, bool autopilot, bool startAtOnce)
    : engine(engine), race(race), autopilot(autopilot), startAtOnce(startAtOnce) {}

double RaceBooter::SinceLoaded() const { return loaded ? Time::UnscaledTime() - loadedAt : 0.0; }

bool RaceBooter::RaceStarted() const {
  const race::LevelGameplay* level = race::LevelGameplay::Instance();
  return loaded && level && level->IsGameplayActive();
}

bool RaceBooter::AfterFrame() {
  if (race && !load) {
    const auto* game = FindObjectOfType<core::GameManager>();
    const bool sceneSettled =
        !race::SceneManager::HasInstance() || race::SceneManager::Instance()->SceneLoaded();
    if (game && game->HasLoadedManagers() && sceneSettled && !engine.IsLoadingScene())
      load = engine.LoadSceneAsync(core::GameConsts::Scenes::GetRaceScene(*race));
  }
  if (load && !loaded && load->IsDone()) {
    if (load->Failed()) {
      error = "the race scene \"" + core::GameConsts::Scenes::GetRaceScene(*race) +
              "\" could not be loaded";
      return false;
    }
    loaded = true;
    loadedAt = Time::UnscaledTime();
  }
  if (!race && !loaded && race::LevelGameplay::Instance()) {
    loaded = true;
    loadedAt = Time::UnscaledTime();
  }
  if (engine.ActiveScene() != dressedScene) {
    dressedScene = engine.ActiveScene();
    dressFrames = 0;
    // A race played from the command line goes straight from its menu into the race.
    if (race::LevelGameplay* level = race::LevelGameplay::Instance())
      level->startRaceAtOnce = startAtOnce;
  }
  // Bodies and paths are made over the first frames of a scene: dress for a few.
  if (dressFrames < 10) {
    ++dressFrames;
    Dress();
  }
  return true;
}

void RaceBooter::Dress() {
  course::PathSurface::AddToMasterPaths();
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
      if (auto* player = dynamic_cast<racers::PathFollowerPlayer*>(racer); player && autopilot)
        racers::PlayerAutopilot::AttachTo(*player);
      continue;
    }
    const Color colour = kBotColours[bot++ % std::size(kBotColours)];
    for (MeshRenderer* r : racer->GetObject().GetComponentsInChildren<MeshRenderer>(true))
      if (r->GetObject().Name() == "Mesh") r->material.color = colour;
  }
}

}  // namespace app
