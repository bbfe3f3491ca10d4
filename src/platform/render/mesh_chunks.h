#pragma once
// Pieces of a large mesh (a course with its scenery is one mesh of tens of thousands of
// triangles): its triangles grouped by where they lie on the ground, so drawing can skip
// the pieces out of view instead of sending the whole mesh every frame.
#include <cstddef>
#include <vector>

#include "platform/render/frustum.h"
#include "platform/render/mesh.h"

namespace platform {

struct MeshChunk {
  size_t firstVertex = 0;
  size_t vertexCount = 0;  // whole triangles
  BoundingSphere bounds;   // around every vertex of the piece
};

// Below this many triangles a mesh stays one piece: splitting it would save little.
inline constexpr size_t kChunkedMeshTriangles = 2048;

// Reorders the triangles of `vertices` (three vertices each) so that each piece's are
// together, and returns the pieces in order. The ground plane is cut into a grid of
// about `cellsAcross` cells along the longer side (cells at least `minCell` wide); each
// triangle goes to the cell of its centre. A mesh with fewer than kChunkedMeshTriangles
// triangles gives no pieces and is left as it is.
std::vector<MeshChunk> SplitIntoChunks(std::vector<MeshVertex>& vertices, int cellsAcross = 8,
                                       float minCell = 8.0f);

}  // namespace platform
