#pragma once
// BotDecisions: when a computer-driven racer presses and lets go. The bots run on it, and
// so can the player's racer on autopilot.
//
// Before each dangerous object (an obstruction or a path item) on its path the racer
// runs freely while the object is farther than minObstructionStoppingDistance. Within
// that distance it decides once per object:
//   smart wait   it stops while the obstructions' kill prediction (WillKillPlayer) says
//                crossing now would kill it, and runs as soon as it says safe;
//   blind wait   it stops for a random time from the waiting range, then runs whatever
//                the danger.
// Before trackCompletionPercent of its path it always waits smartly; after it, it waits
// smartly with the chance drawn per object from the stopping-chance range. At swing bars
// it jumps when the bar is safe to use and lets go when it is safe to exit (or, when it
// has decided to fail, at an unsafe moment after a random wait); on auto-move items that
// wait for a press it presses after a random wait unless an obstruction on the item
// would kill it.
//
// The decisions never touch the racer's input themselves: they ask an Input for the
// press state and tell it to press or release. A bot applies them to its input state
// at once; the autopilot asks WantsToMove once per frame.
//
// Randomness comes from platform::Random, so a race is the same for the same seed.
#include <optional>

#include "course/interactable_on_path_base.h"
#include "course/interactable_path_item_base.h"
#include "course/interactable_swing_bar.h"
#include "course/path_obstruction_base.h"
#include "platform/engine/ref.h"
#include "racers/bot_difficulty.h"

namespace racers {

class PathFollower;

class BotDecisions {
 public:
  // The swing bar's sub-state of Starting (the record's localInteractionState) in which
  // a press makes the racer jump.
  static constexpr int kSwingPreparingForJump =
      static_cast<int>(course::InteractableSwingBar::StartInteractionState::PreparingForJump);

  // Where the decisions read and set the press.
  class Input {
   public:
    virtual ~Input() = default;
    virtual bool HasMovementInput() const = 0;
    // A fresh press; `accelerate`: ramp up along the acceleration curve.
    virtual void Press(bool accelerate) = 0;
    virtual void Release() = 0;
  };

  // What the decisions play by; a bot fills it from its fields and difficulty tables.
  struct Settings {
    Difficulty difficulty = Difficulty::Medium;
    float minObstructionStoppingDistance = 3.0f;
    float minChanceToStopAtObstruction = 0.25f;
    float maxChanceToStopAtObstruction = 0.75f;
    float minTimeToWaitForObstruction = 4.0f;
    float maxTimeToWaitForObstruction = 7.0f;
    float trackCompletionPercent = 0.0f;
  };
  // The best play: safe waiting by the prediction everywhere, never a blind run, every
  // item passed, no dawdling at items.
  static Settings BestSettings();

  BotDecisions() = default;
  explicit BotDecisions(const Settings& s) : settings(s) {}

  Settings settings;

  // ---- the look-ahead, once per update while the racer moves or stands, and while an
  // item carries it in its Starting or Moving state.
  void PredictionCheck(PathFollower& racer, Input& input);
  // The decision at the racer's current item, once per update while it interacts (after
  // the caller has added the frame's time to timeSpentInteractingWithItem).
  void RunItemInteractionStateAI(PathFollower& racer, Input& input);
  // Whether the next dangerous object would kill the racer if it ran on now. Remembers
  // the object and draws a new stopping chance when the object is new.
  bool WillObstructionKillPlayer(PathFollower& racer);
  // The stop decision for the current object, then a press unless a kill is predicted.
  void CheckIfObstacleWillKill(PathFollower& racer, Input& input);
  // A new stopping chance, uniform in the stopping-chance range.
  void CalculateDifficulty();

  // ---- autopilot: one call per frame before the racer's update; true = keep the press
  // down. A fresh press that an item needs while the press is already down comes out as
  // one frame up, then down again. The owner passes the racer's events on (below).
  bool WantsToMove(PathFollower& racer);

  // ---- events the owner passes on
  // The racer was killed: the object memory goes and both chances rise by `modifier`.
  void OnKilled(float modifier);
  // The racer left an item's range.
  void OnExitedPathItem();
  // The racer left an obstruction's range; `survived`: it was not killed by one.
  void OnExitedObstruction(const course::PathObstructionBase& obstruction, bool survived,
                           float evadedModifier);
  // Adds to both ends of the stopping-chance range.
  void ModifyStoppingChances(float amount);
  // Forgets the stop decision (respawn, reset).
  void ClearStopDecision() { hasRolledToStopAtObstruction = false; }
  // Forgets everything about the current item and the waiting time.
  void ClearItemState();

  // ---- state, readable for the owner and tests
  bool hasRolledToStopAtObstruction = false;
  // true: smart wait; false: blind wait.
  bool isStoppingAtObstruction = false;
  platform::Ref<course::PathObstructionBase> nextObstruction;
  platform::Ref<course::InteractableOnPathBase> nextKillableInteractable;
  platform::Ref<course::PathObstructionBase> finalChildObstruction;
  float chanceToStopAtObstruction = 0.0f;
  float timeSpentInteractingWithItem = 0.0f;
  std::optional<bool> willSuccessfullyPassItem;
  std::optional<float> allocatedInteractionTime;

 private:
  // The next dangerous object from the racer's distance on its current path.
  course::InteractableOnPathBase* NextDangerousObject(const PathFollower& racer,
                                                      float* distanceFrom = nullptr) const;
  // Where the racer must decide for the object: its start, or the nearest group member's.
  float DecisionPoint(const PathFollower& racer, course::InteractableOnPathBase& object) const;
  float RandomWaitingTime() const;
  bool PredictKill(course::PathObstructionBase& obstruction, PathFollower& racer,
                   bool isSingleObstacle) const;

  // The last item NextDangerousObject found and what it is as an interactable: the same
  // item comes back frame after frame, and the type check is dear.
  mutable platform::Ref<paths::PathItem> lastDangerousItem;
  mutable course::InteractableOnPathBase* lastDangerousObject = nullptr;
};

}  // namespace racers
