/*
 * Decides, call by call, whether a computer-driven racer holds its movement input or lets go. On
 * the open path PredictionCheck looks for the next dangerous object, runs until its decision point
 * is near, then rolls once between judging the danger by prediction and waiting blindly for a
 * drawn time. On a path item RunItemInteractionStateAI times the presses instead. The roll, the
 * drawn wait and the time on the item persist between calls, so the exit and kill events must be
 * reported here, or an old decision carries over to the next obstacle.
 */
#include "racers/bot_decisions.h"

#include "paths/path_handler.h"
#include "paths/path_node.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "racers/path_follower.h"

namespace racers {

namespace {
constexpr paths::PathParseType kGlobal = paths::PathParseType::Global;
using ItemState = course::InteractablePathItemBase::InteractionState;
using Status = PathFollower::CharacterStatus;

// Neutral 1 when the racer has no path or its node is not found.
float NodeSpeedMultiplier(const PathFollower& racer) {
  const paths::PathHandler* path = racer.CurrentPath();
  const paths::PathNode* node =
      path ? path->GetNodeAtIndex(racer.CurrentNodeId(), kGlobal) : nullptr;
  return node ? node->speedMultiplier : 1.0f;
}

// The racer's top speed where it is: what it will run at once it goes.
float PredictionSpeed(const PathFollower& racer) {
  // Takes the value of the curve's last key as its top: base speed 9, last key 1 and a node
  // multiplier of 0.5 give 4.5. A curve without keys gives 0.
  const auto& keys = racer.baseMovementAcceleration.keys();
  const float topFactor = keys.empty() ? 0.0f : keys.back().value;
  return racer.baseMovementSpeed * topFactor * NodeSpeedMultiplier(racer);
}

bool IsAtPathEnd(const PathFollower& racer) {
  const paths::PathHandler* path = racer.CurrentPath();
  return path && path->IsAtEndPointNode(racer.CurrentNodeId(), kGlobal);
}

// Prefers the path the racer started on; the current one only stands in when that is not set.
const paths::PathHandler* StartPath(const PathFollower& racer) {
  return racer.PathStartedOn() ? racer.PathStartedOn() : racer.CurrentPath();
}
}  // namespace

BotDecisions::Settings BotDecisions::BestSettings() {
  Settings best;
  best.difficulty = Difficulty::Impossible;
  best.trackCompletionPercent = 1.0f;  // the whole path: always a smart wait, every item passed
  best.minChanceToStopAtObstruction = 1.0f;
  best.maxChanceToStopAtObstruction = 1.0f;
  best.minTimeToWaitForObstruction = 0.0f;
  best.maxTimeToWaitForObstruction = 0.0f;
  return best;
}

// ---------------------------------------------------------------- look-ahead

course::InteractableOnPathBase* BotDecisions::NextDangerousObject(const PathFollower& racer,
                                                                  float* distanceFrom) const {
  const paths::PathHandler* path = racer.CurrentPath();
  if (!path) return nullptr;
  paths::PathItem* found = nullptr;
  float distance = 0.0f;
  const auto result = path->GetNextKillableInteractableOnPath(
      racer.DistanceTravelledOnCurrentPath(), found, distance, kGlobal);
  if (result == paths::NextInteractableItemCheckResult::NoRemainingObjects) return nullptr;
  // Written before the null check, so a caller can receive a distance along with a null object.
  if (distanceFrom) *distanceFrom = distance;
  if (!found) return nullptr;
  // A live item is still the object it was when last checked.
  if (lastDangerousItem.Get() != found) {
    lastDangerousItem = found;
    // Null for a path item of another type, which callers then treat as no danger ahead.
    lastDangerousObject = dynamic_cast<course::InteractableOnPathBase*>(found);
  }
  return lastDangerousObject;
}

float BotDecisions::DecisionPoint(const PathFollower& racer,
                                  course::InteractableOnPathBase& object) const {
  // Relies on the racer having a current path, which holds when `object` came from
  // NextDangerousObject.
  const paths::PathHandler* path = StartPath(racer);
  const float distance = racer.DistanceTravelledOnCurrentPath();
  const auto& group = object.AIOstacles();
  int nearest = -1;
  float nearestStart = 0.0f;
  // Picks the nearest member starting at or beyond the racer. At distance 20 with starts at 18, 25
  // and 31, the first is skipped and 25 is chosen.
  for (size_t i = 0; i < group.size(); ++i) {
    const course::InteractableOnPathBase* member = group[i].Get();
    if (!member) continue;
    const float start = path->GetInteractableItemStartDistPointOnPath(member, distance, kGlobal);
    if (start < distance) continue;  // behind or under the racer
    if (nearest < 0 || start < nearestStart) {
      nearest = static_cast<int>(i);
      nearestStart = start;
    }
  }
  // Without a member ahead, the object's own start.
  if (nearest < 0) return path->GetInteractableItemStartDistPointOnPath(&object, distance, kGlobal);
  float point = nearestStart;
  // Laser walls follow one another closely: the racer decides as it leaves the one before.
  const course::InteractableOnPathBase* before =
      nearest > 0 ? group[static_cast<size_t>(nearest) - 1].Get() : nullptr;
  // "Before" means the previous slot of the group, so the members must be listed in path order. If
  // the slot before a laser wall starting at 25 ends at 21, the decision point moves from 25 to
  // 21; an empty slot leaves it at 25.
  if (before &&
      group[static_cast<size_t>(nearest)]->obstructionType == course::ObstructionType::LaserWall)
    point = path->GetInteractableItemEndDistPointOnPath(before, distance, kGlobal);
  return point;
}

float BotDecisions::RandomWaitingTime() const {
  return platform::Random::Range(settings.minTimeToWaitForObstruction,
                                 settings.maxTimeToWaitForObstruction);
}

void BotDecisions::CalculateDifficulty() {
  // Redrawn when a new obstruction or other dangerous object is met, not every frame, so the
  // chance holds steady while the racer approaches.
  chanceToStopAtObstruction = platform::Random::Range(settings.minChanceToStopAtObstruction,
                                                      settings.maxChanceToStopAtObstruction);
}

bool BotDecisions::PredictKill(course::PathObstructionBase& obstruction, PathFollower& racer,
                               bool isSingleObstacle) const {
  return obstruction.WillKillPlayer(PredictionSpeed(racer), racer,
                                    racer.DistanceTravelledOnCurrentPath(), racer.CurrentPath(),
                                    NodeSpeedMultiplier(racer), isSingleObstacle);
}

// Works in stages: run while the decision point is far, roll once when it is near, then follow the
// outcome on later frames until an exit event clears the roll. Input is pressed only when up and
// released only when down, so a held press is not repeated.
void BotDecisions::PredictionCheck(PathFollower& racer, Input& input) {
  // Over the line the racer has let go for good.
  if (racer.HasFinishedRace()) return;
  course::InteractableOnPathBase* object = NextDangerousObject(racer);
  if (!object) {
    // Nothing dangerous is left: run to the line.
    if (!input.HasMovementInput()) input.Press(true);
    return;
  }
  const float distance = racer.DistanceTravelledOnCurrentPath();
  // With a decision point at 30 and a stopping distance of 3, a racer at 26 keeps running (4 left)
  // and one at 27.5 starts deciding (2.5 left).
  if (DecisionPoint(racer, *object) - distance > settings.minObstructionStoppingDistance) {
    if (!input.HasMovementInput()) input.Press(true);
    return;
  }

  // Must come before the wait is drawn below, because meeting a new obstruction clears the wait.
  if (!hasRolledToStopAtObstruction) CheckIfObstacleWillKill(racer, input);
  // At this difficulty even a racer that judges the danger gets a wait on top; objects that are
  // not obstructions get 0, so they add no delay.
  if (settings.difficulty == Difficulty::SuperEasy && !allocatedInteractionTime)
    allocatedInteractionTime =
        dynamic_cast<course::PathObstructionBase*>(object) ? RandomWaitingTime() : 0.0f;
  if (!hasRolledToStopAtObstruction) return;

  const float dt = platform::Time::DeltaTime();
  if (isStoppingAtObstruction) {
    const bool kill = WillObstructionKillPlayer(racer);
    const bool atEnd = IsAtPathEnd(racer);
    // A wait that was never drawn counts as over, so the racer goes as soon as the prediction is
    // clear.
    if (!kill && !atEnd && (!allocatedInteractionTime || *allocatedInteractionTime <= 0.0f)) {
      if (!input.HasMovementInput()) input.Press(true);
      return;
    }
    // For a lone obstruction that is clear at the moment, the input stays as it is; the wait is
    // counted down only past this point.
    if (!kill && nextObstruction.Get() == object) return;
    if (allocatedInteractionTime) *allocatedInteractionTime -= dt;
    if (input.HasMovementInput()) input.Release();
    return;
  }

  // Blind: wait the drawn time, then run whatever the danger.
  if (!allocatedInteractionTime) allocatedInteractionTime = RandomWaitingTime();
  *allocatedInteractionTime -= dt;
  // The frame that draws the wait already counts. A wait of 0.5 with frames of 0.25 releases on
  // the first frame (0.25 left) and presses on the second (0 left).
  if (*allocatedInteractionTime > 0.0f) {
    if (input.HasMovementInput()) input.Release();
  } else if (!input.HasMovementInput()) {
    input.Press(false);
  }
}

void BotDecisions::CheckIfObstacleWillKill(PathFollower& racer, Input& input) {
  // Up to this share of the path the danger is always judged; beyond it chance decides. With a
  // share of 0.3, a racer 20% along judges, while one 50% along with a chance of 0.25 judges on a
  // roll of 0.2 and goes blind on 0.6.
  if (settings.trackCompletionPercent >= racer.PercentageTravelledOnCurrentPath()) {
    hasRolledToStopAtObstruction = true;
    isStoppingAtObstruction = true;
  } else if (!hasRolledToStopAtObstruction) {
    hasRolledToStopAtObstruction = true;
    isStoppingAtObstruction = platform::Random::Value() <= chanceToStopAtObstruction;
  }
  // Asked whatever the roll gave, since the call also records the new obstruction and resets its
  // wait and chance.
  const bool kill = WillObstructionKillPlayer(racer);
  if (!kill && !IsAtPathEnd(racer) && !input.HasMovementInput()) input.Press(false);
}

// More than a query: it records which object is being faced and redraws the stopping chance when
// that changes. A group is judged member by member, a lone obstruction by its own prediction, and
// an object that is no obstruction is never predicted to kill.
bool BotDecisions::WillObstructionKillPlayer(PathFollower& racer) {
  if (!racer.CurrentPath()) return false;
  float distanceFrom = 0.0f;
  course::InteractableOnPathBase* object = NextDangerousObject(racer, &distanceFrom);
  if (!object) {
    platform::Log::Error("No obstacles remaining");
    return false;
  }

  const auto& group = object->AIOstacles();
  if (!group.empty()) {
    // Remembered so that OnExitedObstruction can tell when the whole group has been left.
    if (auto* last = dynamic_cast<course::PathObstructionBase*>(group.back().Get()))
      finalChildObstruction = last;
    const paths::PathHandler* path = racer.CurrentPath();
    const float distance = racer.DistanceTravelledOnCurrentPath();
    for (const auto& ref : group) {
      auto* member = dynamic_cast<course::PathObstructionBase*>(ref.Get());
      // Members whose end lies behind the racer no longer count: at 15, with ends at 12, 18 and
      // 25, the judging starts with the one ending at 18.
      if (!member || path->GetInteractableItemEndDistPointOnPath(member, 0.0f, kGlobal) < distance)
        continue;
      const bool kill = PredictKill(*member, racer, false);
      // When members are passed one at a time, the first one not yet passed settles the answer;
      // otherwise a single deadly member is enough to hold the racer.
      if (!object->PassAllAtOnce()) return kill;
      if (kill) return true;
    }
    return false;
  }

  auto* obstruction = dynamic_cast<course::PathObstructionBase*>(object);
  if (!obstruction) {
    // No prediction exists for such an object, so it only gets a fresh stopping chance, once per
    // object.
    if (nextKillableInteractable.Get() != object) {
      nextKillableInteractable = object;
      CalculateDifficulty();
    }
    return false;
  }
  if (nextObstruction.Get() != obstruction) {
    allocatedInteractionTime.reset();
    nextObstruction = obstruction;
    CalculateDifficulty();
  }
  // Too far off to judge yet: answers "no kill" so the racer keeps closing in.
  if (distanceFrom > settings.minObstructionStoppingDistance) return false;
  return PredictKill(*obstruction, racer, true);
}

// ---------------------------------------------------------------- items

void BotDecisions::RunItemInteractionStateAI(PathFollower& racer, Input& input) {
  course::InteractablePathItemBase* item = racer.CurrentInteractablePathItem();
  if (!item) return;
  // Settled once per item and kept until ClearItemState, so the racer does not change its mind
  // halfway across.
  if (!willSuccessfullyPassItem) {
    willSuccessfullyPassItem =
        platform::Random::Range(0, 2) == 1 ||
        settings.trackCompletionPercent >= racer.PercentageTravelledOnCurrentPath();
  }
  const auto& record = racer.PathItemInteractionHandler();

  if (auto* swing = dynamic_cast<course::InteractableSwingBar*>(item)) {
    // The jump onto the bar waits for a usable moment; the two window times are required by the
    // call but not used here.
    if (record.interactionState == ItemState::Starting &&
        record.localInteractionState == kSwingPreparingForJump) {
      float earliest = 0.0f, latest = 0.0f;
      if (item->IsSafeToUse(racer, earliest, latest)) input.Press(false);
    } else if (record.interactionState == ItemState::Moving) {
      // A racer meant to pass lets go at the first moment that is safe to exit.
      if (*willSuccessfullyPassItem) {
        if (swing->IsSafeToExit(racer)) input.Press(false);
      } else {
        if (!allocatedInteractionTime) allocatedInteractionTime = RandomWaitingTime();
        // Letting go at an unsafe moment: the racer falls.
        if (timeSpentInteractingWithItem > *allocatedInteractionTime && !swing->IsSafeToExit(racer))
          input.Press(false);
      }
    }
    return;
  }

  // Holds for the drawn time, then starts as soon as a hazard found among the item's children is
  // not predicted to kill. An item without such a hazard starts right after the wait.
  if (item->IsAutoMoveItem() && record.interactionState == ItemState::Starting) {
    if (!allocatedInteractionTime) allocatedInteractionTime = RandomWaitingTime();
    if (timeSpentInteractingWithItem <= *allocatedInteractionTime) return;
    course::PathObstructionBase* hazard =
        item->GetObject().GetComponentInChildren<course::PathObstructionBase>();
    if (!hazard || !PredictKill(*hazard, racer, false)) input.Press(false);
  }
}

// ---------------------------------------------------------------- events

void BotDecisions::ModifyStoppingChances(float amount) {
  // Both ends move by the same amount and are not clamped: 0.25 to 0.5 changed by 0.25 becomes 0.5
  // to 0.75. The new range takes effect at the next draw in CalculateDifficulty.
  settings.minChanceToStopAtObstruction += amount;
  settings.maxChanceToStopAtObstruction += amount;
}

void BotDecisions::OnKilled(float modifier) {
  // Forgetting both objects makes the same obstacle count as new when the racer meets it again, so
  // its chance is drawn from the changed range.
  nextObstruction.Reset();
  nextKillableInteractable.Reset();
  ModifyStoppingChances(modifier);
}

void BotDecisions::ClearItemState() {
  timeSpentInteractingWithItem = 0.0f;
  willSuccessfullyPassItem.reset();
  allocatedInteractionTime.reset();
}

void BotDecisions::OnExitedPathItem() {
  hasRolledToStopAtObstruction = false;
  ClearItemState();
}

void BotDecisions::OnExitedObstruction(const course::PathObstructionBase& obstruction,
                                       bool survived, float evadedModifier) {
  const course::PathObstructionBase* lastMember = finalChildObstruction.Get();
  // One roll covers a whole group: leaving any member but the last keeps it. When no last member
  // is known, any exit ends it.
  if (!lastMember || lastMember == &obstruction) hasRolledToStopAtObstruction = false;
  ClearItemState();
  if (survived) ModifyStoppingChances(evadedModifier);
}

// ---------------------------------------------------------------- autopilot

namespace {
// The press as the autopilot will hand it over: a press asked for while it is already
// down becomes one frame up first, so the racer sees a fresh press next frame.
class AutopilotInput : public BotDecisions::Input {
 public:
  explicit AutopilotInput(bool down) : pressed(down) {}
  bool HasMovementInput() const override { return pressed; }
  void Press(bool) override {
    // If the swing asks for a press while the input is down, this call returns up; once the racer
    // has let go, the same request next frame returns down.
    if (pressed) repress = true;
    pressed = true;
  }
  void Release() override {
    pressed = false;
    repress = false;
  }
  bool pressed;
  bool repress = false;
};
}  // namespace

bool BotDecisions::WantsToMove(PathFollower& racer) {
  // Starts from what the racer holds now, so a call in which nothing is decided leaves the input
  // unchanged.
  AutopilotInput input(racer.HasMovementInput());
  const Status status = racer.GetCharacterStatus();
  if (status == Status::Dead || status == Status::FinishedRace) return input.pressed;
  if (status == Status::InteractingWithItem) {
    // Counted before the item logic, so the first frame on an item already compares a time above
    // zero with the drawn wait.
    timeSpentInteractingWithItem += platform::Time::DeltaTime();
    RunItemInteractionStateAI(racer, input);
    const ItemState state = racer.PathItemInteractionHandler().interactionState;
    // The look-ahead runs after the item logic on the same input, so it can still override the
    // item's press while the racer starts or moves.
    if (state == ItemState::Starting || state == ItemState::Moving) PredictionCheck(racer, input);
  } else {
    PredictionCheck(racer, input);
  }
  return input.pressed && !input.repress;
}

}  // namespace racers
