#pragma once
// The items of the currency header along the top of the screen, as bits: bit i is the
// header's item i. Screens name the items they show; pop-ups hide them and put them back.
#include "platform/engine/enum_names.h"

namespace ui {

enum class HeaderFlags {
  None = 0,
  Soft = 1,
  Hard = 2,
  Settings = 4,
  Pause = 8,
  Energy = 16,
  Both = 18,      // Hard + Energy
  Gameplay = 26,  // Hard + Pause + Energy
};

constexpr int HeaderBits(HeaderFlags flags) { return static_cast<int>(flags); }

}  // namespace ui

#define SK_HEADER(V) SK_ENUM_VALUE(ui::HeaderFlags, V)
SK_ENUM_NAMES(ui::HeaderFlags, SK_HEADER(None), SK_HEADER(Soft), SK_HEADER(Hard),
              SK_HEADER(Settings), SK_HEADER(Pause), SK_HEADER(Energy), SK_HEADER(Both),
              SK_HEADER(Gameplay));
#undef SK_HEADER
