#pragma once
// TextMesh: a line of text placed in the world (a death callout over a racer, a sign on
// the course). It faces the camera when drawn; its height in world units is
// `characterSize`. Headless it only keeps its state.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"

namespace platform {

class TextMesh : public Component {
 public:
  static void DescribeFields(FieldTable<TextMesh>& t) {
    t.Add("text", &TextMesh::text)
        .Add("color", &TextMesh::color)
        .Add("outlineColor", &TextMesh::outlineColor)
        .Add("characterSize", &TextMesh::characterSize);
  }

  std::string text;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
  float characterSize = 0.5f;
};

}  // namespace platform
