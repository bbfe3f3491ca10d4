#pragma once
// PathFollower: a racer — the player's bean or a bot — running along a course path.
//
// Each frame it records where it was, turns towards its target rotation, and, while the
// level lets it (the race is on or counting down), reads its input, updates its super
// power and runs the update of its status:
//
//   Idle / Moving         moves by the speed model while the press is held (and one
//                         last, zero-length step after a release), then the death check
//                         and the collectible poll
//   InteractingWithItem   the current path item steers it through its interaction record
//   Dead                  lingers, then respawns at its checkpoint
//   FinishedRace          walks on along what is left of its path (the player's
//                         end-of-race stage, where it poses), then stands; the player
//                         and the bots add their own
//
// Every move raises, in a fixed order, the events of the items whose ranges it entered or
// left (obstructions, path items, spawn points, animation change points), then the death
// check. After all frame updates a racer that hears of overtakes (HearsOvertakes) compares
// its progress with every other racer of the level and raises the overtaking events.
//
// Speed model: speed = power factor × acceleration curve(accelerationTimer) ×
// baseMovementSpeed × the speedMultiplier of the node starting the current segment; 0
// while Idle or while gameplay is not active. A press started with shouldAccelerate ramps
// up along the curve; without it the racer runs at the curve's end value at once.
//
// Input: UpdateInput turns the press set with SetPressed into input states (a press that
// begins this frame, is held, ends this frame, or none). The player's touch and the bots'
// decisions override UpdateInput or call SetPressed.
//
// The racer runs the flow — frame, input, status, movement, death and respawn — and
// owns a helper for each of the jobs the flow hands out:
//   RacerSpeedModel               the acceleration timer and a step's speed
//   RacerBodyPhysics              the interaction capsule and rigid body, the ragdoll
//   RacerDeathEffects             its copies of the level's death effects
//   RacerDeathRecord              deaths, respawns, the last killer, the linger timer
//   RacerItemTrackers             the five trackers as course objects (a view)
//   RacerSuperPowerSlot           its running copy of a super power
//   RaceStartListener             the start-of-round countdown
//   PathFollowerAnimationHandler  the body's animator parameters
// Subclasses plug in through the virtuals documented below: input, the body transforms,
// the status and event hooks, Kill, OnRespawn, ToggleInteractionCollider.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "course/course_character.h"
#include "course/interactable_animation_mod_point_on_path.h"
#include "course/interactable_collectible_on_path_base.h"
#include "course/interactable_objects_data.h"
#include "course/interactable_path_item_base.h"
#include "course/interactable_spawn_point_base.h"
#include "course/path_follower_animation.h"
#include "course/path_obstruction_base.h"
#include "paths/path_handler.h"
#include "paths/path_movement_output_data.h"
#include "paths/path_types.h"
#include "platform/engine/component.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/math/animation_curve.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "powers/super_powers_data.h"
#include "progression/bean_data.h"
#include "racers/path_follower_animation_handler.h"
#include "racers/player_body.h"
#include "racers/player_identifier.h"
#include "racers/race_start_listener.h"
#include "racers/racer_body_physics.h"
#include "racers/racer_death_effects.h"
#include "racers/racer_death_record.h"
#include "racers/racer_item_trackers.h"
#include "racers/racer_speed_model.h"
#include "racers/racer_super_power_slot.h"
#include "racers/ragdoll_helper.h"

namespace racers {

using PathFollowerAnimation = course::PathFollowerAnimation;

class PathFollower : public platform::Component, public course::ICourseCharacter {
 public:
  enum class CharacterStatus {
    Idle = 0,
    Moving = 1,
    InteractingWithItem = 2,
    Dead = 3,
    FinishedRace = 4
  };
  enum class InputState {
    Triggered = 0,  // the press began this frame
    Held = 1,
    ReleasedTriggered = 2,  // the press ended this frame
    NotPressed = 3,
  };
  // The racer's own copies of one death type's effect and callout (either may be empty).
  using DeathPFXObjects = racers::DeathPFXObjects;
  // Where the racer respawns.
  struct CheckpointData {
    platform::Ref<paths::PathHandler> checkpointPath;
    int checkpointNodeId = 0;
  };

