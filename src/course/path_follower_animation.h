#pragma once
// The racer animations that course items and change points ask a racer to play. The
// racer's animation handler plays them; items name them in content by value name.
#include "core/enum_serialised_as_string.h"
#include "platform/engine/enum_names.h"

namespace course {

enum class PathFollowerAnimation {
  DefaultState = 0,
  Spawn = 1,
  ShowSuperHeroPose = 2,
  Crawling = 3,
  Climbing = 4,
  JumpingAndGrabbing = 5,
  JumpingNormal = 6,
  Flying = 7,
  Balancing = 8,
  OnMonkeyBars = 9,
  DuckingState = 10,
};

}  // namespace course

#define SK_PF_ANIM(V) SK_ENUM_VALUE(course::PathFollowerAnimation, V)
SK_ENUM_NAMES(course::PathFollowerAnimation, SK_PF_ANIM(DefaultState), SK_PF_ANIM(Spawn),
              SK_PF_ANIM(ShowSuperHeroPose), SK_PF_ANIM(Crawling), SK_PF_ANIM(Climbing),
              SK_PF_ANIM(JumpingAndGrabbing), SK_PF_ANIM(JumpingNormal), SK_PF_ANIM(Flying),
              SK_PF_ANIM(Balancing), SK_PF_ANIM(OnMonkeyBars), SK_PF_ANIM(DuckingState));
#undef SK_PF_ANIM

namespace course {
// An animation chosen in content, stored by its value name.
using PathFollowerAnimationTypeProperty = core::EnumSerialisedAsString<PathFollowerAnimation>;
}  // namespace course
