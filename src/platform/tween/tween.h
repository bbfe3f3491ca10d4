#pragma once
// The tween library: values that move from a start to an end over a duration, eased,
// after an optional delay, looped or played back and forth, with callbacks.
//
//   Tweens::MoveAnchored(rect, {0, 120}, 0.3f).SetEase(EaseType::EaseOutBack).SetDelay(0.1f)
//       .SetOnComplete([] { ... });
//   Tweens::Alpha(group, 0.0f, 0.25f).SetUseUnscaledTime(true);   // runs while paused
//
// Every tween has a target object (the object whose transform, rectangle or canvas group
// it moves, or the owner named for a value tween); a tween whose target is destroyed ends
// quietly, without its completion callback. Tweens advance once a frame in the engine's
// tweens phase (after LateUpdate, before drawing), by the scaled frame time, or the
// unscaled one when asked (a paused game still animates its pause screen).
//
// Time. A tween waits out its delay, then runs passes of `duration` seconds. Loops: the
// loop count is the number of passes (1 by default; 0 or less: endless). A Restart loop
// jumps back to the start for each pass; a PingPong loop plays every other pass backwards.
// A tween with duration 0 reaches its end on its first step. The start value of a move,
// scale, rotation or fade is the target's value when the tween's delay is over.
//
// Callbacks: SetOnStart when the delay is over (before the first value is written),
// SetOnUpdate with each value of a value tween, SetOnComplete once after the last pass has
// written the end value, SetOnFraction once when the tween first reaches a fraction of its
// time (the early-start hook: start the next tween before this one ends). A callback may
// start and cancel tweens, this one included.
//
// Handles: a TweenHandle names one tween; it reads as not running once the tween has
// completed or been cancelled, and its setters then do nothing. Storage is pooled: steady
// frames allocate nothing.
#include <cstdint>
#include <functional>

#include "platform/engine/enum_names.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/tween/ease.h"

namespace platform {

class Object;
class Transform;
class RectTransform;
class CanvasGroup;

enum class LoopType { Restart = 0, PingPong };

class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsRunning() const;
  std::uint64_t Id() const { return id; }
  explicit operator bool() const { return IsRunning(); }

  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(EaseType ease);
  // Passes to play; 0 or less plays for ever.
  TweenHandle& SetLoopCount(int passes);
  TweenHandle& SetLoopType(LoopType type);
  // Back and forth for `passes` passes (0 or less: for ever).
  TweenHandle& SetLoopPingPong(int passes = -1);
  TweenHandle& SetUseUnscaledTime(bool unscaled);
  TweenHandle& SetOnStart(std::function<void()> callback);
  TweenHandle& SetOnComplete(std::function<void()> callback);
  // Clears the completion callback.
  TweenHandle& ClearOnComplete();
  // Fires once when the tween reaches `fraction` (0..1) of its first pass
  // (`ofFirstPass` true) or of all its passes together (false; for an endless tween the
  // first pass).
  TweenHandle& SetOnFraction(float fraction, bool ofFirstPass, std::function<void()> callback);
  TweenHandle& SetOnUpdate(std::function<void(float)> callback);

  float Duration() const;
  float Delay() const;
  int LoopCount() const;
  EaseType Ease() const;
  Object* Target() const;

 private:
  friend class Tweens;
  TweenHandle(std::uint64_t newId, std::uint32_t newSlot) : id(newId), slot(newSlot) {}
  std::uint64_t id = 0;
  std::uint32_t slot = 0;
};

class Tweens {
 public:
  // The anchored position of an interface rectangle.
  static TweenHandle MoveAnchored(RectTransform& target, Vector2 to, float duration);
  // The local position of a transform.
  static TweenHandle MoveLocal(Transform& target, Vector3 to, float duration);
  static TweenHandle Scale(Transform& target, Vector3 to, float duration);
  // The local rotation about Z, in degrees (X and Y stay as they were).
  static TweenHandle RotateZ(Transform& target, float toDegrees, float duration);
  // A canvas group's alpha.
  static TweenHandle Alpha(CanvasGroup& target, float to, float duration);
  // A number from `from` to `to`, given to `onUpdate` every step; `owner` is its target.
  static TweenHandle Value(Object& owner, float from, float to, float duration,
                           std::function<void(float)> onUpdate);

  // Cancels every tween of this target (no completion callbacks). Returns how many.
  static int Cancel(const Object& target);
  static void Cancel(TweenHandle handle);
  // Cancels every running tween.
  static void CancelAll();
  static bool IsTweening(const Object& target);
  static int RunningCount();

  // Advances every tween by the frame's time; the engine's tweens phase calls it.
  static void Update(float scaledDelta, float unscaledDelta);
};

}  // namespace platform

SK_ENUM_NAMES(platform::LoopType, SK_ENUM_VALUE(platform::LoopType, Restart),
              SK_ENUM_VALUE(platform::LoopType, PingPong));
