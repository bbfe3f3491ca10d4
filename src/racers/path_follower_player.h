#pragma once
// PathFollowerPlayer: the player's racer. Its press comes from the primary pointer (the
// first finger, or mouse button 0): a press starts it with acceleration, holding keeps it
// running, letting go stops it. A press that begins while an interface element is
// selected (a button under the finger) does not move it until the finger is lifted.
//
// It also drives the game camera: a path node with the switch type NewCamera names a
// virtual camera object; when the racer reaches that node the camera's object is
// activated (following and looking at the racer) and the previous one deactivated.
//
// It wears the body of the bean the player selected (the bean manager's, else the bean
// configured on it), plays haptics while running, dying and respawning, and reports the
// race to the managers: analytics, play time, currency for gems, and the action
// callouts for winning, passing beans, picking up gems and slipping past hazards.
#include <vector>

#include "platform/engine/data_asset.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/render/camera_rig.h"
#include "powers/super_powers_data.h"
#include "progression/bean_data.h"
#include "racers/path_follower.h"

namespace racers {

class PathFollowerPlayer;

// Presses for the player's racer instead of the finger: the autopilot of demos and tests.
// The racer asks it once per input update whether the screen should be held; the racer's
// input goes through the same steps as a touch.
class PlayerInputSource : public platform::Component {
 public:
  virtual bool WantsPress(PathFollowerPlayer& player) = 0;
  // What happened to the racer, for sources that learn from it.
  virtual void OnPlayerKilled(PathFollowerPlayer& player) { (void)player; }
  virtual void OnPlayerRespawned(PathFollowerPlayer& player) { (void)player; }
  virtual void OnPlayerExitedObstruction(PathFollowerPlayer& player,
                                         course::PathObstructionBase& obstruction) {
    (void)player;
    (void)obstruction;
  }
  virtual void OnPlayerExitedPathItem(PathFollowerPlayer& player) { (void)player; }
};

class PathFollowerPlayer : public PathFollower {
 public:
  static void DescribeFields(platform::FieldTable<PathFollowerPlayer>& t) {
    PathFollower::DescribeFields(t);
    t.Add("timeAfterFinishRaceForTransition",
          &PathFollowerPlayer::timeAfterFinishRaceForTransition);
    t.Add("bodyParent", &PathFollowerPlayer::bodyParent);
    t.Add("hapticsTimeInterval", &PathFollowerPlayer::hapticsTimeInterval);
  }

  // ---- configured
  // Seconds to wait after finishing before the round ends.
  float timeAfterFinishRaceForTransition = 5.0f;
  // Where the bean body is created.
  platform::Ref<platform::Transform> bodyParent;
  float hapticsTimeInterval = 0.3f;

  // Raised when the player reaches the end of the path.
  platform::Event<> OnFinishedLineReached;

  bool IsPlayer() const override { return true; }

  // Wears the body of `bean`: keeps the current body when it belongs to the same bean,
  // else replaces it with the bean's body template under bodyParent, and takes the
  // bean's speed and linger time.
  void SetPlayerBody(const platform::DataRef<progression::BeanData>& bean);

  // Takes the racer's presses from `source` instead of the pointer (nullptr: the pointer).
  void SetInputSource(PlayerInputSource* source);
  PlayerInputSource* InputSource() const { return inputSource.Get(); }

  // Raised when the first-time super power tutorial should be shown (gameplay is paused
  // until DismissSuperPowerTutorial). Without a listener the tutorial is not shown.
  platform::Event<> OnSuperPowerTutorialRequested;
  // The tutorial's popup was closed: the race goes on and the tutorial is complete.
  void DismissSuperPowerTutorial();
  bool IsSuperPowerTutorialShowing() const { return superPowerTutorialShowing; }

  // The camera the player is followed with, or nullptr.
  platform::VirtualCamera* CurrentLiveCamera() const { return currentLiveCamera.Get(); }
  // Makes the camera of node 0 of the current path live; logs an error and keeps no live
  // camera when that node names none.
  void ResetCamera();

  float TimeSinceFinishedRace() const { return timeSinceFinishedRace; }
  const std::vector<powers::SuperPowerType>& UsedSuperPowers() const { return usedSuperPowers; }

  // Remembers the power's type (once), then runs it.
  powers::SuperPowersData* ActivateSuperPower(const powers::SuperPowersData* superPower,
                                              float overrideDuration = 0.0f) override;
  void Kill(course::ObstructionDeathType deathType) override;
  void OnRespawn() override;
  void ResetBean() override;
  void OnRaceStarted() override;
  // Swings and jump pads are the player's action callouts.
  void OnItemAction(ItemAction action) override;

 protected:
  // Takes the selected bean's body before the racer's own creation step.
  void Awake() override;
  void UpdateInput() override;
  void OnMoved(paths::PathMoveResult moveResult) override;
  void UpdateMovingState() override;
  void OnFinishedRaceStateEntered() override;
  void UpdateFinishedRaceState() override;
  bool HearsOvertakes() const override { return true; }
  void OnGainedPlacementOverOtherPathFollower(PathFollower& other) override;
  void OnExitedObstructionKillZoneRange(course::PathObstructionBase& obstruction) override;
  void OnTouchedCollectible(
      const course::InteractableCollectibleOnPathBase::CollectionResult& result) override;
  void OnExitedPathItemActivationRange(course::InteractablePathItemBase& item) override;

  // Makes the camera of the current path's node live unless the node keeps the active
  // camera, names none, or its camera is live already. True when it switched.
  bool TryActivateCameraAttachedToNode(int nodeId);

 private:
  // Deactivates the live camera's object and activates `camera`'s, following this racer.
  void MakeCameraLive(platform::VirtualCamera& camera);
  void DeactivateLiveCamera();
  // One input update from the press's edges: began this frame, held, ended this frame.
  void ApplyPress(bool began, bool held, bool ended, bool interfaceSelected);
  // The bean manager's selected bean as a reference to its asset, or the configured one.
  platform::DataRef<progression::BeanData> SelectedBean() const;
  // Running haptics: a light tap every hapticsTimeInterval while the racer runs.
  void UpdateRunningHaptics();
  // While the super power tutorial runs: stop before the first fire and show it.
  void CheckSuperPowerTutorial();

  platform::Ref<platform::VirtualCamera> currentLiveCamera;
  float hapticsTimer = 0.0f;
  float timeSinceFinishedRace = 0.0f;
  std::vector<powers::SuperPowerType> usedSuperPowers;
  bool superPowerTutorialShowing = false;
  platform::Ref<PlayerInputSource> inputSource;
  bool sourcePressed = false;
  // The pointer's press began while an interface element was selected.
  bool pressBeganOnInterface = false;
};

}  // namespace racers