  // The fields content sets; subclasses share them.
  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("playerIdentifier", &PathFollower::playerIdentifier);
    t.Add("baseMovementSpeed", &PathFollower::baseMovementSpeed).InRange(0, 10000);
    t.Add("baseMovementAcceleration", &PathFollower::baseMovementAcceleration);
    t.Add("baseMovementDeceleration", &PathFollower::baseMovementDeceleration);
    t.Add("deathLingerDuration", &PathFollower::deathLingerDuration).InRange(0, 60);
    t.Add("rotationInterpolation", &PathFollower::rotationInterpolation);
    t.Add("beanData", &PathFollower::beanData);
    t.Add("bodyOffset", &PathFollower::bodyOffset);
  }

  PathFollower();
  ~PathFollower() override;

  // ---- configured
  platform::Ref<PlayerIdentifier> playerIdentifier;
  // World units per second at the acceleration curve's value 1.
  float baseMovementSpeed = 1.0f;
  // Speed factor over seconds since the press began; the last key marks full speed.
  platform::AnimationCurve baseMovementAcceleration;
  // Only its length is read: a release rescales the acceleration timer by it.
  platform::AnimationCurve baseMovementDeceleration;
  float deathLingerDuration = 2.5f;
  // Fraction of the way to the target rotation per frame (not scaled by frame time).
  float rotationInterpolation = 0.05f;
  // The bean worn; when set, its speed and linger time replace the two above at creation.
  platform::DataRef<progression::BeanData> beanData;
  // Added to the ground position.
  platform::Vector3 bodyOffset;

  // ---- course::ICourseCharacter
  platform::Component& CharacterComponent() override { return *this; }
  // The player's racer; the player subclass answers true.
  bool IsPlayer() const override { return false; }
  platform::Vector3 Position() const override { return GetTransform().Position(); }
  platform::Quaternion TargetRotation() const override { return targetRotation; }
  paths::PathHandler* CurrentPath() const override { return currentPath.Get(); }
  float DistanceTravelledOnCurrentPath() const override {
    return pathMovementOutputData.totalDistanceTravelled;
  }
  float PercentageTravelledOnCurrentPath() const override;
  // The share of the race run: the distance over the path's finish line, 0 … 1. Placings,
  // the progress bar and the bots' look at the player use it; on the player's path the
  // end-of-race stage beyond the line is no part of it.
  float RaceProgress() const;
  // At the end of its path (for the player: on the podium of its end-of-race stage).
  bool HasReachedEndOfPath() const;
  // Evaluates the speed model once (it advances the acceleration timer).
  float CurrentPathMovementSpeed() override;

