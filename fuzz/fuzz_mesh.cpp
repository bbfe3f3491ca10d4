// Fuzzes the .mesh text format: any text parses to a mesh whose every vertex is finite,
// or fails with "line N: ...".
#include <cmath>

#include "fuzz_support.h"
#include "platform/render/mesh.h"

namespace {
bool Finite(const platform::Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto mesh = platform::Mesh::Parse(text, error);
  if (!mesh) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    return 0;
  }
  FUZZ_CHECK(mesh->Vertices().size() % 3 == 0);
  for (const auto& v : mesh->Vertices()) {
    FUZZ_CHECK(Finite(v.position));
    FUZZ_CHECK(Finite(v.normal));
    FUZZ_CHECK(std::isfinite(v.color.r) && std::isfinite(v.color.g) && std::isfinite(v.color.b));
  }
  (void)mesh->GetBounds();
  return 0;
}
