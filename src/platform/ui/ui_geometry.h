#pragma once
// Plain 2D geometry of the interface: rectangles and the affine map from an element's
// own space to its canvas. Interface space is in reference units (the 1080 x 1920
// portrait reference, scaled to the screen), y up, like screen positions.
#include <algorithm>

#include "platform/math/vector2.h"

namespace platform {

struct RectF {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner

  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  // The overlap; an empty rectangle (width or height 0) when none.
  RectF Intersect(const RectF& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  bool operator==(const RectF&) const = default;
};

// p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The inverse map; the identity when this one is singular (a scale of 0).
  Affine2 Inverse() const;
  // No rotation or skew: axis-aligned rectangles stay axis-aligned.
  bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }
  static Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Translate, then rotate by `degrees` counter-clockwise, then scale.
  static Affine2 Compose(Vector2 translation, float degrees, Vector2 scale);
  bool operator==(const Affine2&) const = default;
};

// Nine alignments inside a rectangle, for text and layout groups.
enum class UiAlignment {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// 0 left, 0.5 centre, 1 right.
inline float AlignmentX(UiAlignment a) { return (static_cast<int>(a) % 3) * 0.5f; }
// 0 bottom, 0.5 middle, 1 top.
inline float AlignmentY(UiAlignment a) { return 1.0f - (static_cast<int>(a) / 3) * 0.5f; }

}  // namespace platform

#include "platform/engine/enum_names.h"
SK_ENUM_NAMES(platform::UiAlignment, SK_ENUM_VALUE(platform::UiAlignment, UpperLeft),
              SK_ENUM_VALUE(platform::UiAlignment, UpperCenter),
              SK_ENUM_VALUE(platform::UiAlignment, UpperRight),
              SK_ENUM_VALUE(platform::UiAlignment, MiddleLeft),
              SK_ENUM_VALUE(platform::UiAlignment, MiddleCenter),
              SK_ENUM_VALUE(platform::UiAlignment, MiddleRight),
              SK_ENUM_VALUE(platform::UiAlignment, LowerLeft),
              SK_ENUM_VALUE(platform::UiAlignment, LowerCenter),
              SK_ENUM_VALUE(platform::UiAlignment, LowerRight));
