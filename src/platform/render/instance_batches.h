#pragma once
// InstanceBatches: a frame's lit draws gathered into instanced batches, one draw call per
// run of the same mesh. Each draw becomes one LitInstance (the per-instance vertex data:
// model matrix, normal matrix, colour, emission); the instances are kept batch by batch
// so the renderer uploads them in one go and draws each batch from its slice.
//
// A mirroring transform turns a mesh's clockwise faces anticlockwise, so mirrored draws
// batch apart from the others (the renderer flips its front face for them).
//
// Steady-state frames allocate nothing: the lists keep their capacity between frames.
#include <cstddef>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"

namespace platform {

// The per-instance vertex data of the lit shader (shaders.h), 32 floats.
struct LitInstance {
  float model[16];   // column-major
  float normal[12];  // the normal matrix's three columns as vec4s; normal[3] is the emission
  float color[4];
};

class InstanceBatches {
 public:
  using MeshKey = const void*;  // whatever the renderer names a mesh by
  struct Batch {
    MeshKey mesh = nullptr;
    bool mirrored = false;
    size_t first = 0;  // into Instances()
    size_t count = 0;
  };

  void Clear();
  // One draw of `mesh` at `model` in `color`, glowing by `emission` (0..1).
  void Add(MeshKey mesh, const Matrix4x4& model, Color color, float emission);
  size_t Size() const { return pending.size(); }
  // Groups the draws added since Clear. With `keepOrder` only neighbouring draws of the
  // same mesh merge, so the draw order stays (see-through surfaces, back to front);
  // without it every draw of a mesh (and winding) joins one batch, batches in the order
  // their meshes first came.
  void Build(bool keepOrder);
  const std::vector<Batch>& Batches() const { return batches; }
  const std::vector<LitInstance>& Instances() const { return instances; }

  // The instance data of one draw.
  static LitInstance MakeInstance(const Matrix4x4& model, Color color, float emission);
  // Whether `model` mirrors (its 3x3 part has a negative determinant).
  static bool Mirrors(const Matrix4x4& model);

 private:
  struct Pending {
    MeshKey mesh;
    bool mirrored;
    LitInstance instance;
  };
  std::vector<Pending> pending;
  std::vector<Batch> batches;
  std::vector<LitInstance> instances;
  std::vector<size_t> batchOf;  // per pending draw, its batch
};

}  // namespace platform