  // ---- read by others
  platform::Quaternion Rotation() const { return GetTransform().Rotation(); }
  // (x, z of the position, y of the current segment's first node) + bodyOffset; the
  // position itself without a path.
  platform::Vector3 GroundPosition() const { return GroundPositionAt(Position()); }
  float CurrentDistFromGroundSqr() const { return DistFromGroundSqrAt(Position()); }
  float CurrentDistFromGround() const { return (Position() - GroundPosition()).Magnitude(); }
  // The same for `position`, the racer's position just read (a frame's readers ask once).
  platform::Vector3 GroundPositionAt(platform::Vector3 position) const;
  float DistFromGroundSqrAt(platform::Vector3 position) const {
    return (position - GroundPositionAt(position)).SqrMagnitude();
  }
  int CurrentNodeId() const { return pathMovementOutputData.currentSegmentNodeId; }
  // The speed model again, for jumps (same effect on the acceleration timer).
  float JumpSpeed() override { return CurrentPathMovementSpeed(); }
  // Movement since the previous frame per second of this frame.
  platform::Vector3 CurrentMomentum() const;
  float CurrentMomentumSpeedSqr() const;
  float CurrentMomentumSpeed() const { return MomentumSpeedAt(Position()); }
  // CurrentMomentumSpeed for `position`, the racer's position just read.
  float MomentumSpeedAt(platform::Vector3 position) const;
  bool HasMovementInput() const {
    return inputState == InputState::Triggered || inputState == InputState::Held;
  }
  bool HasFinishedRace() const { return characterStatus == CharacterStatus::FinishedRace; }
  // The last entered item of each tracker still in range, or nullptr.
  course::PathObstructionBase* CurrentInteractableObstruction() const;
  course::InteractablePathItemBase* CurrentInteractablePathItem() const;
  course::InteractableAnimationModPointOnPath* CurrentInteractableAnimChangePoint() const;
  // Typed views of the trackers.
  RacerItemTrackers Trackers() const { return RacerItemTrackers(pathMovementOutputData); }
  course::InteractableObjectsData<course::PathObstructionBase> Obstructions() const {
    return Trackers().Obstructions();
  }
  course::InteractableObjectsData<course::InteractablePathItemBase> PathItems() const {
    return Trackers().PathItems();
  }
  course::InteractableObjectsData<course::InteractableCollectibleOnPathBase> Collectibles() const {
    return Trackers().Collectibles();
  }
  const paths::PathMovementOutputData& MovementOutput() const { return pathMovementOutputData; }

  CharacterStatus GetCharacterStatus() const { return characterStatus; }
  InputState GetInputState() const { return inputState; }
  int BeanId() const { return beanId; }
  int PodiumPosition() const { return podiumPosition; }
  powers::SuperPowersData* ActiveSuperPower() const { return superPowerSlot.Active(); }
  paths::PathHandler* PathStartedOn() const { return pathStartedOn.Get(); }
  const CheckpointData& CheckpointInfo() const { return checkpointInfo; }
  int RespawnAmount() const { return deathRecord.RespawnAmount(); }
  // Deaths this race, and respawns after a death (the placement at the start is not one);
  // both restart with ResetBean.
  int Deaths() const { return deathRecord.Deaths(); }
  int Respawns() const { return deathRecord.Respawns(); }
  // The kind of obstruction that dealt the last death; Invalid for other deaths (an item
  // that dropped the racer) and before the first.
  course::ObstructionType LastKillerType() const { return deathRecord.LastKillerType(); }
  // The spring bone of the body's cape, or nullptr (no body, or a body without a cape).
  platform::SpringBone* CapeBone() const;
  // The racer's animation handler (the body's animator parameters).
  PathFollowerAnimationHandler& AnimationHandler() { return animationHandler; }
  const PathFollowerAnimationHandler& AnimationHandler() const { return animationHandler; }
  float AccelerationTimer() const { return speedModel.AccelerationTimer(); }
  bool IsDecelerating() const { return speedModel.IsDecelerating(); }
  bool ShouldAccelerate() const { return speedModel.ShouldAccelerate(); }
  bool IsSuperPowerUsable() const { return superPowerSlot.IsUsable(); }
  bool IsInteractionColliderActive() const { return bodyPhysics.IsInteractionColliderActive(); }
  platform::CapsuleCollider* InteractionCollider() const {
    return bodyPhysics.InteractionCollider();
  }
  platform::Rigidbody* InteractionRigidBody() const { return bodyPhysics.InteractionRigidBody(); }
  RagdollHelper* GetRagdollHelper() const { return bodyPhysics.GetRagdollHelper(); }
  platform::Transform* RagdollJoints() const { return bodyPhysics.RagdollJoints(); }
  const std::vector<platform::Ref<platform::Collider>>& RagdollColliders() const {
    return bodyPhysics.RagdollColliders();
  }
  // The capsule's values when it was assigned.
  platform::Vector3 DefaultColliderCenter() const { return bodyPhysics.DefaultColliderCenter(); }
  float DefaultColliderRadius() const { return bodyPhysics.DefaultColliderRadius(); }
  float DefaultColliderHeight() const { return bodyPhysics.DefaultColliderHeight(); }
  float InteractionColliderCenterHeight() const override {
    return bodyPhysics.DefaultColliderCenter().y;
  }
  float InteractionColliderHeight() const override { return bodyPhysics.DefaultColliderHeight(); }
  Press CurrentPress() const override { return static_cast<Press>(inputState); }
  platform::Vector3 SpinePosition() const override;
  // The capsule's shape while an item asks for another (ducking), then its own again.
  void SetInteractionCapsule(platform::Vector3 center, float radius, float height) override {
    bodyPhysics.SetCapsuleShape(center, radius, height);
  }
  void RestoreDefaultInteractionCapsule() override { bodyPhysics.RestoreCapsuleShape(); }

