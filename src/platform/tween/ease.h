#pragma once
// Ease curves for tweens: each maps the linear fraction t (0..1) of a tween's time to the
// fraction of the way from its start value to its end value. Every curve starts at 0 and
// ends at 1, except the three "there and back" curves (EaseShake, Punch, and the
// overshooting EaseSpring settles at 1), whose ends are noted below. Back and elastic
// curves overshoot on the way.
#include "platform/engine/enum_names.h"

namespace platform {

enum class EaseType {
  NotUsed = 0,  // no ease chosen: eased linearly
  Linear,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseInQuart,
  EaseOutQuart,
  EaseInOutQuart,
  EaseInQuint,
  EaseOutQuint,
  EaseInOutQuint,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInExpo,
  EaseOutExpo,
  EaseInOutExpo,
  EaseInCirc,
  EaseOutCirc,
  EaseInOutCirc,
  EaseInBounce,
  EaseOutBounce,
  EaseInOutBounce,
  EaseInBack,
  EaseOutBack,
  EaseInOutBack,
  EaseInElastic,
  EaseOutElastic,
  EaseInOutElastic,
  EaseSpring,  // overshoots and settles: ends at 1
  EaseShake,   // swings about the start, growing towards the end value and back: ends at 0
  Punch,       // jumps towards the end value and wobbles back: ends at 0
};

// The eased fraction at t; t outside 0..1 is clamped first.
float Ease(EaseType type, float t);
// Whether the curve ends back at the start (shake, punch) rather than at the end value.
bool EaseReturnsToStart(EaseType type);

}  // namespace platform

SK_ENUM_NAMES(
    platform::EaseType, SK_ENUM_VALUE(platform::EaseType, NotUsed),
    SK_ENUM_VALUE(platform::EaseType, Linear), SK_ENUM_VALUE(platform::EaseType, EaseInQuad),
    SK_ENUM_VALUE(platform::EaseType, EaseOutQuad),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutQuad),
    SK_ENUM_VALUE(platform::EaseType, EaseInCubic), SK_ENUM_VALUE(platform::EaseType, EaseOutCubic),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutCubic),
    SK_ENUM_VALUE(platform::EaseType, EaseInQuart), SK_ENUM_VALUE(platform::EaseType, EaseOutQuart),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutQuart),
    SK_ENUM_VALUE(platform::EaseType, EaseInQuint), SK_ENUM_VALUE(platform::EaseType, EaseOutQuint),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutQuint),
    SK_ENUM_VALUE(platform::EaseType, EaseInSine), SK_ENUM_VALUE(platform::EaseType, EaseOutSine),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutSine), SK_ENUM_VALUE(platform::EaseType, EaseInExpo),
    SK_ENUM_VALUE(platform::EaseType, EaseOutExpo),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutExpo), SK_ENUM_VALUE(platform::EaseType, EaseInCirc),
    SK_ENUM_VALUE(platform::EaseType, EaseOutCirc),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutCirc),
    SK_ENUM_VALUE(platform::EaseType, EaseInBounce),
    SK_ENUM_VALUE(platform::EaseType, EaseOutBounce),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutBounce),
    SK_ENUM_VALUE(platform::EaseType, EaseInBack), SK_ENUM_VALUE(platform::EaseType, EaseOutBack),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutBack),
    SK_ENUM_VALUE(platform::EaseType, EaseInElastic),
    SK_ENUM_VALUE(platform::EaseType, EaseOutElastic),
    SK_ENUM_VALUE(platform::EaseType, EaseInOutElastic),
    SK_ENUM_VALUE(platform::EaseType, EaseSpring), SK_ENUM_VALUE(platform::EaseType, EaseShake),
    SK_ENUM_VALUE(platform::EaseType, Punch));
