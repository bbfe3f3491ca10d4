/*
 * Carries one racer through a race. Each Update turns the press request into an input state, steps
 * the super power, and lets the handler of the current status move the racer. A step along the
 * path fills pathMovementOutputData and then passes through OnMoved, which places the transform,
 * stores checkpoints, ends the race at the finish line, raises item events and looks for a death.
 * Status changes go through SetState, so leave and enter handlers run as a pair. A move can
 * therefore change the status in mid-update, and code after a move has to read it again.
 */
#include "racers/path_follower.h"

#include <algorithm>
#include <cstring>

#include "fx/haptics_manager.h"
#include "paths/paths_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "racers/race_level.h"

namespace racers {

std::optional<platform::Vector3> IRaceLevel::PlayerPosition() const {
  const PathFollower* player = PlayerRacer();
  if (!player) return std::nullopt;
  return player->GetTransform().Position();
}

const PathFollower* IRaceLevel::PlayerRacer() const {
  // Empty references in the list are skipped, and the first racer that reports itself as the
  // player wins.
  for (const auto& ref : AllBeans())
    if (const PathFollower* racer = ref.Get(); racer && racer->IsPlayer()) return racer;
  return nullptr;
}
using paths::PathMoveResult;
using platform::Quaternion;
using platform::Ref;
using platform::Time;
using platform::Vector3;
using Status = PathFollower::CharacterStatus;
using Input = PathFollower::InputState;
using ItemState = course::InteractablePathItemBase::InteractionState;
// Pins the two press enums to the same numbers, so a cast from one to the other keeps its meaning.
// Renumbering one of them alone stops the build here.
static_assert(static_cast<int>(PathFollower::InputState::Triggered) ==
                  static_cast<int>(course::ICourseCharacter::Press::Triggered) &&
              static_cast<int>(PathFollower::InputState::Held) ==
                  static_cast<int>(course::ICourseCharacter::Press::Held) &&
              static_cast<int>(PathFollower::InputState::ReleasedTriggered) ==
                  static_cast<int>(course::ICourseCharacter::Press::ReleasedTriggered) &&
              static_cast<int>(PathFollower::InputState::NotPressed) ==
                  static_cast<int>(course::ICourseCharacter::Press::NotPressed));
constexpr auto kGlobal = paths::PathParseType::Global;

// The same bits (a sign of zero or a NaN tells).
template <class T>
bool SameBits(const T& a, const T& b) {
  // Differs from == in two ways: 0.0 and -0.0 do not match, and a NaN matches a NaN of the same
  // bits. T must have no padding, because memcmp would compare those bytes as well.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

SK_REGISTER_COMPONENT(PathFollower);

PathFollower::PathFollower() = default;
PathFollower::~PathFollower() = default;

// ---------------------------------------------------------------- reading

float PathFollower::PercentageTravelledOnCurrentPath() const {
  const paths::PathHandler* path = currentPath.Get();
  if (!path) return 0.0f;
  const float length = path->GetPathLength(kGlobal);
  // A fraction, not a number out of 100: 30 travelled on a path of length 120 gives 0.25. A path
  // without length gives 0 instead of dividing by zero.
  return length > 0.0f ? pathMovementOutputData.totalDistanceTravelled / length : 0.0f;
}

// Measured against the finish line, not the end of the path, which may lie beyond it. With the
// line at 120, a distance of 90 gives 0.75 and a distance of 150 is held at 1.
float PathFollower::RaceProgress() const {
  const paths::PathHandler* path = currentPath.Get();
  if (!path) return 0.0f;
  const float finish = path->GetFinishLineDistPoint();
  // Written as a negation so that a NaN distance also ends here, not just zero and negative ones.
  if (!(finish > 0.0f)) return 0.0f;
  return std::clamp(pathMovementOutputData.totalDistanceTravelled / finish, 0.0f, 1.0f);
}

bool PathFollower::HasReachedEndOfPath() const {
  const paths::PathHandler* path = currentPath.Get();
  return path && pathMovementOutputData.totalDistanceTravelled >= path->GetPathLength(kGlobal);
}

// Keeps x and z and takes the height from the current segment's node, then adds the body offset.
// With the node at height 1 and an offset of (0, 0.5, 0), the position (2, 7, 5) becomes (2, 1.5,
// 5). Without a path or nodes the position comes back unchanged, without the offset.
Vector3 PathFollower::GroundPositionAt(Vector3 position) const {
  const paths::PathHandler* path = currentPath.Get();
  if (!path || path->GetPathNodes(kGlobal).empty()) return position;
  const Vector3 node =
      path->GetNodeWorldPosition(pathMovementOutputData.currentSegmentNodeId, kGlobal);
  return Vector3(position.x, node.y, position.z) + bodyOffset;
}

Vector3 PathFollower::CurrentMomentum() const {
  const float dt = Time::DeltaTime();
  if (dt <= 0.0f) return Vector3::Zero();  // a paused frame moves nothing
  // A velocity in units per second: 0.2 moved in a frame of 0.02 s gives 10. It depends on
  // positionOnPreviousFrame, which Update saves before anything moves and which the placement
  // methods overwrite so that a jump does not count as speed.
  return (Position() - positionOnPreviousFrame) / dt;
}

float PathFollower::CurrentMomentumSpeedSqr() const {
  if (Position() == positionOnPreviousFrame) return 0.0f;
  return CurrentMomentum().SqrMagnitude();
}

// The speed the racer would have if it stood at `position` this frame, so a caller can ask about a
// place before the racer is put there.
float PathFollower::MomentumSpeedAt(Vector3 position) const {
  if (position == positionOnPreviousFrame) return 0.0f;
  const float dt = Time::DeltaTime();
  if (dt <= 0.0f) return 0.0f;  // a paused frame moves nothing
  return ((position - positionOnPreviousFrame) / dt).Magnitude();
}

course::PathObstructionBase* PathFollower::CurrentInteractableObstruction() const {
  return Trackers().CurrentObstruction();
}

course::InteractablePathItemBase* PathFollower::CurrentInteractablePathItem() const {
  return Trackers().CurrentPathItem();
}

course::InteractableAnimationModPointOnPath* PathFollower::CurrentInteractableAnimChangePoint()
    const {
  return Trackers().CurrentAnimChangePoint();
}

bool PathFollower::IsAllowedToUpdate() const {
  const IRaceLevel* level = IRaceLevel::Current();
  // The countdown counts as well, so input, powers and animation already run then. The racer still
  // stays put, because CurrentPathMovementSpeed gives 0 until gameplay is active.
  return level && (level->IsGameplayActive() || level->IsCountingDown());
}

bool PathFollower::IsCrawlingOrClimbing() const {
  const PathFollowerAnimation animation = CurrentAnimation();
  return animation == PathFollowerAnimation::Crawling ||
         animation == PathFollowerAnimation::Climbing;
}

Vector3 PathFollower::SpinePosition() const {
  const platform::Transform* spine = Spine();
  return spine ? spine->Position() : Position();
}

float PathFollower::GetGrabableRadiusMultiplier() const {
  return superPowerSlot.Active() ? superPowerSlot.Active()->GrabRadiusMultiplier() : 1.0f;
}

bool PathFollower::IsOnAutoMoveItem() const {
  const course::InteractablePathItemBase* item = CurrentInteractablePathItem();
  return item && item->IsAutoMoveItem();
}

float PathFollower::CurrentSegmentSpeedMultiplier() const {
  const paths::PathHandler* path = currentPath.Get();
  if (!path) return 1.0f;
  const paths::PathNode* node =
      path->GetNodeAtIndex(pathMovementOutputData.currentSegmentNodeId, kGlobal);
  // 1 is the neutral factor, so a missing path or node leaves the speed as it is.
  return node ? node->speedMultiplier : 1.0f;
}

// ---------------------------------------------------------------- speed model

float PathFollower::CurrentPathMovementSpeed() {
  const IRaceLevel* level = IRaceLevel::Current();
  if (!level || !level->IsGameplayActive()) return 0.0f;

  RacerSpeedModel::StepFactors factors;
  // The crawl and climb multiplier is checked first and so applies on path items too. The run
  // multiplier is left out while the racer interacts with an item. With no active power, or when
  // running on an item, factors.power keeps its default.
  if (const powers::SuperPowersData* power = superPowerSlot.Active()) {
    if (IsCrawlingOrClimbing())
      factors.power = power->CrawlClimbSpeedMultiplier();
    else if (characterStatus != Status::InteractingWithItem)
      factors.power = power->RunSpeedMultiplier();
  }
  factors.baseSpeed = baseMovementSpeed;
  factors.segmentMultiplier = CurrentSegmentSpeedMultiplier();
  factors.standing = characterStatus == Status::Idle;
  return speedModel.NextStepSpeed(baseMovementAcceleration, Time::DeltaTime(), factors);
}

float PathFollower::TimeToMoveDistance(float distance, float nodeSpeedMultiplier) {
  // The speed of the next step is the starting point of the estimate. Outside active gameplay that
  // speed is 0.
  const float current = CurrentPathMovementSpeed();
  return speedModel.TimeToMoveDistance(baseMovementAcceleration, current, distance,
                                       baseMovementSpeed, nodeSpeedMultiplier);
}

// ---------------------------------------------------------------- input and status

void PathFollower::UpdateInput() {
  // Finds the edges by comparing this frame's request with the last one. The requests up, down,
  // down, up, up give NotPressed, Triggered, Held, ReleasedTriggered, NotPressed.
  const bool pressed = pressRequested;
  const bool began = pressed && !pressedOnLastInput;
  const bool ended = !pressed && pressedOnLastInput;
  // Stored before the check for Dead, so the edges are followed while the racer lies dead. A press
  // that began during the death and is still down after the respawn then reads as Held, not as a
  // fresh Triggered.
  pressedOnLastInput = pressed;
  if (characterStatus == Status::Dead) return;
  if (began)
    SetInputState(Input::Triggered, true);
  else if (pressed)
    SetInputState(Input::Held, false);
  else if (ended)
    SetInputState(Input::ReleasedTriggered, false);
  else
    SetInputState(Input::NotPressed, false);
}

void PathFollower::SetInputState(InputState newState, bool _shouldAccelerate) {
  // Held comes in every frame while the press stays down, so the code below runs once per change
  // and not once per frame.
  if (newState == inputState) return;
  // Has to look at the old state, so it stands before the assignment. Leaving Held starts the
  // slowing down, which lets UpdateMovement carry the racer on for a while after the release. An
  // auto-move item does the moving itself, so the speed model is left alone there.
  if (inputState == Input::Held && !IsOnAutoMoveItem())
    speedModel.Release(baseMovementAcceleration, baseMovementDeceleration);
  inputState = newState;

  // A racer that is down or over the line keeps its status: respawn and reset pick the
  // status from the input then.
  if (characterStatus == Status::Dead || characterStatus == Status::FinishedRace) return;
  switch (newState) {
    case Input::ReleasedTriggered:
      // On a path item the item decides.
      if (!CurrentInteractablePathItem()) SetState(Status::Idle);
      break;
    case Input::Triggered:
      // On an auto-move item a press changes neither status nor speed here. The input state is
      // already stored, so the item can still read the press.
      if (IsOnAutoMoveItem()) break;
      // The order matters: the speed model hears of the press first, then SetState may call
      // StartRun on it, and the step below takes its speed from the result.
      speedModel.Press(_shouldAccelerate);
      SetState(CurrentInteractablePathItem() ? Status::InteractingWithItem : Status::Moving);
      // The press's own first step obeys the spawn's hold like every later step, or
      // tapping would inch a spawning racer forward.
      if (IsAnimationAllowingMovement()) MoveForward();
      break;
    case Input::Held:
    // No work on the change itself: UpdateMovement reads Held every frame and moves the racer from
    // there.
    case Input::NotPressed:
      break;
  }
}

void PathFollower::SetState(CharacterStatus newState) {
  // Setting the status it already has runs no handlers. Killing a racer that is already dead
  // therefore does not enter Dead a second time.
  if (newState == characterStatus) return;
  switch (characterStatus) {
    case Status::Idle:
      OnIdleStateExited();
      break;
    case Status::Moving:
      OnMovingStateExited();
      break;
    case Status::InteractingWithItem:
      OnInteractingWithItemStateExited();
      break;
    case Status::FinishedRace:
      OnFinishedRaceStateExited();
      break;
    case Status::Dead:
      OnDeathStateExited();
      break;
  }
  // Changed between the two handlers: the leave handler still sees the old status, the enter
  // handler already sees the new one.
  characterStatus = newState;
  switch (newState) {
    case Status::Idle:
      OnIdleStateEntered();
      break;
    case Status::Moving:
      OnMovingStateEntered();
      break;
    case Status::InteractingWithItem:
      OnInteractingWithItemStateEntered();
      break;
    case Status::FinishedRace:
      OnFinishedRaceStateEntered();
      break;
    case Status::Dead:
      OnDeathStateEntered();
      break;
  }
}

// ---------------------------------------------------------------- movement

PathMoveResult PathFollower::MoveForward() {
  const paths::PathHandler* path = currentPath.Get();
  if (!path) return PathMoveResult::NoMovement;
  // Speed times frame time: 5 units per second over 0.02 s is a step of 0.1.
  const float distance = CurrentPathMovementSpeed() * Time::DeltaTime();
  const PathMoveResult result =
      path->TryUpdatePositionOnPath(pathMovementOutputData, distance, true, true, kGlobal);
  // May end in a kill, a finish or an item being taken up, so the status can differ once this
  // method returns.
  OnMoved(result);
  return result;
}

void PathFollower::UpdateMovement() {
  if (!IsAnimationAllowingMovement()) return;
  if (superPowerSlot.Active() && !superPowerSlot.Active()->CanCharacterMove()) return;
  // Triggered is missing on purpose: SetInputState has already taken that frame's step, and
  // listing it here would move the racer twice. The slowing-down case lets a racer that is already
  // Idle roll to a stop.
  if (inputState == Input::Held || speedModel.IsDecelerating()) MoveForward();
}

void PathFollower::MoveCharacterToNode(int nodeId) {
  MoveCharacterToNode(currentPath.Get(), nodeId);
}

void PathFollower::MoveCharacterToNode(paths::PathHandler* path, int nodeId) {
  if (!path) return;
  const PathMoveResult result =
      path->MoveCharacterToNode(nodeId, pathMovementOutputData, true, kGlobal);
  // Has to come before OnMoved, which may kill the racer on arrival and throw the body with its
  // current momentum.
  ArriveWithoutMomentum(result);
  OnMoved(result);
  // OnMoved sets just the target rotation, which UpdateRotation approaches over several frames. A
  // racer put on a node faces the right way at once.
  GetTransform().SetRotation(targetRotation);
  positionOnPreviousFrame = Position();
}

void PathFollower::MoveCharacterToDistPointOnPath(float distPoint) {
  MoveCharacterToDistPointOnPath(currentPath.Get(), distPoint);
}

void PathFollower::MoveCharacterToDistPointOnPath(paths::PathHandler* path, float distPoint) {
  if (!path) return;
  // Unlike the other two placements this one leaves positionOnPreviousFrame alone. Items carry the
  // racer along with it frame by frame, so the way covered counts as real speed when the racer is
  // killed on the item.
  OnMoved(path->MoveCharacterToDistPointOnPath(distPoint, pathMovementOutputData, true, kGlobal));
}

void PathFollower::MoveCharacterToProgressPointOnPath(float progressPoint) {
  MoveCharacterToProgressPointOnPath(currentPath.Get(), progressPoint);
}

void PathFollower::MoveCharacterToProgressPointOnPath(paths::PathHandler* path,
                                                      float progressPoint) {
  if (!path) return;
  const PathMoveResult result = path->MoveCharacterToProgressPointOnPath(
      progressPoint, pathMovementOutputData, true, kGlobal);
  // Treated as a jump like the move to a node, except that the rotation is not snapped: the racer
  // turns towards the new direction through UpdateRotation.
  ArriveWithoutMomentum(result);
  OnMoved(result);
  positionOnPreviousFrame = Position();
}

void PathFollower::ArriveWithoutMomentum(PathMoveResult placement) {
  // A placement is a jump, not a run: a kill on arrival must not read the jump as the
  // racer's speed and throw the body with it.
  if (placement != PathMoveResult::NoMovement)
    positionOnPreviousFrame = pathMovementOutputData.position;
}

void PathFollower::OnMoved(PathMoveResult moveResult) {
  // A path without measured nodes gave no placement.
  if (moveResult == PathMoveResult::NoMovement) return;
  PlaceAt(pathMovementOutputData.position);
  targetRotation = pathMovementOutputData.lookRotation;
  // Over the line the racer only walks on to where it poses: no items, no deaths.
  if (characterStatus == Status::FinishedRace) {
    if (moveResult == PathMoveResult::ReachedEndOfPath)
      ChangeAnimation(PathFollowerAnimation::ShowSuperHeroPose);
    return;
  }

  const paths::PathHandler* path = currentPath.Get();
  if (moveResult == PathMoveResult::ReachedNewPathSegment) {
    const int nodeId = pathMovementOutputData.currentSegmentNodeId;
    const paths::PathNode* node = path ? path->GetNodeAtIndex(nodeId, kGlobal) : nullptr;
    // Stored before the finish and death checks below, so a racer killed by the same step that
    // reached the checkpoint comes back at this checkpoint and not at the one before.
    if (node && node->isCheckpoint) OnReachedCheckpoint(nodeId);
  }
  // Every racer finishes at the same line: the player's end-of-race stage lies beyond it.
  if (moveResult == PathMoveResult::ReachedEndOfPath ||
      (path && pathMovementOutputData.totalDistanceTravelled >= path->GetFinishLineDistPoint())) {
    // The step that crosses the line returns here, before item events and the death check, so an
    // obstruction standing on the line cannot kill a racer that has just finished.
    SetState(Status::FinishedRace);
    return;
  }
  // Events go first, so a power that starts on entering an obstruction's range is already active
  // when the death check of the same step asks it for protection.
  RaiseItemEvents();
  CheckForAndResolveDeath();
}

void PathFollower::RaiseItemEvents() {
  // Worked through from a local copy, because a handler can move the racer again and the events of
  // this step must still be raised as they were.
  const RacerItemTrackers::MoveEvents e = Trackers().LastMoveEvents();
  if (e.obstructionEntered) OnEnteredObstructionKillZoneRange(*e.obstructionEntered);
  if (e.obstructionExited) OnExitedObstructionKillZoneRange(*e.obstructionExited);
  if (e.itemEntered) OnEnteredPathItemActivationRange(*e.itemEntered);
  if (e.itemExited) OnExitedPathItemActivationRange(*e.itemExited);
  if (e.spawnEntered) OnEnteredObjectSpawnPoint(*e.spawnEntered);
  if (e.spawnExited) OnExitedObjectSpawnPoint(*e.spawnExited);
  if (e.changerEntered) OnEnteredAnimationChangePoint(*e.changerEntered);
  if (e.changerExited) OnExitedAnimationChangePoint(*e.changerExited);
}

// Places the racer without going through OnMoved, so no item events and no death check follow.
// Setting both previous-frame values to the new place leaves no momentum behind, and the jump is
// not taken for lost ground when overtakes are compared.
void PathFollower::ApplyMovementOutputPlacement() {
  GetTransform().SetPositionAndRotation(pathMovementOutputData.position,
                                        pathMovementOutputData.lookRotation);
  targetRotation = pathMovementOutputData.lookRotation;
  positionOnPreviousFrame = Position();
  distanceTravelledPreviousFrame = pathMovementOutputData.totalDistanceTravelled;
}

// ---------------------------------------------------------------- frame

void PathFollower::Awake() {
  // The bean's values replace the racer's own speed and linger time. Without a bean the racer
  // keeps what its fields hold.
  if (beanData) {
    baseMovementSpeed = beanData->baseMovementSpeed;
    deathLingerDuration = beanData->deathLingerDuration;
  }
  body = GetObject().GetComponentInChildren<PlayerBody>(true);
  if (PlayerBody* found = body.Get()) found->AssignPathFollower(this);
  InitialiseAnimation();
  if (PlayerIdentifier* marker = playerIdentifier.Get()) marker->SetIdentifierActive(false);
}

void PathFollower::Start() { InitialiseFollower(); }

void PathFollower::InitialiseFollower() {
  // May be reached twice, from Start and from a ResetBean that came earlier. The flag is set
  // before the work, so the second call changes nothing.
  if (initialised) return;
  initialised = true;
  raceStartListener.Subscribe(*this);
  if (paths::PathsManager* manager = paths::PathsManager::Instance()) {
    // The first path is remembered apart from the current one, and ResetBean falls back on it when
    // the current path is gone. Without a paths manager both stay as they are, and a racer with no
    // path does not move.
    pathStartedOn = manager->AssignPathFollowerToPath(this, IsPlayer());
    currentPath = pathStartedOn;
  }
  SetInputState(Input::NotPressed, false);
  // What the body did not give yet: its rigid body, capsule, ragdoll and joints.
  if (platform::Transform* bodyTransform = BodyTransform()) bodyPhysics.FillFrom(*bodyTransform);
  // OnRespawn below also does the first placement, so the checkpoint must already name the start
  // of the path. The death effects are prepared before it as well, because it hides them.
  checkpointInfo.checkpointPath = currentPath;
  checkpointInfo.checkpointNodeId = 0;
  deathEffects.Prepare(GetTransform(), Spine());
  OnRespawn();
}

void PathFollower::TakeBodyParts(PlayerBody& newBody) {
  bodyPhysics.TakeFrom(newBody.GetTransform());
  if (!initialised) return;  // the set-up before the first update prepares the body
  // A body changed mid-game: its bones under the animation, its collider as the racer's was.
  ResetRagdoll();
  ToggleInteractionCollider(bodyPhysics.IsInteractionColliderActive());
}

void PathFollower::OnBodyContact(platform::Collider& other) {
  // Searches upwards from the collider, so a hit on a part of an obstruction finds the obstruction
  // that owns it. Contacts with other things end at the null check.
  course::PathObstructionBase* obstruction =
      other.GetObject().GetComponentInParent<course::PathObstructionBase>();
  if (!obstruction) return;
  if (superPowerSlot.Active() &&
      superPowerSlot.Active()->ShouldIgnoreCollisionWithObstruction(*obstruction))
    return;
  // A limp body goes on touching things. Without this check each touch would count as another
  // death.
  if (characterStatus == Status::Dead) return;
  // This kill does not set obstructionThatKilledMe, so OnRespawn has no killer to notify for it.
  // The enter call here and the exit call after the kill give the obstruction its matching pair.
  obstruction->OnCharacterEnteredInteractionRange(this);
  OnCollisionWithObstruction(*obstruction);
  ToggleInteractionCollider(false);
  deathRecord.NoteKiller(obstruction->obstructionType);
  Kill(obstruction->DeathType());
  obstruction->OnCharacterExitedInteractionRange(this);
}

void PathFollower::Update() {
  // Taken before any movement and before the check for an active race. During a pause it equals
  // the current position, so the racer then shows no momentum.
  positionOnPreviousFrame = Position();
  UpdateRotation();
  if (!IsAllowedToUpdate()) {
    UpdateAnimation();
    return;
  }
  // The old distance is what LateUpdate compares with the new one to find overtakes, so it has to
  // be saved before UpdateInput, where a fresh press already moves the racer.
  distanceTravelledPreviousFrame = pathMovementOutputData.totalDistanceTravelled;
  assignedNodeIdPreviousFrame = pathMovementOutputData.currentSegmentNodeId;
  // Input runs before the switch because a press or a release can change the status, and the
  // switch should run the handler of the new one.
  UpdateInput();
  UpdateSuperPowers();
  switch (characterStatus) {
    case Status::Idle:
      UpdateIdleState();
      break;
    case Status::Moving:
      UpdateMovingState();
      break;
    case Status::InteractingWithItem:
      UpdateInteractingWithItemState();
      break;
    case Status::Dead:
      UpdateDeathState();
      break;
    case Status::FinishedRace:
      WalkOnAfterFinishing();
      UpdateFinishedRaceState();
      break;
  }
  if (const powers::SuperPowersData* power = superPowerSlot.Active();
      power && power->SuperPower() == powers::SuperPowerType::TelekinesisHover &&
      power->IsSuperPowerActive() && characterStatus != Status::InteractingWithItem) {
    // Runs after the status has moved the racer. The offset is added to the ground position and
    // not to the current one, or the racer would climb higher every frame. It is left out on path
    // items, which place the racer themselves.
    GetTransform().SetPosition(GroundPosition() + power->PositionOffsetDuringUsage());
  }
  UpdateAnimation();
}

void PathFollower::PlaceAt(Vector3 position) {
  platform::Transform& transform = GetTransform();
  // Without a parent the local position is the one set: the same bits again change
  // nothing, and the body below need not be worked out again.
  if (transform.Parent() == nullptr && SameBits(transform.LocalPosition(), position)) return;
  transform.SetPosition(position);
}

void PathFollower::UpdateRotation() {
  platform::Transform& transform = GetTransform();
  // Without a parent the world rotation is the local one: a turn from the settled bits
  // towards the same target gives those bits again, so it is not worked out again.
  const bool root = transform.Parent() == nullptr;
  // All three inputs of the turn must match the remembered ones. A new target, a changed fraction
  // or a rotation set from elsewhere makes the racer turn again.
  if (root && settledTurn.known && SameBits(transform.LocalRotation(), settledTurn.rotation) &&
      SameBits(targetRotation, settledTurn.target) &&
      SameBits(rotationInterpolation, settledTurn.fraction))
    return;
  const Quaternion from = transform.Rotation();
  // Each call covers a fraction of the angle still left: with a fraction of 0.1 and 90 degrees to
  // go, 81 remain after the first call and 72.9 after the second.
  transform.SetRotation(Quaternion::Slerp(from, targetRotation, rotationInterpolation));
  // The turn has settled when the result has the bits it started from. While it is still changing,
  // nothing is remembered and the next frame works it out again.
  settledTurn.known = root && SameBits(transform.LocalRotation(), from);
  if (settledTurn.known) settledTurn = {true, from, targetRotation, rotationInterpolation};
}

void PathFollower::LateUpdate() {
  if (!HearsOvertakes()) {
    // Deliberately the engine's own step: it drops this class's racers from the late step.
    platform::Component::LateUpdate();
    return;
  }
  if (!IsAllowedToUpdate()) return;
  // Not null here, since IsAllowedToUpdate has just returned true and needs a level for that.
  const IRaceLevel* level = IRaceLevel::Current();
  const float before = distanceTravelledPreviousFrame;
  const float now = pathMovementOutputData.totalDistanceTravelled;
  for (const Ref<PathFollower>& entry : level->AllBeans()) {
    PathFollower* other = entry.Get();
    if (!other || other == this) continue;
    const float otherBefore = other->distanceTravelledPreviousFrame;
    const float otherNow = other->pathMovementOutputData.totalDistanceTravelled;
    // A tie counts as not ahead. From 10 against 9.5 to 10.2 against 10.4 a place is lost. From 0
    // against 0 to 0.2 against 0.1 one is gained. Falling behind from a tie raises nothing.
    const bool wasAhead = before > otherBefore;
    if (wasAhead && now < otherNow)
      OnLostPlacementToOtherPathFollower(*other);
    else if (!wasAhead && now > otherNow)
      OnGainedPlacementOverOtherPathFollower(*other);
  }
}

void PathFollower::OnDestroy() { raceStartListener.Unsubscribe(); }

// ---------------------------------------------------------------- body

platform::Transform* PathFollower::BodyTransform() const {
  if (PlayerBody* found = body.Get()) return &found->GetTransform();
  // Without a body the racer's own transform stands in, so Spine and MeshRoot have something to
  // fall back on and their callers get a transform either way.
  return &GetTransform();
}

platform::Transform* PathFollower::Spine() const {
  const PlayerBody* found = body.Get();
  if (found && found->spine) return found->spine.Get();
  return BodyTransform();
}

void PathFollower::SetBodyVisible(bool visible) {
  // Only a body's meshes: the racer's own object carries the racer.
  platform::Transform* mesh = MeshRoot();
  if (mesh && mesh != &GetTransform()) mesh->GetObject().SetActive(visible);
}

platform::Transform* PathFollower::MeshRoot() const {
  const PlayerBody* found = body.Get();
  if (found && found->meshRoot) return found->meshRoot.Get();
  return BodyTransform();
}

PlayerBody* PathFollower::Body() const { return body.Get(); }

platform::SpringBone* PathFollower::CapeBone() const {
  const PlayerBody* found = body.Get();
  return found ? found->capeBone.Get() : nullptr;
}

// Returns true when the bean's body and values were taken over. It returns false for an empty
// bean, and also when the current body already shows the same character. In that second case just
// the bean reference is replaced.
bool PathFollower::WearBean(const platform::DataRef<progression::BeanData>& bean,
                            platform::Transform* parent) {
  if (!bean) return false;
  beanData = bean;
  // The assigned body may still be empty when this is called before Awake, so the racer's children
  // are searched as well.
  PlayerBody* current = Body() ? Body() : GetObject().GetComponentInChildren<PlayerBody>(true);
  if (current && current->beanData && current->beanData->character == bean->character) return false;
  // A bean without a body template keeps the body the racer has and passes on its speed and linger
  // time.
  if (!bean->playerBody.Empty()) {
    if (current) {
      // Out of the racer at once, so nothing below the racer finds the old body again.
      current->GetTransform().SetParent(nullptr);
      platform::Destroy(&current->GetObject());
    }
    platform::Object* made =
        platform::Instantiate(bean->playerBody, parent ? parent : &GetTransform());
    // Stays null when nothing was made or the copy carries no PlayerBody. The racer then has no
    // body and uses its own transform.
    current = made ? made->GetComponent<PlayerBody>() : nullptr;
    if (current) current->beanData = bean;
  }
  baseMovementSpeed = bean->baseMovementSpeed;
  deathLingerDuration = bean->deathLingerDuration;
  // The new body is assigned before its parts are taken, so the ragdoll reset in TakeBodyParts
  // already works with the racer's new body and animation.
  SetBody(current);
  if (current) TakeBodyParts(*current);
  return true;
}

void PathFollower::SetBody(PlayerBody* newBody) {
  body = newBody;
  if (newBody) newBody->AssignPathFollower(this);
  InitialiseAnimation();
}

// ---------------------------------------------------------------- statuses

void PathFollower::OnIdleStateEntered() { CheckAndSetCurrentApplicableAnimSubState(); }

void PathFollower::UpdateIdleState() {
  // An idle racer can still move here while it slows down. The death check below is needed even
  // when it stands still, because a moving obstruction can reach it.
  UpdateMovement();
  // A racer killed by that move is not checked twice.
  if (characterStatus == Status::Dead) return;
  if (!CheckForAndResolveDeath()) CheckForCollectibles();
}

void PathFollower::OnMovingStateEntered() {
  const course::InteractablePathItemBase* item = CurrentInteractablePathItem();
  // The second argument lets an item that ignores acceleration have the run start without the
  // usual ramp.
  speedModel.StartRun(baseMovementAcceleration, item && item->IgnoreAcceleration());
  CheckAndSetCurrentApplicableAnimSubState();
}

void PathFollower::UpdateMovingState() {
  UpdateMovement();
  if (characterStatus == Status::Dead) return;
  if (!CheckForAndResolveDeath()) CheckForCollectibles();
}

// An item fills in just the values it wants to control, and the empty ones leave the racer as it
// is. `applyDistance` is false in the per-frame update, where the distance has already been
// applied through a path move.
void PathFollower::ApplyInteractionPlacement(bool applyDistance) {
  const auto& record = pathItemInteractionHandler;
  if (record.currentPosition) GetTransform().SetPosition(*record.currentPosition);
  if (record.currentRotation) {
    GetTransform().SetRotation(*record.currentRotation);
    // Without the new target, UpdateRotation would turn the racer back towards its old one on the
    // next frame.
    targetRotation = *record.currentRotation;
  }
  if (applyDistance && record.distPointOnPath)
    pathMovementOutputData.totalDistanceTravelled = *record.distPointOnPath;
}

void PathFollower::OnInteractingWithItemStateEntered() {
  course::InteractablePathItemBase* item = CurrentInteractablePathItem();
  // An item gone already: the next update leaves the status.
  if (!item) return;
  // The record returned here is kept and handed back to the item in every later update, so it
  // carries the interaction's state from start to end.
  pathItemInteractionHandler = item->StartUsing(*this);
  ApplyInteractionPlacement(true);
  if (pathItemInteractionHandler.animationChange)
    ChangeAnimation(*pathItemInteractionHandler.animationChange);
}

void PathFollower::UpdateInteractingWithItemState() {
  course::InteractablePathItemBase* item = CurrentInteractablePathItem();
  // The item can vanish or be left behind while the status still says interacting. The press then
  // decides between running on at full speed and standing.
  if (!item) {
    if (HasMovementInput()) {
      speedModel.SkipRamp();
      SetState(Status::Moving);
    } else {
      SetState(Status::Idle);
    }
    return;
  }

  auto& record = pathItemInteractionHandler;
  item->ContinueUsing(*this, record);
  if (record.distPointOnPath) {
    pathMovementOutputData.totalDistanceTravelled = *record.distPointOnPath;
    // Goes through OnMoved, so a racer carried by an item still reaches checkpoints, the finish
    // line and other ranges. It may be finished or dead afterwards.
    MoveCharacterToDistPointOnPath(currentPath.Get(), *record.distPointOnPath);
  }
  // Comes after the path move, so a position given by the item, such as a swing away from the
  // path, wins over the path's own position.
  ApplyInteractionPlacement(false);
  // The move above may have carried the racer over the line, and the item's animation must not
  // replace the finish pose.
  if (record.animationChange && characterStatus != Status::FinishedRace) {
    const PathFollowerAnimation animation = *record.animationChange;
    // A jump lands at full speed.
    if (animation == PathFollowerAnimation::JumpingAndGrabbing ||
        animation == PathFollowerAnimation::JumpingNormal)
      speedModel.JumpToFullSpeed(baseMovementAcceleration);
    ChangeAnimation(animation);
  }
  // A racer that died on the way leaves before the item's state is read, so a Killed state cannot
  // kill and count it a second time.
  if (characterStatus == Status::Dead || CheckForAndResolveDeath()) return;
  CheckForCollectibles();

  switch (record.interactionState) {
    case ItemState::Starting:
    case ItemState::Moving:
      PredictionCheck();
      break;
    case ItemState::Finished:
    case ItemState::Cancelled:
      // The item may still change the record's distance while it ends, so the distance is read
      // after this call and not before.
      item->EndUsing(*this, record);
      if (record.distPointOnPath)
        pathMovementOutputData.totalDistanceTravelled = *record.distPointOnPath;
      // The placement above may have ended the race; a finished racer stays finished.
      if (characterStatus != Status::InteractingWithItem) break;
      // A count of 1 is the item that has just ended. With 2 or more, another item still holds the
      // racer, so the status stays and the next update goes on with the current item.
      if (PathItems().Count() <= 1) {
        if (HasMovementInput()) {
          speedModel.SkipRamp();
          SetState(Status::Moving);
        } else {
          SetState(Status::Idle);
        }
      }
      // Follows the status change on purpose. The move can enter the next item's range, and
      // OnEnteredPathItemActivationRange takes an item up just for a racer that is Idle or Moving.
      MoveCharacterToDistPointOnPath(currentPath.Get(),
                                     pathMovementOutputData.totalDistanceTravelled);
      break;
    case ItemState::Killed:
      // Counted under the item's kind (a swing bar's fall is the swing bar's).
      deathRecord.NoteKiller(item->obstructionType);
      Kill(item->KilledDeathType());
      break;
    // Phases in between: ContinueUsing drives them frame by frame until the item reports an end
    // state.
    case ItemState::Finishing:
    case ItemState::Cancelling:
    case ItemState::Killing:
      break;
  }
}

void PathFollower::WalkOnAfterFinishing() {
  const paths::PathHandler* path = currentPath.Get();
  if (!path || HasReachedEndOfPath()) return;
  // Walks at the bean's base speed whatever the press, the ramp or a power says. OnMoved sees the
  // finished status and stops before items and deaths.
  OnMoved(path->TryUpdatePositionOnPath(
      pathMovementOutputData, baseMovementSpeed * Time::DeltaTime(), true, true, kGlobal));
}

void PathFollower::OnFinishedRaceStateEntered() {
  // The pose once the racer stands at its path's end (the player walks its stage first).
  if (HasReachedEndOfPath()) ChangeAnimation(PathFollowerAnimation::ShowSuperHeroPose);
  if (PlayerIdentifier* marker = playerIdentifier.Get()) marker->SetObjectActive(false);
}

void PathFollower::OnDeathStateEntered() {
  Trackers().MarkDeadInCollectibles(*this);
  if (PlayerIdentifier* marker = playerIdentifier.Get()) marker->SetObjectActive(false);
}

void PathFollower::UpdateDeathState() {
  if (deathRecord.Linger(Time::DeltaTime(), deathLingerDuration)) OnRespawn();
}

// A respawn and a ResetBean both leave Dead through SetState, so a scale changed during the death
// is undone either way.
void PathFollower::OnDeathStateExited() { GetTransform().SetLocalScale(Vector3::One()); }

// ---------------------------------------------------------------- death and respawn

bool PathFollower::CheckForAndResolveDeath() {
  // Asks every obstruction in range and does not stop at the first hit. When two report a kill in
  // the same check, the one later in the list is recorded as the killer.
  const auto obstructions = Obstructions();
  for (int i = 0; i < obstructions.Count(); ++i) {
    course::PathObstructionBase* obstruction = obstructions.At(i);
    if (obstruction && obstruction->CheckObstructionInteraction(*this) ==
                           course::CharacterObstructionInteractionResult::KilledTrigger)
      obstructionThatKilledMe = obstruction;
  }
  // The killer stays set after a kill until OnRespawn or ResetBean clears it. A second check in
  // between would find it again and count another death, which is why the status updates leave
  // first when the racer is dead.
  course::PathObstructionBase* killer = obstructionThatKilledMe.Get();
  if (!killer) return false;
  if (!superPowerSlot.Active() ||
      !superPowerSlot.Active()->ShouldIgnoreObstructionKillZone(*killer)) {
    deathRecord.NoteKiller(killer->obstructionType);
    Kill(killer->DeathType());
    return true;
  }
  // The power saved the racer (the player feels it).
  obstructionThatKilledMe.Reset();
  if (IsPlayer()) fx::HapticsManager::Play(fx::HapticTypes::LightImpact);
  return false;
}

void PathFollower::Kill(course::ObstructionDeathType deathType) {
  // Counted before and apart from the status change. OnRespawn relies on this: a racer killed on
  // arrival is still Dead, so the record and not the status tells that it died again.
  deathRecord.CountDeath();
  SetState(Status::Dead);
  deathEffects.Show(deathType);
  // The momentum comes from this frame's way, so the body flies on in the direction the racer was
  // running. After a placement it is zero and the body just drops.
  bodyPhysics.GoLimp(CurrentMomentum());
}

void PathFollower::OnRespawn() {
  // The method also does the first placement of a racer, so a respawn is counted just when it
  // comes from Dead.
  if (characterStatus == Status::Dead) {
    deathRecord.CountRespawn();
    // The body comes back whole and still: nothing of the death's pose, tumble or fall goes
    // with it, even when the checkpoint kills it again on arrival.
    ResetRagdoll();
  }
  // The obstructions are told of the exit before the racer is moved, while the trackers still hold
  // those around the place of death.
  Trackers().ExitObstructions(this);
  if (course::PathObstructionBase* killer = obstructionThatKilledMe.Get())
    killer->OnCharacterExitedInteractionRange(this);
  deathEffects.HideAll();
  if (PlayerIdentifier* marker = playerIdentifier.Get()) marker->SetObjectActive(true);

  currentPath = checkpointInfo.checkpointPath;
  // Must be cleared before the move to the checkpoint, which runs the death check. A killer left
  // over from the last death would kill the racer again on arrival, wherever the checkpoint lies.
  obstructionThatKilledMe.Reset();
  deathRecord.BeginRespawn();
  // The status is still Dead during this move, so an item at the checkpoint hears of the racer but
  // does not take it up.
  MoveCharacterToNode(checkpointInfo.checkpointPath.Get(), checkpointInfo.checkpointNodeId);
  if (deathRecord.DiedSinceRespawnBegan()) {
    // The checkpoint lies in a killing range: the racer died again on arrival and lies
    // there for a full linger; waking it up now would leave it alive inside the range.
    deathRecord.ResetLinger();
    deathRecord.CountPlacement();
    return;
  }

  ToggleInteractionCollider(false);
  deathRecord.ResetLinger();
  ResetRagdoll();
  speedModel.Restart();
  deathRecord.CountPlacement();
  ToggleInteractionCollider(false);

  if (HasMovementInput()) {
    speedModel.SkipRamp();  // straight back to full speed
    // Waking up comes last, after the body, speed and collider have been reset, so the racer
    // starts its new run from a clean state. A press kept down through the death carries on
    // without a new one.
    SetState(Status::Moving);
  } else {
    SetState(Status::Idle);
  }
}

void PathFollower::OnReachedCheckpoint(int nodeId) {
  checkpointInfo.checkpointPath = currentPath;
  // The path is stored along with the node, since a node number has a meaning on its own path
  // alone.
  checkpointInfo.checkpointNodeId = nodeId;
}

void PathFollower::CheckConfiguration(std::vector<std::string>& problems) const {
  if (baseMovementAcceleration.Length() == 0)
    problems.push_back("field \"baseMovementAcceleration\": no keys (the racer could never move)");
}

// ---------------------------------------------------------------- race flow

void PathFollower::ResetBean() {
  // Leaves the old status first, so a dead racer runs its leave handler. The input reset after it
  // may hand the speed model a release, which is why Restart comes further down.
  SetState(Status::Idle);
  SetInputState(Input::NotPressed, false);
  RevertAnimationSubStateToDefault();
  ChangeAnimation(PathFollowerAnimation::DefaultState);
  superPowerSlot.RestartDelay();
  ToggleInteractionCollider(false);

  if (!currentPath) {
    if (pathStartedOn) {
      platform::Log::Error(
          "Somehow we invoked ResetBean when the currentPath was not assigned. This seems like a "
          "critical error!");
      currentPath = pathStartedOn;
    } else {
      platform::Log::Error(
          "ResetBean was invoked BEFORE Start had initialised the PathFollower. This seems like a "
          "critical error!");
      // Start does nothing when it follows later, because the set-up marks itself as done.
      InitialiseFollower();
    }
    checkpointInfo.checkpointPath = currentPath;
  }

  deathRecord.Restart();
  obstructionThatKilledMe.Reset();
  // Has to come before the placement below, because ending a power puts the racer on the ground
  // where it is now.
  DeactivateSuperPower();

  if (const paths::PathHandler* path = currentPath.Get()) {
    // Uses the plain placement and not MoveCharacterToNode of this class, so standing on the start
    // raises no item events and cannot kill the racer.
    if (path->MoveCharacterToNode(0, pathMovementOutputData, true, kGlobal) !=
        PathMoveResult::NoMovement)
      ApplyMovementOutputPlacement();
  }
  checkpointInfo.checkpointNodeId = 0;

  deathRecord.ResetLinger();
  speedModel.Restart();
  // A racer reset while dead would otherwise start the race as a ragdoll.
  ResetRagdoll();
}

void PathFollower::SetPodiumPosition(int newPosition) {
  podiumPosition = newPosition;
  if (PlayerIdentifier* marker = playerIdentifier.Get()) marker->SetPodiumPosition(newPosition);
}

void PathFollower::OnRaceCountdownStarted() {
  if (superPowerSlot.Active()) superPowerSlot.Active()->OnRaceCountdownStarted();
}

void PathFollower::OnRaceStarted() {
  // The power slot is updated during the countdown too. Restarting the delay here makes the wait
  // for an automatic power count from the start of the race.
  superPowerSlot.RestartDelay();
  if (PlayerIdentifier* marker = playerIdentifier.Get()) marker->SetObjectActive(true);
  if (superPowerSlot.Active()) superPowerSlot.Active()->OnRaceStarted();
}

// ---------------------------------------------------------------- super power

powers::SuperPowersData* PathFollower::ActivateSuperPower(const powers::SuperPowersData* superPower,
                                                          float overrideDuration) {
  return superPowerSlot.Activate(superPower, *this, overrideDuration);
}

void PathFollower::DeactivateSuperPower() {
  // The racer returns to the ground from wherever the power held it, and is seen again
  // whatever the power did to its body.
  if (!superPowerSlot.Deactivate()) return;
  GetTransform().SetPosition(GroundPosition());
  SetBodyVisible(true);
}

void PathFollower::UpdateSuperPowers() {
  // The slot is stepped in every status, so its timing goes on while the racer lies dead or is on
  // an item. Just the automatic start below waits for a free racer.
  if (!superPowerSlot.Update(Time::DeltaTime())) return;
  // An automatic power does not start itself while an item, a death or the finish holds
  // the racer.
  if (characterStatus == Status::InteractingWithItem || characterStatus == Status::Dead ||
      characterStatus == Status::FinishedRace)
    return;
  superPowerSlot.TryStartAutomatic();
}

// ---------------------------------------------------------------- item events

void PathFollower::OnEnteredObstructionKillZoneRange(course::PathObstructionBase& obstruction) {
  if (powers::SuperPowersData* power = superPowerSlot.Active()) {
    // The power hears of the obstruction before it is asked whether it can be used, so its answer
    // can depend on what lies ahead.
    power->OnEnteredObstructionRange(obstruction);
    if (power->CanSuperPowerBeUsed()) power->ActivateSuperPower(0.0f);
  }
  // Contact with the body matters just for this kind of obstruction. The collider is switched on
  // while one is in range, and the others kill through the check in CheckForAndResolveDeath.
  if (obstruction.KillCheckType() ==
      course::PathObstructionBase::ObstructionKillCheckType::CollisionBased)
    ToggleInteractionCollider(true);
}

void PathFollower::OnExitedObstructionKillZoneRange(course::PathObstructionBase& obstruction) {
  if (powers::SuperPowersData* power = superPowerSlot.Active())
    power->OnExitedObstructionRange(obstruction);
  using KillCheck = course::PathObstructionBase::ObstructionKillCheckType;
  if (obstruction.KillCheckType() != KillCheck::CollisionBased ||
      !obstruction.ShouldTurnPlayerColliderOff())
    return;
  const auto obstructions = Obstructions();
  for (int i = 0; i < obstructions.Count(); ++i) {
    const course::PathObstructionBase* other = obstructions.At(i);
    // Ranges can overlap: leaving one of two collision-based obstructions must keep the collider
    // on for the other. The one being left is skipped because the list may still hold it.
    if (other && other != &obstruction && other->KillCheckType() == KillCheck::CollisionBased)
      return;
  }
  ToggleInteractionCollider(false);
}

void PathFollower::OnEnteredPathItemActivationRange(course::InteractablePathItemBase& item) {
  item.OnCharacterEnteredInteractionRange(this);
  if (powers::SuperPowersData* power = superPowerSlot.Active()) {
    power->OnEnteredPathItemRange(item);
    if (power->CanSuperPowerBeUsed()) power->ActivateSuperPower(0.0f);
    // An active power that forbids this item lets the racer pass it in its present status. The
    // item has still been told that the racer came into range.
    if (power->IsSuperPowerActive() && !power->CanCharacterInteractWithPathItem(item)) return;
  }
  // Only a racer on its feet takes an item up; one already interacting keeps its item.
  if (characterStatus == Status::Idle || characterStatus == Status::Moving)
    SetState(Status::InteractingWithItem);
}

void PathFollower::OnExitedPathItemActivationRange(course::InteractablePathItemBase& item) {
  item.OnCharacterExitedInteractionRange(this);
  if (powers::SuperPowersData* power = superPowerSlot.Active()) power->OnExitedPathItemRange(item);
  // Leaving an item can change which animation fits the racer, so the sub-state is worked out
  // again from what is still around it.
  CheckAndSetCurrentApplicableAnimSubState();
}

void PathFollower::OnEnteredObjectSpawnPoint(course::InteractableSpawnPointBase& spawnPoint) {
  spawnPoint.OnCharacterEnteredSpawnZone(*this);
}

void PathFollower::OnExitedObjectSpawnPoint(course::InteractableSpawnPointBase& spawnPoint) {
  spawnPoint.OnCharacterLeftSpawnZone(*this);
}

void PathFollower::OnEnteredAnimationChangePoint(
    course::InteractableAnimationModPointOnPath& animationChanger) {
  if (superPowerSlot.Active() && !superPowerSlot.Active()->CanCharacterChangeAnimations()) return;
  SetAnimationSubState(animationChanger.NewAnimationState());
}

void PathFollower::OnExitedAnimationChangePoint(
    course::InteractableAnimationModPointOnPath& animationChanger) {
  if (superPowerSlot.Active() && !superPowerSlot.Active()->CanCharacterChangeAnimations()) return;
  // A change point that does not revert leaves its animation on after the racer has passed, for
  // instance until a later point sets another.
  if (animationChanger.ShouldRevertAnimChangesOnExit()) RevertAnimationSubStateToDefault();
}

void PathFollower::CheckForCollectibles() {
  // The status updates call this after the death check has found the racer alive, so a racer that
  // dies in a frame no longer collects anything in it.
  Trackers().PollCollectibles(
      *this, [this](const course::InteractableCollectibleOnPathBase::CollectionResult& result) {
        OnTouchedCollectible(result);
      });
}

}  // namespace racers