  // Uses the capsule as the racer's interaction collider and records its defaults.
  void AssignCollider(platform::CapsuleCollider* collider) { bodyPhysics.AssignCollider(collider); }
  // Enables or disables every ragdoll collider.
  void ToggleRagdollColliders(bool active) { bodyPhysics.ToggleRagdollColliders(active); }
  // Puts the body back under its animation: ragdoll off, gravity back, grips let go.
  void ResetRagdoll() { bodyPhysics.ResetRagdoll(*this); }
  // A contact of the body (forwarded by PlayerBody): an obstruction's collider kills.
  void OnBodyContact(platform::Collider& other);
  float DistanceTravelledPreviousFrame() const { return distanceTravelledPreviousFrame; }
  const course::InteractablePathItemBase::InteractionHandler& PathItemInteractionHandler() const {
    return pathItemInteractionHandler;
  }
  // The level exists and its race is on or counting down.
  virtual bool IsAllowedToUpdate() const;

  // ---- input and status
  // The press the next input update reads (the default UpdateInput).
  void SetPressed(bool pressed) { pressRequested = pressed; }
  // A change of input (nothing when unchanged): a release from Held starts the
  // deceleration, a release off any path item makes the racer Idle, a press starts it
  // (interacting when on a path item, else Moving) and moves it at once. While Dead or
  // FinishedRace only the input state is stored.
  void SetInputState(InputState newState, bool _shouldAccelerate = false);
  // A change of status: the old status's exit, the new value, the new status's entry.
  void SetState(CharacterStatus newState);

  // ---- movement
  // One step of speed × frame time along the current path, then OnMoved.
  virtual paths::PathMoveResult MoveForward();
  // Moves while the animation and the power allow it and the press is held (or one last
  // step after a release).
  virtual void UpdateMovement();
  // Placing: at a node (then the rotation snaps to the target and the previous frame's
  // position is this one), at a dist point, or at a progress point (previous frame's
  // position reset too). Each runs OnMoved. The forms without a path use the current one.
  void MoveCharacterToNode(int nodeId);
  void MoveCharacterToNode(paths::PathHandler* path, int nodeId);
  void MoveCharacterToDistPointOnPath(float distPoint);
  void MoveCharacterToDistPointOnPath(paths::PathHandler* path, float distPoint);
  void MoveCharacterToProgressPointOnPath(float progressPoint);
  void MoveCharacterToProgressPointOnPath(paths::PathHandler* path, float progressPoint);
  // Seconds to cover `distance` from the current speed, ramping up along the rest of
  // the acceleration (taken as linear) to the top speed on a segment of the given
  // multiplier. Evaluates the speed model once. Infinity when the top speed is 0.
  float TimeToMoveDistance(float distance, float nodeSpeedMultiplier = 1.0f) override;

