#pragma once
#include "platform/engine/enum_names.h"

namespace ui {

// What one entry of an interface animator animates.
enum class UIAnimationType {
  None = 0,              // nothing (no tween)
  MoveAnchor = 1,        // anchored position (x, y)
  MoveAnchorX = 2,       // anchored position x
  MoveAnchorY = 3,       // anchored position y
  MoveLocal = 4,         // local position (x, y, z)
  MoveLocalX = 5,        // local position x
  MoveLocalY = 6,        // local position y
  Scale = 7,             // local scale (x, y, z)
  ScaleX = 8,            // local scale x
  ScaleY = 9,            // local scale y
  Fade = 10,             // canvas group alpha
  Rotate = 11,           // rotation about Z, degrees
  MoveTotalWidth = 12,   // local x, to the rectangle's own width
  MoveTotalHeight = 13,  // local y, to the rectangle's own height
};

}  // namespace ui

#define SK_ANIM(V) SK_ENUM_VALUE(ui::UIAnimationType, V)
SK_ENUM_NAMES(ui::UIAnimationType, SK_ANIM(None), SK_ANIM(MoveAnchor), SK_ANIM(MoveAnchorX),
              SK_ANIM(MoveAnchorY), SK_ANIM(MoveLocal), SK_ANIM(MoveLocalX), SK_ANIM(MoveLocalY),
              SK_ANIM(Scale), SK_ANIM(ScaleX), SK_ANIM(ScaleY), SK_ANIM(Fade), SK_ANIM(Rotate),
              SK_ANIM(MoveTotalWidth), SK_ANIM(MoveTotalHeight));
#undef SK_ANIM
