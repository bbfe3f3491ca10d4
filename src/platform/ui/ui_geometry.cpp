/*
 * Builds affine maps from a move, a turn and a scale, and inverts them.
 */
#include "platform/ui/ui_geometry.h"

#include <cmath>

namespace platform {

Affine2 Affine2::Inverse() const {
  const float det = a * d - b * c;
  if (!(std::fabs(det) > 1e-12f)) return {};
  const float inv = 1.0f / det;
  Affine2 r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The inverted linear part applied to the negated translation.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2 Affine2::Compose(Vector2 translation, float degrees, Vector2 scale) {
  float cs = 1.0f, sn = 0.0f;
  // Skipping the trigonometry keeps b and c exactly 0, as IsAxisAligned requires.
  if (degrees != 0.0f) {
    const float radians = degrees * 0.01745329252f;
    cs = std::cos(radians);
    sn = std::sin(radians);
  }
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

}  // namespace platform