  // ---- race flow
  // Back to node 0 of the starting path for a new race.
  virtual void ResetBean();
  // Stores the place (1 = leading) and shows it on the marker.
  void SetPodiumPosition(int newPosition);
  void SetBeanId(int newBeanId) { beanId = newBeanId; }

  // ---- super power
  // Runs a copy of `superPower` as this racer's power (replacing a running one) and
  // returns it; nullptr for none.
  virtual powers::SuperPowersData* ActivateSuperPower(const powers::SuperPowersData* superPower,
                                                      float overrideDuration = 0.0f);
  // Ends and forgets the running power; the racer returns to its ground position.
  void DeactivateSuperPower();
  float GetGrabableRadiusMultiplier() const override;
  // What a power does to the racer: the mesh root shown or hidden, a placement on the
  // current path.
  void SetBodyVisible(bool visible) override;
  void MoveCharacterToDistPointOnCurrentPath(float distPoint) override {
    MoveCharacterToDistPointOnPath(distPoint);
  }

  // ---- death
  // The check after every move: asks every obstruction in range; the last that kills
  // becomes the killer, and unless the power ignores it the racer is killed. True when
  // killed.
  bool CheckForAndResolveDeath();
  // Kills the racer (status Dead). The ragdoll, effects and tumble join it with physics.
  virtual void Kill(course::ObstructionDeathType deathType);
  // Back at the checkpoint after a death (and once before the first update).
  virtual void OnRespawn();
  // The racer's physical collider for collision-based obstructions.
  virtual void ToggleInteractionCollider(bool active) {
    bodyPhysics.ToggleInteractionCollider(active);
  }
  course::PathObstructionBase* ObstructionThatKilledMe() const {
    return obstructionThatKilledMe.Get();
  }
  // The racer's copy of a death type's effects; nullptr when the level deals no such death.
  const DeathPFXObjects* DeathEffectsOf(course::ObstructionDeathType deathType) const {
    return deathEffects.Of(deathType);
  }

  // Whether the current animation is crawling or climbing.
  bool IsCrawlingOrClimbing() const;

  // An acceleration curve without keys would keep the racer standing.
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  // ---- race start (the start-of-round screen's countdown events)
  virtual void OnRaceCountdownStarted();
  virtual void OnRaceStarted();

 protected:
  // ---- body (the player's and bots' subclasses give their body's)
  // The body: the PlayerBody under the racer if there is one, else the racer itself.
  virtual platform::Transform* BodyTransform() const;
  virtual platform::Transform* Spine() const;
  virtual platform::Transform* MeshRoot() const;
  PlayerBody* Body() const;
  // A new body for the racer (its creator has made it under the racer): the body's owner
  // becomes this racer and the animation handler binds to its animator.
  void SetBody(PlayerBody* newBody);
  // Wears the body of `bean`: keeps the current body when it belongs to the same bean
  // (returns false, nothing else changes); otherwise replaces it with the bean's body
  // template under `parent` (the racer when null), takes the bean's speed and linger time,
  // sets the new body and takes its collider, rigid body, ragdoll and joints (returns true).
  bool WearBean(const platform::DataRef<progression::BeanData>& bean, platform::Transform* parent);

  // ---- input: the press set by SetPressed, as a touch would give it; ignored while Dead.
  virtual void UpdateInput();

  // ---- engine steps
  void Awake() override;
  void Start() override;
  void Update() override;
  // Placements after all frame updates.
  void LateUpdate() override;
  void OnDestroy() override;
  // Turns a fixed fraction towards the target rotation.
  virtual void UpdateRotation();
  // Sets the world position, unless it is already those very bits.
  void PlaceAt(platform::Vector3 position);
  virtual void UpdateSuperPowers();
  // After any move: position and target rotation from the movement, checkpoints, the end
  // of the path, the item events in order, the death check.
  virtual void OnMoved(paths::PathMoveResult moveResult);

