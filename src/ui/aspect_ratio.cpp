/*
 * Sorts width / height into bands and caches the result in two statics; Undefined doubles as the
 * mark for "nothing cached", so both getters compute again while it stands.
 */
#include "ui/aspect_ratio.h"

#include <cmath>

#include "platform/input/input.h"

namespace ui {

AspectRatios AspectRatio::ratio = AspectRatios::Undefined;
float AspectRatio::fraction = 0.0f;

AspectRatios AspectRatio::Classify(float f) {
  if (!std::isfinite(f) || f <= 0.0f) return Ratios::Undefined;
  // A 1920 x 1080 screen gives about 1.778, past 1.7 and below 1.8777778, so Landscape_16_9. A
  // square screen gives exactly 1 and falls through to Portrait_4_3.
  if (f > 1.0f) {
    if (f < 1.4333334f) return Ratios::Landscape_4_3;
    if (f < 1.7f) return Ratios::Landscape_16_10;
    if (f < 1.8777778f) return Ratios::Landscape_16_9;
    if (f < 2.1555555f) return Ratios::Landscape_185_9;
    if (f < 2.2653332f) return Ratios::Landscape_195_9;
    return Ratios::Undefined;
  }
  if (f > 0.74f) return Ratios::Portrait_4_3;
  if (f > 0.615f) return Ratios::Portrait_16_10;
  if (f > 0.5525f) return Ratios::Portrait_16_9;
  if (f > 0.4764865f) return Ratios::Portrait_185_9;
  if (f > 0.45182267f) return Ratios::Portrait_195_9;
  return Ratios::Undefined;
}

void AspectRatio::Compute() {
  const int height = platform::Input::ScreenHeight();
  // A height of zero gives 0, which Classify turns into Undefined.
  fraction = height > 0
                 ? static_cast<float>(platform::Input::ScreenWidth()) / static_cast<float>(height)
                 : 0.0f;
  ratio = Classify(fraction);
}

AspectRatios AspectRatio::Ratio() {
  if (ratio == Ratios::Undefined) Compute();
  return ratio;
}

float AspectRatio::Fraction() {
  if (ratio == Ratios::Undefined) Compute();
  return fraction;
}

void AspectRatio::Reset() {
  ratio = Ratios::Undefined;
  fraction = 0.0f;
}

}  // namespace ui
