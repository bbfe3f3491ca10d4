/*
 * Keeps a copy of the last mesh given and, on each Populate, feeds its triangles to the draw
 * context, all at the white texel so that only colour shows. SetMesh does not call Validate, so
 * Populate repeats the index checks itself and skips what it cannot draw.
 */
#include "platform/ui/ui_mesh_renderer.h"

#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/ui/ui_draw_context.h"

namespace platform {

SK_REGISTER_COMPONENT(UiMeshRenderer);

// Reports only the first problem found, in the order count, colours, coordinates, indices.
std::string UiMesh::Validate() const {
  if (triangles.size() % 3 != 0)
    return "triangles has " + std::to_string(triangles.size()) +
           " indices, not a whole number of triangles";
  if (!colors.empty() && colors.size() != vertices.size())
    return "colors has " + std::to_string(colors.size()) + " entries for " +
           std::to_string(vertices.size()) + " vertices";
  for (const Vector2& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return "a vertex is not a finite number";
  for (int index : triangles)
    if (index < 0 || static_cast<size_t>(index) >= vertices.size())
      return "triangle index " + std::to_string(index) + " names no vertex (there are " +
             std::to_string(vertices.size()) + ")";
  return "";
}

void UiMeshRenderer::SetMesh(const UiMesh& value, Color materialColor) {
  mesh = value;
  material = materialColor;
  hasMesh = true;
}

void UiMeshRenderer::Clear() {
  mesh = {};
  hasMesh = false;
}

void UiMeshRenderer::Populate(UiDrawContext& context) {
  if (!hasMesh) return;
  const Vector2 white = context.WhiteUv();
  const Color tint = color * material;
  const size_t count = mesh.vertices.size();
  // A colour list of the wrong length is ignored as a whole, leaving only the tint, so the corner
  // lookups below stay in range.
  const bool coloured = mesh.colors.size() == count;
  // Leftover indices are dropped: with 7, i takes 0 and 3 and the last index is not read.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a < 0 || b < 0 || c < 0) continue;
    if (static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count ||
        static_cast<size_t>(c) >= count)
      continue;
    // The page draws one colour a triangle: its corners' average.
    Color corner = Color::White();
    if (coloured) corner = (mesh.colors[a] + mesh.colors[b] + mesh.colors[c]) * (1.0f / 3.0f);
    context.Triangle(mesh.vertices[a], mesh.vertices[b], mesh.vertices[c], white, white, white,
                     tint * corner);
  }
}

}  // namespace platform
