#pragma once
// Swing bars: a bar that its animation swings back and forth across a gap in the path.
//
// A racer reaching the bar stops at the edge and waits (holding the press does not push it
// on). A fresh press makes it jump up and forward; if it passes close enough to the bar's
// current grab point it catches it and hangs from it, swinging with the bar. A second
// fresh press lets go: while the bar is on the far side (its clip's events say when) the
// racer lands just past the bar's range; at any other moment, or when the jump misses the
// bar, the racer falls to its death.
//
// The corner swing bar is the variant for bars at a bend: the racer's distance follows the
// hang position along the whole path rather than being held inside the bar's range.
#include <vector>

#include "course/interactable_path_item_base.h"
#include "platform/engine/message_table.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/math/vector3.h"

namespace course {

class InteractableSwingBar : public InteractablePathItemBase {
 public:
  // The sub-state of Starting, in the record's localInteractionState.
  enum class StartInteractionState { PreparingForJump = 0, Jumping = 1 };

  // The order of the four events of the swing clip.
  static constexpr int ANIM_EVENT_START_SWING_FORWARD = 0;
  static constexpr int ANIM_EVENT_REACHED_END_SIDE = 1;
  static constexpr int ANIM_EVENT_START_SWING_RETURN = 2;
  static constexpr int ANIM_EVENT_REACHED_START_SIDE = 3;

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    InteractablePathItemBase::DescribeFields(t);
    t.Add("grabPoints", &InteractableSwingBar::grabPoints);
    t.Add("jumpAngle", &InteractableSwingBar::jumpAngle).InRange(-89, 89);
    t.Add("jumpLength", &InteractableSwingBar::jumpLength).InRange(0.1, 50);
    t.Add("grabableRadius", &InteractableSwingBar::grabableRadius).InRange(0.01, 10);
    t.Add("barHoldPositionOffset", &InteractableSwingBar::barHoldPositionOffset).InRange(0, 10);
  }
  template <class T>
  static void DescribeMessages(platform::MessageTable<T>& m) {
    m.Add("OnSwingReachedSide", &InteractableSwingBar::OnSwingReachedSide);
    m.Add("OnSwingLeftSide", &InteractableSwingBar::OnSwingLeftSide);
  }

  // The bots' question before jumping: the grab point is near the start side (within
  // squared distance 10 of the bar's start and not nearer its end). Both times are 0.
  bool IsSafeToUse(ICourseCharacter& character, float& earliestTimeUntilSafe,
                   float& latestTimeOfSafe) override;
  // Letting go now carries the racer across: the bar is on its far side and its grab
  // point nearer the bar's end than its start.
  virtual bool IsSafeToExit(ICourseCharacter& character) const;
  // The grab point nearest the bar's start on `path` (the first of equally near ones);
  // nullptr without grab points.
  platform::Transform* GetGrabPointOnSwingBar(const paths::PathHandler* path) const;

  // Animation event targets: the bar arrived on its far side / left it.
  void OnSwingReachedSide() { hasReachedSide = true; }
  void OnSwingLeftSide() { hasReachedSide = false; }
  bool HasReachedSide() const { return hasReachedSide; }
  float JumpAngle() const { return jumpAngle; }
  float SqrJumpRangeLimit() const { return jumpLength * jumpLength; }

  // The direction of the jump: the path's direction at the bar's start, pitched up by
  // -jumpAngle degrees (the default -45 leaps up and forward).
  platform::Vector3 JumpDirection(const paths::PathHandler& path) const;
  // Where a racer hangs from grab point position `grabPoint`: barHoldPositionOffset below it.
  platform::Vector3 HangPosition(platform::Vector3 grabPoint) const;
  // The world positions of the bar's first range on `path`, at its start and end.
  platform::Vector3 BarStartPosition(const paths::PathHandler& path) const;
  platform::Vector3 BarEndPosition(const paths::PathHandler& path) const;

  // Each grab point missing, and no grab point at all.
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  // Configured in content.
  std::vector<platform::Ref<platform::Transform>> grabPoints;
  float jumpAngle = -45.0f;
  float jumpLength = 3.0f;
  float grabableRadius = 0.3f;
  float barHoldPositionOffset = 2.3f;

 protected:
  void Initialise() override {}
  // Every race swings the bar from the start of its clip, on the near side.
  void OnRaceCountdownStarted() override;
  void OnStartInteractionStateEntered(ICourseCharacter& character,
                                      InteractionHandler& handler) override;
  void UpdateStartInteractionState(ICourseCharacter& character,
                                   InteractionHandler& handler) override;
  void UpdateMovementInteractionState(ICourseCharacter& character,
                                      InteractionHandler& handler) override;
  void OnFinishingInteractionStateEntered(ICourseCharacter& character,
                                          InteractionHandler& handler) override;

  // The hanging update shared by both bars; `clampToRange`: the racer's distance stays
  // inside the bar's range (the straight bar) rather than following the hang anywhere.
  void UpdateHanging(ICourseCharacter& character, InteractionHandler& handler, bool clampToRange);

  bool hasReachedSide = false;

 private:
  // The squared catch radius for the racer (its power may widen it).
  float SqrCatchRadius(const ICourseCharacter& character) const;
};

class InteractableCornerSwingBar : public InteractableSwingBar {
 public:
  static void DescribeFields(platform::FieldTable<InteractableCornerSwingBar>& t) {
    InteractableSwingBar::DescribeFields(t);
  }

 protected:
  void UpdateMovementInteractionState(ICourseCharacter& character,
                                      InteractionHandler& handler) override;
};

}  // namespace course

SK_ENUM_NAMES(course::InteractableSwingBar::StartInteractionState,
              SK_ENUM_VALUE(course::InteractableSwingBar::StartInteractionState, PreparingForJump),
              SK_ENUM_VALUE(course::InteractableSwingBar::StartInteractionState, Jumping));
