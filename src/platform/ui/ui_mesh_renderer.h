#pragma once
// UiMesh and UiMeshRenderer: a shape of triangles drawn by the interface, for pictures a
// sprite cannot give (a wedge, a star, a chart). The mesh's vertices are in the element's
// own space (its RectTransform's, y up), each with an optional colour; `triangles` are
// vertex indices, three per triangle. The renderer draws the mesh it was last given,
// tinted by the material colour and its own colour; a cleared renderer draws nothing.
// Triangles naming a vertex that does not exist are skipped (and reported by Validate).
#include <string>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/ui/graphic.h"

namespace platform {

struct UiMesh {
  static void DescribeFields(FieldTable<UiMesh>& t) {
    t.Add("vertices", &UiMesh::vertices);
    t.Add("colors", &UiMesh::colors);
    t.Add("triangles", &UiMesh::triangles);
  }
  std::vector<Vector2> vertices;
  std::vector<Color> colors;  // one per vertex, or none (white)
  std::vector<int> triangles;

  // Empty when the mesh can be drawn as given; else what is wrong with it.
  std::string Validate() const;
};

class UiMeshRenderer : public Graphic {
 public:
  static void DescribeFields(FieldTable<UiMeshRenderer>& t) { Graphic::DescribeFields(t); }

  void SetMesh(const UiMesh& value, Color materialColor);
  void Clear();
  bool HasMesh() const { return hasMesh; }
  const UiMesh& Mesh() const { return mesh; }
  Color MaterialColor() const { return material; }

  void Populate(UiDrawContext& context) override;

 private:
  UiMesh mesh;
  Color material = Color::White();
  bool hasMesh = false;
};

}  // namespace platform