  // ---- status hooks
  virtual void OnIdleStateEntered();
  virtual void UpdateIdleState();
  virtual void OnIdleStateExited() {}
  virtual void OnMovingStateEntered();
  virtual void UpdateMovingState();
  virtual void OnMovingStateExited() {}
  virtual void OnInteractingWithItemStateEntered();
  virtual void UpdateInteractingWithItemState();
  virtual void OnInteractingWithItemStateExited() {}
  virtual void OnFinishedRaceStateEntered();
  // After the finish line: on at base speed to the path's end, without item events.
  void WalkOnAfterFinishing();
  virtual void UpdateFinishedRaceState() {}
  virtual void OnFinishedRaceStateExited() {}
  virtual void OnDeathStateEntered();
  virtual void UpdateDeathState();
  virtual void OnDeathStateExited();

  // ---- events (the movement raises the range events in this order)
  // Whether the two overtaking events below are wanted: only then does the racer compare
  // itself with the others after each frame (a bot would hear them for nothing). The same
  // for every racer of a class: a class that does not hear them has no late step at all.
  virtual bool HearsOvertakes() const { return false; }
  virtual void OnGainedPlacementOverOtherPathFollower(PathFollower& other) { (void)other; }
  virtual void OnLostPlacementToOtherPathFollower(PathFollower& other) { (void)other; }
  virtual void OnEnteredObstructionKillZoneRange(course::PathObstructionBase& obstruction);
  virtual void OnExitedObstructionKillZoneRange(course::PathObstructionBase& obstruction);
  virtual void OnCollisionWithObstruction(course::PathObstructionBase& obstruction) {
    (void)obstruction;
  }
  virtual void OnEnteredPathItemActivationRange(course::InteractablePathItemBase& item);
  virtual void OnExitedPathItemActivationRange(course::InteractablePathItemBase& item);
  virtual void OnTouchedCollectible(
      const course::InteractableCollectibleOnPathBase::CollectionResult& result) {
    (void)result;
  }
  virtual void OnEnteredObjectSpawnPoint(course::InteractableSpawnPointBase& spawnPoint);
  virtual void OnExitedObjectSpawnPoint(course::InteractableSpawnPointBase& spawnPoint);
  virtual void OnEnteredAnimationChangePoint(
      course::InteractableAnimationModPointOnPath& animationChanger);
  virtual void OnExitedAnimationChangePoint(
      course::InteractableAnimationModPointOnPath& animationChanger);
  virtual void OnReachedCheckpoint(int nodeId);
  // The bots' look ahead while an item carries them. Base: nothing.
  virtual void PredictionCheck() {}

  // ---- animation: each hook goes to the racer's animation handler (virtual so tests
  // can watch the racer's requests).
  // Binds the handler to this racer and its body's animator (the creation step, and
  // again when the body changes).
  virtual void InitialiseAnimation() { animationHandler.Initialise(*this); }
  // Each frame at the end of the racer's update (also while the racer may not update).
  virtual void UpdateAnimation() { animationHandler.UpdateAnimation(); }
  virtual PathFollowerAnimation CurrentAnimation() const {
    return animationHandler.CurrentAnimation().value_or(PathFollowerAnimation::DefaultState);
  }
  // False while an animation holds the racer in place (spawning).
  virtual bool IsAnimationAllowingMovement() const {
    return animationHandler.IsCharacterAllowedToMove();
  }
  virtual void ChangeAnimation(PathFollowerAnimation newAnimation) {
    animationHandler.ChangeAnimation(newAnimation);
  }
  // The animation the racer returns to after special ones (animation change points).
  virtual void SetAnimationSubState(PathFollowerAnimation animState) {
    animationHandler.SetAnimationSubState(animState);
  }
  virtual void RevertAnimationSubStateToDefault() {
    animationHandler.RevertAnimationSubStateToDefault();
  }
  // Choose the animation from the racer's situation (its item, its change point).
  virtual void CheckAndSetCurrentApplicableAnimSubState() {
    animationHandler.CheckAndSetCurrentApplicableAnimSubState();
  }

