/*
 * Sorts a large mesh's triangles by ground cell in x and z, so that each occupied cell becomes one
 * contiguous vertex range with its own bounding sphere. One pass over the vertices sizes the grid,
 * a second gives each triangle a cell, and a stable sort sets the order in which the vertices are
 * copied. The ranges index the reordered vector, so they hold only while the caller keeps that
 * order.
 */
#include "platform/render/mesh_chunks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

std::vector<MeshChunk> SplitIntoChunks(std::vector<MeshVertex>& vertices, int cellsAcross,
                                       float minCell) {
  const size_t triangles = vertices.size() / 3;
  // Leaving here also guarantees that vertices[0] below exists.
  if (triangles < kChunkedMeshTriangles) return {};
  Vector3 lo = vertices[0].position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  const float longest = std::max(hi.x - lo.x, hi.z - lo.z);
  const float cell = std::max(longest / static_cast<float>(std::max(cellsAcross, 1)), minCell);
  if (!std::isfinite(cell) || !(cell > 0.0f)) return {};
  // The extra column takes points on the far edge: 100 wide with 12.5 cells gives 8 + 1 = 9
  // columns, and x = hi.x lands in column 8.
  const int columns = static_cast<int>((hi.x - lo.x) / cell) + 1;
  const int rows = static_cast<int>((hi.z - lo.z) / cell) + 1;

  // Each triangle's cell, row by row, then the triangles sorted by it (keeping their order
  // within a cell, so the look of coplanar faces does not change).
  std::vector<int> cellOf(triangles);
  for (size_t t = 0; t < triangles; ++t) {
    const Vector3 c =
        (vertices[t * 3].position + vertices[t * 3 + 1].position + vertices[t * 3 + 2].position) *
        (1.0f / 3.0f);
    // A triangle with a broken corner goes to the first cell rather than anywhere.
    const float across = (c.x - lo.x) / cell, along = (c.z - lo.z) / cell;
    // The finite test comes before the cast because converting NaN or infinity to int is
    // undefined.
    const int column =
        std::isfinite(across) ? std::clamp(static_cast<int>(across), 0, columns - 1) : 0;
    const int row = std::isfinite(along) ? std::clamp(static_cast<int>(along), 0, rows - 1) : 0;
    cellOf[t] = row * columns + column;
  }
  std::vector<size_t> order(triangles);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return cellOf[a] < cellOf[b]; });
  std::vector<MeshVertex> sorted;
  sorted.reserve(vertices.size());
  std::vector<MeshChunk> chunks;
  for (size_t i = 0; i < triangles; ++i) {
    const size_t t = order[i];
    // Sorted triangles of one cell are adjacent, so a change of cell starts a piece and empty
    // cells produce none.
    if (i == 0 || cellOf[t] != cellOf[order[i - 1]]) chunks.push_back({sorted.size(), 0, {}});
    for (int k = 0; k < 3; ++k) sorted.push_back(vertices[t * 3 + k]);
    chunks.back().vertexCount += 3;
  }
  // Swapped before the bounds are taken, since firstVertex counts in the sorted order.
  vertices.swap(sorted);
  for (MeshChunk& chunk : chunks) {
    Bounds b{vertices[chunk.firstVertex].position, vertices[chunk.firstVertex].position};
    for (size_t i = chunk.firstVertex; i < chunk.firstVertex + chunk.vertexCount; ++i) {
      const Vector3 p = vertices[i].position;
      b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
      b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    chunk.bounds = BoundingSphere::Around(b);
  }
  return chunks;
}

}  // namespace platform
