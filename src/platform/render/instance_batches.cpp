/*
 * Turns queued draws into one instance array cut into a slice per batch. Add only queues; Build
 * groups, and can run again over the same queue, because it resets its own output and leaves the
 * queue to Clear.
 */
#include "platform/render/instance_batches.h"

namespace platform {

void InstanceBatches::Clear() {
  pending.clear();
  batches.clear();
  instances.clear();
}

bool InstanceBatches::Mirrors(const Matrix4x4& m) {
  const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                    m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                    m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  return det < 0.0f;
}

LitInstance InstanceBatches::MakeInstance(const Matrix4x4& model, Color color, float emission) {
  LitInstance instance{};
  for (int i = 0; i < 16; ++i) instance.model[i] = model.m[i];
  // The inverse transpose turns normals under non-uniform scale; a singular matrix (a
  // squashed object) keeps the model's own 3x3 rather than zero normals.
  const Matrix4x4 inverse = model.Inverse();
  const bool singular = inverse == Matrix4x4::Zero();
  // Swapping the indices of the inverse is the transpose. Each column fills three of its four
  // floats.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) instance.normal[c * 4 + r] = singular ? model(r, c) : inverse(c, r);
  // Uses the spare fourth float of the first column; those of the other two stay 0.
  instance.normal[3] = emission;
  instance.color[0] = color.r;
  instance.color[1] = color.g;
  instance.color[2] = color.b;
  instance.color[3] = color.a;
  return instance;
}

void InstanceBatches::Add(MeshKey mesh, const Matrix4x4& model, Color color, float emission) {
  pending.push_back({mesh, Mirrors(model), MakeInstance(model, color, emission)});
}

// Two passes: the first assigns each draw a batch and counts, the second copies instances into
// place.
void InstanceBatches::Build(bool keepOrder) {
  batches.clear();
  instances.clear();
  batchOf.clear();
  for (const Pending& p : pending) {
    size_t found = batches.size();
    if (keepOrder) {
      if (!batches.empty() && batches.back().mesh == p.mesh &&
          batches.back().mirrored == p.mirrored)
        found = batches.size() - 1;
    } else {
      // A frame has a few dozen distinct meshes at most: a linear search beats hashing.
      for (size_t b = 0; b < batches.size(); ++b)
        if (batches[b].mesh == p.mesh && batches[b].mirrored == p.mirrored) {
          found = b;
          break;
        }
    }
    if (found == batches.size()) batches.push_back({p.mesh, p.mirrored, 0, 0});
    ++batches[found].count;
    batchOf.push_back(found);
  }
  // Counts become starts: 3, 1 and 2 give 0, 3 and 4, with 6 instances in all. Each count then
  // restarts at 0 as the write position, so a batch keeps its draws in the order they were added.
  size_t first = 0;
  for (Batch& b : batches) {
    b.first = first;
    first += b.count;
    b.count = 0;
  }
  instances.resize(first);
  for (size_t i = 0; i < pending.size(); ++i) {
    Batch& b = batches[batchOf[i]];
    instances[b.first + b.count++] = pending[i].instance;
  }
}

}  // namespace platform