  // Places the racer from a movement result without raising anything (reset).
  void ApplyMovementOutputPlacement();
  // The collectible poll: every row in range is asked; a success raises OnTouchedCollectible.
  void CheckForCollectibles();

  // ---- state
  CharacterStatus characterStatus = CharacterStatus::Idle;
  InputState inputState = InputState::NotPressed;
  int beanId = 0;
  int podiumPosition = 0;
  platform::Ref<paths::PathHandler> pathStartedOn;
  platform::Ref<paths::PathHandler> currentPath;
  paths::PathMovementOutputData pathMovementOutputData;
  course::InteractablePathItemBase::InteractionHandler pathItemInteractionHandler;
  PathFollowerAnimationHandler animationHandler;
  platform::Ref<course::PathObstructionBase> obstructionThatKilledMe;
  platform::Vector3 positionOnPreviousFrame;
  float distanceTravelledPreviousFrame = 0.0f;
  int assignedNodeIdPreviousFrame = 0;
  CheckpointData checkpointInfo;
  platform::Quaternion targetRotation;
  // The last turn that left the rotation as it was (no parent): while the rotation, the
  // target and the fraction keep those bits, the turn would again change nothing.
  struct SettledTurn {
    bool known = false;
    platform::Quaternion rotation;
    platform::Quaternion target;
    float fraction = 0.0f;
  };
  SettledTurn settledTurn;
  RacerSpeedModel speedModel;
  RacerBodyPhysics bodyPhysics;
  RacerDeathEffects deathEffects;
  RacerDeathRecord deathRecord;
  RacerSuperPowerSlot superPowerSlot;

 private:
  // The set-up before the first update; runs once (ResetBean may run it early).
  void InitialiseFollower();
  // Takes a new body's capsule, rigid body, ragdoll and joints (after the set-up also
  // puts its bones under the animation and its collider in the racer's state).
  void TakeBodyParts(PlayerBody& newBody);
  // The speed multiplier of the node starting the current segment (Global); 1 without a path.
  float CurrentSegmentSpeedMultiplier() const;
  // The item's record outputs: position, rotation (also as target) and distance.
  void ApplyInteractionPlacement(bool applyDistance);
  void RaiseItemEvents();
  // The racer's ride on an auto-move section: a release there keeps its speed.
  bool IsOnAutoMoveItem() const;
  // After a placement: the previous frame's position is the new one, so the jump is no
  // momentum for what the arrival raises.
  void ArriveWithoutMomentum(paths::PathMoveResult placement);

  bool pressRequested = false;
  bool pressedOnLastInput = false;
  bool initialised = false;
  platform::Ref<PlayerBody> body;
  RaceStartListener raceStartListener;
};

}  // namespace racers

SK_ENUM_NAMES(racers::PathFollower::CharacterStatus,
              SK_ENUM_VALUE(racers::PathFollower::CharacterStatus, Idle),
              SK_ENUM_VALUE(racers::PathFollower::CharacterStatus, Moving),
              SK_ENUM_VALUE(racers::PathFollower::CharacterStatus, InteractingWithItem),
              SK_ENUM_VALUE(racers::PathFollower::CharacterStatus, Dead),
              SK_ENUM_VALUE(racers::PathFollower::CharacterStatus, FinishedRace));
SK_ENUM_NAMES(racers::PathFollower::InputState,
              SK_ENUM_VALUE(racers::PathFollower::InputState, Triggered),
              SK_ENUM_VALUE(racers::PathFollower::InputState, Held),
              SK_ENUM_VALUE(racers::PathFollower::InputState, ReleasedTriggered),
              SK_ENUM_VALUE(racers::PathFollower::InputState, NotPressed));
