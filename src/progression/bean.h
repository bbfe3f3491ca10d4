#pragma once
// The playable characters. Each bean is one bit; sets of beans are stored combined.
#include "platform/engine/enum_names.h"

namespace progression {

enum class Bean {
  None = -1,
  Botch = 1,
  Clod = 2,
  Dunce = 4,
  Mishap = 8,
  Numpty = 16,
  Stumble = 32,
};

}  // namespace progression

#define SK_BEAN(V) SK_ENUM_VALUE(progression::Bean, V)
SK_ENUM_NAMES(progression::Bean, SK_BEAN(None), SK_BEAN(Botch), SK_BEAN(Clod), SK_BEAN(Dunce),
              SK_BEAN(Mishap), SK_BEAN(Numpty), SK_BEAN(Stumble));
#undef SK_BEAN
