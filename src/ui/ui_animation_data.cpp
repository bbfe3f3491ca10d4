// One entry of an interface animator: showing it, its tween, resetting its target.
#include <climits>

#include "core/service_slot.h"
#include "fx/sound_relation_player.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/canvas_group_extension.h"
#include "ui/ui_animator.h"

namespace ui {
using namespace platform;

namespace {
// Stays silent when the relation is the "do not play" value or when no sound player is registered
// in the service slot.
void PlayRelation(fx::AudioSoundRelationType relation) {
  if (relation == fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO) return;
  if (fx::ISoundRelationPlayer* audio = core::ServiceSlot<fx::ISoundRelationPlayer>::Current())
    audio->PlayAudio(relation);
}

// The rectangle's size as it stands now: layout runs once a frame, and a screen enabled
// this frame was not laid out yet.
void RefreshLayout(const RectTransform& rect) {
  // A rectangle without a root canvas skips the layout pass and is measured at the size it already
  // has.
  if (rect.GetRootCanvas()) UiSystem::UpdateLayout();
}

// Only Z is replaced; the X and Y angles are read back and written again, so a tilt set elsewhere
// survives.
void SetLocalRotationZ(Transform& t, float degrees) {
  const Vector3 euler = t.LocalEulerAngles();
  t.SetLocalEulerAngles({euler.x, euler.y, degrees});
}
}  // namespace

// Chained actions hold raw pointers to entries inside the animator's vectors, and a tween can
// outlive the animator. The weak pointer is tested when the action runs, not when it is built, so
// those pointers are not followed after the owner has gone. An entry that was never claimed has no
// lifetime to test, and its action is returned unwrapped.
std::function<void()> UIAnimator::AnimationData::Guarded(std::function<void()> action) const {
  if (!hasOwner) return action;
  return [owner = ownerLifetime, action = std::move(action)] {
    if (!owner.expired()) action();
  };
}

void UIAnimator::AnimationData::Show(std::function<void()> onCompleteAction) {
  RectTransform* target = rectTransform.Get();
  if (!target) {
    Log::Error("Target is missing for animation: " + AnimationName);
    return;
  }
  // ResetState reads the starting copies, not from and to, so they must be refreshed before it is
  // called.
  startingTo = to;
  startingFrom = from;
  ResetState();
  if (animationType != UIAnimationType::None && animationType != UIAnimationType::Fade) {
    if (CanvasGroup* group = canvasGroup.Get()) SetCanvasGroupActive(*group, true);
  }
  if (hasAudio) PlayRelation(onShowAudio);
  // When no tween was made, nothing can complete: the caller's action, the completion sound and
  // the chained entry are all dropped. The start sound has already been requested by then.
  if (!HandleTween()) return;

  // The order of the pushes is the order of execution. The caller's action goes in unwrapped, so
  // unlike the chained entry and the animator's callback it does not depend on the animator still
  // being there.
  std::vector<std::function<void()>> actions;
  if (onCompleteAction) actions.push_back(std::move(onCompleteAction));
  if (hasAudio && onShowCompleteAudio != fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO) {
    const fx::AudioSoundRelationType sound = onShowCompleteAudio;
    actions.push_back([sound] { PlayRelation(sound); });
  }
  if (AnimationData* next = animationToPlayOnCompletion) {
    if (startBeforeComplete) {
      // The chained entry is put at its start value now, not when its turn comes, so that it does
      // not wait in its old pose while this one plays.
      next->startingTo = next->to;
      next->startingFrom = next->from;
      next->ResetState();
      // Registered on the tween itself and not among the completion actions, so a looping entry,
      // which returns before those are attached, still gets its fraction trigger.
      tweenObject.SetOnFraction(percentageStart, playNextAnimationBeforeLoopEnd,
                                Guarded([next] { next->Show({}); }));
    } else {
      actions.push_back(Guarded([next] { next->Show({}); }));
    }
  }
  if (additionalOnCompleteCallback) actions.push_back(Guarded(additionalOnCompleteCallback));
  // A looping entry never completes, so it never runs its actions.
  if (actions.empty() || loop) return;
  tweenObject.SetOnComplete([actions = std::move(actions)] {
    for (const auto& action : actions) action();
  });
}

bool UIAnimator::AnimationData::HandleTween() {
  // The old handle is dropped first, so each early return below leaves the entry with an empty
  // one.
  tweenObject = {};
  RectTransform* rect = rectTransform.Get();
  if (!rect) {
    Log::Error("Target is missing for animation: " + AnimationName);
    return false;
  }
  Transform& t = rect->GetTransform();
  // Read before any start value is written: the single-axis cases take their other axes from here,
  // for both ends of the move.
  const Vector2 anchored = rect->AnchoredPosition();
  const Vector3 local = t.LocalPosition();
  const Vector3 scale = t.LocalScale();
  switch (animationType) {
    case UIAnimationType::None:
      return false;
    case UIAnimationType::MoveAnchor:
      rect->SetAnchoredPosition({from.x, from.y});
      tweenObject = Tweens::MoveAnchored(*rect, {to.x, to.y}, duration);
      break;
    case UIAnimationType::MoveAnchorX:
      rect->SetAnchoredPosition({from.x, anchored.y});
      tweenObject = Tweens::MoveAnchored(*rect, {to.x, anchored.y}, duration);
      break;
    case UIAnimationType::MoveAnchorY:
      rect->SetAnchoredPosition({anchored.x, from.y});
      tweenObject = Tweens::MoveAnchored(*rect, {anchored.x, to.y}, duration);
      break;
    case UIAnimationType::MoveLocal:
      t.SetLocalPosition(from);
      tweenObject = Tweens::MoveLocal(t, to, duration);
      break;
    case UIAnimationType::MoveLocalX:
      // The single-axis local moves flatten Z to 0 at both ends. With a local position of (5, 7,
      // 3), from.x 0 and to.x 20, the target runs from (0, 7, 0) to (20, 7, 0).
      t.SetLocalPosition({from.x, local.y, 0.0f});
      tweenObject = Tweens::MoveLocal(t, {to.x, local.y, 0.0f}, duration);
      break;
    case UIAnimationType::MoveLocalY:
      t.SetLocalPosition({local.x, from.y, 0.0f});
      tweenObject = Tweens::MoveLocal(t, {local.x, to.y, 0.0f}, duration);
      break;
    case UIAnimationType::MoveTotalWidth:
      // The end value is the measured width, so the layout must be current before it is read. The
      // configured to is not used: with from.x -50 and a width of 300, X runs from -50 to 300.
      RefreshLayout(*rect);
      t.SetLocalPosition({from.x, local.y, 0.0f});
      tweenObject = Tweens::MoveLocal(t, {rect->Width(), local.y, 0.0f}, duration);
      break;
    case UIAnimationType::MoveTotalHeight:
      RefreshLayout(*rect);
      t.SetLocalPosition({local.x, from.y, 0.0f});
      tweenObject = Tweens::MoveLocal(t, {local.x, rect->Height(), 0.0f}, duration);
      break;
    case UIAnimationType::Scale:
      t.SetLocalScale(from);
      tweenObject = Tweens::Scale(t, to, duration);
      break;
    case UIAnimationType::ScaleX:
      t.SetLocalScale({from.x, scale.y, scale.z});
      tweenObject = Tweens::Scale(t, {to.x, scale.y, scale.z}, duration);
      break;
    case UIAnimationType::ScaleY:
      t.SetLocalScale({scale.x, from.y, scale.z});
      tweenObject = Tweens::Scale(t, {scale.x, to.y, scale.z}, duration);
      break;
    case UIAnimationType::Fade: {
      CanvasGroup* group = canvasGroup.Get();
      if (!group) return false;
      // Fade keeps its alpha in the x component of from and to; y and z are ignored. Rotate does
      // the same with its degrees.
      group->SetAlpha(from.x);
      tweenObject = Tweens::Alpha(*group, to.x, duration);
      break;
    }
    case UIAnimationType::Rotate:
      SetLocalRotationZ(t, from.x);
      tweenObject = Tweens::RotateZ(t, to.x, duration);
      break;
  }
  if (!tweenObject) return false;
  tweenObject.SetDelay(delay).SetEase(easeType).ClearOnComplete();
  if (loop) {
    // A count of 3 is passed on as 3, while 0 or the default -1 becomes INT_MAX, which stands for
    // endless.
    tweenObject.SetLoopCount(loopCount <= 0 ? INT_MAX : loopCount).SetLoopType(loopType);
  }
  if (pingpong) {
    // Back and forth: as many passes as the loop asks for, or for ever without a loop.
    if (loop) {
      // Replaces the loop type set just above but keeps its count, so pingpong wins over the
      // configured loopType.
      tweenObject.SetLoopType(LoopType::PingPong);
    } else {
      tweenObject.SetLoopPingPong();
    }
  }
  return true;
}

// Works from startingFrom, which Show, Stop and a preceding entry's early chaining fill in
// beforehand. Single-axis types read the current value of the other axes and leave them as they
// are.
void UIAnimator::AnimationData::ResetState() {
  RectTransform* rect = rectTransform.Get();
  if (!rect) {
    if (animationType == UIAnimationType::Scale) Log::Error("Target for animation is null");
    return;
  }
  Transform& t = rect->GetTransform();
  switch (animationType) {
    // The anchored moves are reset in the units they move in.
    case UIAnimationType::MoveAnchor:
      rect->SetAnchoredPosition({startingFrom.x, startingFrom.y});
      break;
    case UIAnimationType::MoveAnchorX:
      rect->SetAnchoredPosition({startingFrom.x, rect->AnchoredPosition().y});
      break;
    case UIAnimationType::MoveAnchorY:
      rect->SetAnchoredPosition({rect->AnchoredPosition().x, startingFrom.y});
      break;
    case UIAnimationType::Scale:
      t.SetLocalScale(startingFrom);
      break;
    case UIAnimationType::ScaleX: {
      const Vector3 s = t.LocalScale();
      t.SetLocalScale({startingFrom.x, s.y, s.z});
      break;
    }
    case UIAnimationType::ScaleY: {
      const Vector3 s = t.LocalScale();
      t.SetLocalScale({s.x, startingFrom.y, s.z});
      break;
    }
    case UIAnimationType::Fade:
      if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(startingFrom.x);
      break;
    case UIAnimationType::Rotate:
      SetLocalRotationZ(t, startingFrom.x);
      break;
    // The local and total-size moves end up here and are not reset: their target stays where it
    // stands until HandleTween writes the start position. After Stop, such a target therefore
    // keeps its place.
    default:
      break;
  }
}

void UIAnimator::AnimationData::Stop() {
  tweenObject = {};
  // Copied here too, because an entry that has not been shown yet has not received its start value
  // and would be reset to something other than from.
  startingTo = to;
  startingFrom = from;
  ResetState();
}

void UIAnimator::CancelAllTweens() { Tweens::CancelAll(); }

}  // namespace ui
