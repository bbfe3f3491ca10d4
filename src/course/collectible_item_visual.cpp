/*
 * Runs a collectible through its life: resting and spinning, flying to a racer or back home, being
 * picked up, then leaving the world. Update moves it and detects the pickup by distance, while
 * CheckAndResolveCharacterInteraction confirms that pickup and so starts the removal timer.
 * Persistent items also save their pickup under a key made from the scene and id, and Refresh
 * reads it back to fade items already taken. Call Initialise before AssignInstanceID, because the
 * fade is applied to the renderers gathered there.
 */
#include "course/collectible_item_visual.h"

#include <cmath>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "course/collectible_replay.h"
#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/math/quaternion.h"
#include "platform/render/mesh_renderer.h"

namespace course {
using platform::Vector3;
using Status = CollectibleItemVisual::CollectionStatus;

SK_REGISTER_COMPONENT(CollectibleItemVisual);

namespace {
constexpr const char* kVisualName = "Cloned Collectible (Will Not Save)";
}  // namespace

void CollectibleItemVisual::Initialise() {
  collectionStatus = Status::Idle;
  originalPosition = GetTransform().Position();
  magnetisedPathFollower.Reset();
  timeSinceCollected = 0.0f;
  if (!initialised) {
    // Spread the gems' spin from their place, not from the race's random numbers: how many
    // gems a course has then changes nothing else in the race.
    const Vector3 p = originalPosition;
    // The fmod keeps the angle below 360: x = 10 with y and z at 0 gives 730, which wraps to 10.
    spinDegrees = std::fmod(std::fabs(p.x * 73.0f + p.y * 31.0f + p.z * 57.0f), 360.0f);
  }
  initialised = true;
  // A repeated call shows the existing visual again instead of spawning a second one.
  if (platform::Object* visual = spawnedVisualObj.Get()) {
    visual->SetActive(true);
  } else if (!visualTemplate.Empty()) {
    if (platform::Object* made = platform::Instantiate(visualTemplate, &GetTransform())) {
      made->SetName(kVisualName);
      made->GetTransform().SetLocalPosition(Vector3::Zero());
      spawnedVisualObj = made;
      // Each renderer's own alpha is kept so that later fades start from it and don't build up on
      // one another.
      tints.clear();
      for (platform::MeshRenderer* r : made->GetComponentsInChildren<platform::MeshRenderer>(true))
        tints.push_back({r, r->material.color.a});
    }
  }
  SetEffects(true);
}

void CollectibleItemVisual::SetEffects(bool resting) {
  if (platform::Object* fx = spawnFX.Get()) fx->SetActive(resting);
  if (platform::Object* fx = idleFX.Get()) fx->SetActive(resting);
  if (platform::Object* fx = collectionFX.Get()) fx->SetActive(!resting);
}

void CollectibleItemVisual::AssignInstanceID(int id, bool persistent) {
  originalPosition = GetTransform().Position();
  persistentId = persistent;
  const platform::Scene* scene = GetObject().GetScene();
  // This is the save key, so a change to the scene's name or to the item's id loses track of its
  // saved pickup.
  instanceId = std::string(core::GameConsts::Prefs::GemInstance) + (scene ? scene->Name() : "") +
               "_" + std::to_string(id);
  Refresh();
}

void CollectibleItemVisual::Refresh() {
  // True means taken according to the save. It stays false for items that aren't persistent and
  // while an earlier race is replayed, so those show at full opacity.
  isCollected = persistentId && !IsReplayingEarlierRace() &&
                core::PrefsValueHandler::GetBool(instanceId, false);
  opacity = isCollected ? CollectedOpacity : 1.0f;
  ApplyOpacity();
}

void CollectibleItemVisual::ApplyOpacity() {
  for (const Tint& tint : tints) {
    auto* renderer = static_cast<platform::MeshRenderer*>(tint.renderer.Get());
    if (!renderer) continue;
    renderer->material.SetFloat("_Opacity", opacity);
    // An alpha of 0.8 at opacity 0.5 becomes 0.4.
    renderer->material.color.a = tint.alpha * opacity;
  }
}

void CollectibleItemVisual::ClearAndRefresh() {
  collectionStatus = Status::Idle;
  magnetisedPathFollower.Reset();
  timeSinceCollected = 0.0f;
  // Update may have deactivated the whole object after an earlier pickup, so showing the visual
  // alone would not bring it back.
  GetObject().SetActive(true);
  if (platform::Object* visual = spawnedVisualObj.Get()) visual->SetActive(true);
  Refresh();
  GetTransform().SetPosition(originalPosition);
  SetEffects(true);
}

// The first racer to attract an item keeps it, but one flying home can be caught again by any
// racer.
void CollectibleItemVisual::StartMagnetism(ICourseCharacter& racer) {
  // A gem on its way to a racer, or already taken, keeps going.
  if (collectionStatus != Status::Idle &&
      collectionStatus != Status::MagnetisingTowardsOrigPosition)
    return;
  magnetisedPathFollower = &racer.CharacterComponent();
  collectionStatus = Status::MagnetisingTowardsCharacter;
}

void CollectibleItemVisual::StoptMagnetism(ICourseCharacter& racer) {
  if (collectionStatus != Status::MagnetisingTowardsCharacter) return;
  // A different racer moving away must not release an item that is following this one.
  if (magnetisedPathFollower.Get() != &racer.CharacterComponent()) return;
  collectionStatus = Status::MagnetisingTowardsOrigPosition;
  magnetisedPathFollower.Reset();
}

// Gives true once per pickup, since the move to Collected makes further calls fail. An item the
// save already marks as taken gives false and stays in VisuallyCollected.
bool CollectibleItemVisual::CheckAndResolveCharacterInteraction(ICourseCharacter&) {
  if (isCollected || collectionStatus != Status::VisuallyCollected) return false;
  collectionStatus = Status::Collected;
  return true;
}

void CollectibleItemVisual::StoreCollected(bool collected) {
  if (!persistentId || IsReplayingEarlierRace()) return;
  core::PrefsValueHandler::SetBool(instanceId, collected);
}

void CollectibleItemVisual::OnCollect() {
  collectionStatus = Status::VisuallyCollected;
  if (platform::Object* visual = spawnedVisualObj.Get()) visual->SetActive(false);
  // `isCollected` is left unchanged here. It has to stay false until the next Refresh, or the
  // interaction check would refuse this new pickup.
  if (!isCollected) StoreCollected(true);
  SetEffects(false);
}

void CollectibleItemVisual::Update() {
  const float dt = platform::Time::DeltaTime();
  switch (collectionStatus) {
    // Nothing moves or counts until the interaction check moves the status on to Collected.
    case Status::VisuallyCollected:
      return;
    case Status::Collected:
      timeSinceCollected += dt;
      if (timeSinceCollected > TimeAfterCollectionToRemoveFromWorld) GetObject().SetActive(false);
      return;
    default:
      break;
  }
  // The step is wrapped before it is added and the sum again after, so the angle stays small
  // however long the item spins: 350 + 20 becomes 10.
  spinDegrees = std::fmod(spinDegrees + std::fmod(rotationSpeed * dt, 360.0f), 360.0f);
  // The spin is only drawn (a gem is reached by its position): headless runs skip turning it.
  if (!platform::Animator::Headless())
    GetTransform().SetRotation(platform::Quaternion::Euler(0.0f, spinDegrees, 0.0f));

  platform::Transform& transform = GetTransform();
  if (collectionStatus == Status::MagnetisingTowardsCharacter) {
    auto* racer = dynamic_cast<ICourseCharacter*>(magnetisedPathFollower.Get());
    if (!racer) {
      // The racer is gone: home again.
      collectionStatus = Status::MagnetisingTowardsOrigPosition;
      return;
    }
    // The target is read anew each frame, so the item follows a racer on the move. MoveTowards
    // stops at the target, so a long frame can't overshoot it.
    const Vector3 target = racer->SpinePosition();
    const Vector3 next = Vector3::MoveTowards(transform.Position(), target, magnetismSpeed * dt);
    transform.SetPosition(next);
    // Squared lengths are compared, so the radius constant must be squared as well.
    if ((next - target).SqrMagnitude() < CollectionRadiusSqr()) OnCollect();
  } else if (collectionStatus == Status::MagnetisingTowardsOrigPosition) {
    const Vector3 next =
        Vector3::MoveTowards(transform.Position(), originalPosition, magnetismSpeed * dt);
    transform.SetPosition(next);
    if ((next - originalPosition).SqrMagnitude() < CollectionRadiusSqr()) {
      // Snapping removes the remaining gap, which may be almost the collection radius, so the item
      // rests exactly at home.
      transform.SetPosition(originalPosition);
      collectionStatus = Status::Idle;
    }
  }
}

}  // namespace course
