#pragma once
// AspectRatio: the screen's shape as one of the common phone and tablet ratios, for
// layouts that differ between them. Worked out on first use from the screen size, and again
// while it comes out unset (a size not known yet, or a shape outside the list).
#include "platform/engine/enum_names.h"

namespace ui {
enum class AspectRatios {
  Undefined = 0,
  Landscape_4_3 = 1,
  Landscape_16_10 = 2,
  Landscape_16_9 = 3,
  Landscape_185_9 = 4,
  Landscape_195_9 = 5,
  Portrait_4_3 = 6,
  Portrait_16_10 = 7,
  Portrait_16_9 = 8,
  Portrait_185_9 = 9,
  Portrait_195_9 = 10
};
}  // namespace ui
#define SK_ASPECT(V) SK_ENUM_VALUE(ui::AspectRatios, V)
SK_ENUM_NAMES(ui::AspectRatios, SK_ASPECT(Undefined), SK_ASPECT(Landscape_4_3),
              SK_ASPECT(Landscape_16_10), SK_ASPECT(Landscape_16_9), SK_ASPECT(Landscape_185_9),
              SK_ASPECT(Landscape_195_9), SK_ASPECT(Portrait_4_3), SK_ASPECT(Portrait_16_10),
              SK_ASPECT(Portrait_16_9), SK_ASPECT(Portrait_185_9), SK_ASPECT(Portrait_195_9));
#undef SK_ASPECT

namespace ui {

class AspectRatio {
 public:
  using Ratios = AspectRatios;
  // The screen's ratio (platform::Input's screen size).
  static Ratios Ratio();
  // Width / height of the screen.
  static float Fraction();
  // The ratio of a width / height fraction.
  static Ratios Classify(float fraction);
  // Forgets the ratio worked out (the screen changed).
  static void Reset();

 private:
  static void Compute();
  static Ratios ratio;
  static float fraction;
};

}  // namespace ui
