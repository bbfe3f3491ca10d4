/*
 * Keeps the state a renderer reads for meshes and blob shadows: material properties looked up by
 * name, shared primitive meshes, and lists of the enabled components. OnEnable and OnDisable
 * maintain those lists through function-local statics, and All() hands them out by reference. Mesh
 * files are only checked here, with the result of each parse cached per path so that many
 * components naming one file don't parse it again.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "platform/render/mesh.h"

namespace platform {

SK_REGISTER_COMPONENT(MeshRenderer);
SK_REGISTER_COMPONENT(BlobShadow);

namespace {
template <class P, class V>
V GetProperty(const std::vector<P>& list, std::string_view name, V fallback) {
  // A linear search that stops at the first match, so if a list holds a name twice the later entry
  // is never read or set.
  for (const P& p : list)
    if (p.name == name) return p.value;
  return fallback;
}
template <class P, class V>
void SetProperty(std::vector<P>& list, std::string_view name, V value) {
  for (P& p : list)
    if (p.name == name) {
      p.value = value;
      return;
    }
  list.push_back({std::string(name), value});
}

// A static inside a function is built on first use, so the list exists whenever a component first
// asks for it.
std::vector<MeshRenderer*>& Renderers() {
  static std::vector<MeshRenderer*> all;
  return all;
}
std::vector<BlobShadow*>& Shadows() {
  static std::vector<BlobShadow*> all;
  return all;
}
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  // Does nothing when the item isn't listed, which lets OnDisable run again from OnDestroy.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// What reading a mesh file said, remembered per path with the file's
// size and time: every copy of a template checks the same files again, and parsing them
// each time is what building a scene spent most on.
struct MeshVerdict {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  bool loaded = false;
  bool ok = false;
  std::string error;
};
const MeshVerdict& CheckMeshFile(const std::filesystem::path& file) {
  static std::unordered_map<std::string, MeshVerdict> verdicts;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  const auto written = std::filesystem::last_write_time(file, ec);
  // A path seen for the first time gets a default entry with loaded false, so it falls through to
  // the parse. References to unordered_map elements survive rehashing, so the returned verdict
  // stays valid, though a later check of the same path may overwrite it.
  MeshVerdict& verdict = verdicts[file.string()];
  if (verdict.loaded && !ec && verdict.size == size && verdict.written == written) return verdict;
  // Starting from a blank verdict keeps an old error from outliving a file that now parses.
  verdict = MeshVerdict{};
  verdict.ok = Mesh::Load(file.string(), verdict.error).has_value();
  // A file whose size or time cannot be read is read again next time.
  verdict.loaded = !ec;
  verdict.size = size;
  verdict.written = written;
  return verdict;
}
}  // namespace

float Material::GetFloat(std::string_view name, float fallback) const {
  return GetProperty(floats, name, fallback);
}
void Material::SetFloat(std::string_view name, float value) { SetProperty(floats, name, value); }
Color Material::GetColor(std::string_view name, Color fallback) const {
  return GetProperty(colors, name, fallback);
}
void Material::SetColor(std::string_view name, Color value) { SetProperty(colors, name, value); }
Vector2 Material::GetTextureOffset(std::string_view name, Vector2 fallback) const {
  return GetProperty(textureOffsets, name, fallback);
}
void Material::SetTextureOffset(std::string_view name, Vector2 value) {
  SetProperty(textureOffsets, name, value);
}

void MeshRenderer::DescribeFields(FieldTable<MeshRenderer>& t) {
  t.Add("primitive", &MeshRenderer::primitive)
      .Add("meshFile", &MeshRenderer::meshFile)
      .Add("material", &MeshRenderer::material);
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  customMesh = std::move(mesh);
  // Counts every call, even one with the same pointer or null, so a holder of the previous number
  // sees that a change was made.
  ++meshVersion;
}

const Mesh& MeshRenderer::PrimitiveMesh(Primitive primitive) {
  // All the meshes are built together on the first call, whichever primitive is asked for. Callers
  // get references to these statics, so they can compare or keep the addresses.
  static const Mesh empty;
  static const Mesh box = Mesh::Box();
  static const Mesh sphere = Mesh::Sphere(0.5f, 14, 9);
  static const Mesh capsule = Mesh::Capsule(0.5f, 2.0f, 14, 4);
  static const Mesh cylinder = Mesh::Cylinder(0.5f, 1.0f, 14);
  static const Mesh plane = Mesh::Plane();
  static const Mesh disc = Mesh::Disc(0.5f, 20);
  switch (primitive) {
    case Primitive::Box:
      return box;
    case Primitive::Sphere:
      return sphere;
    case Primitive::Capsule:
      return capsule;
    case Primitive::Cylinder:
      return cylinder;
    case Primitive::Plane:
      return plane;
    case Primitive::Disc:
      return disc;
    case Primitive::None:
      break;
  }
  return empty;
}

void MeshRenderer::CheckConfiguration(std::vector<std::string>& problems) const {
  // A meshFile left over beside another primitive is not checked.
  if (primitive == Primitive::None && !meshFile.empty()) {
    std::error_code ec;
    const auto file = Content::Root() / "meshes" / meshFile;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
      problems.push_back("meshFile \"" + meshFile + "\" is not a file in content/meshes/");
      return;
    }
    // The renderer loads it when first drawn: a file it cannot read would draw nothing.
    const MeshVerdict& verdict = CheckMeshFile(file);
    if (!verdict.ok) {
      std::string error = verdict.error;
      const std::string prefix = file.string() + ": ";
      // A match at position 0 means the message starts with the full path, which is swapped for
      // the display path; other messages pass unchanged.
      if (error.rfind(prefix, 0) == 0)
        error = Content::DisplayPath(file) + ": " + error.substr(prefix.size());
      problems.push_back("meshFile \"" + meshFile + "\": " + error);
    }
  }
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }
void MeshRenderer::OnEnable() {
  // Removing first keeps the component listed once even if it is enabled twice in a row.
  Remove(Renderers(), this);
  Renderers().push_back(this);
}
void MeshRenderer::OnDisable() { Remove(Renderers(), this); }

BlobShadow::Placement BlobShadow::Place() const {
  const Vector3 origin = GetTransform().Position();
  Placement p{origin + Vector3{0.0f, height, 0.0f}, opacity};
  const Transform* part = follow.Get();
  if (!part) return p;
  const Vector3 at = part->Position();
  // Only x and z follow the part; y stays at the object's origin plus height, so the disc doesn't
  // rise with the body.
  p.centre.x = at.x;
  p.centre.z = at.z;
  const float lift = at.y - origin.y;
  if (lift > fadeStart) {
    const float span = fadeEnd - fadeStart;
    // Falls linearly from fadeStart to fadeEnd. With the defaults 1 and 4, a lift of 2.5 gives 1 -
    // 1.5 / 3 = 0.5, so opacity 0.3 becomes 0.15. When fadeEnd isn't above fadeStart the shadow
    // vanishes just past fadeStart, and nothing is divided by zero.
    p.opacity *= span > 0.0f ? std::clamp(1.0f - (lift - fadeStart) / span, 0.0f, 1.0f) : 0.0f;
  }
  return p;
}

const std::vector<BlobShadow*>& BlobShadow::All() { return Shadows(); }
void BlobShadow::OnEnable() {
  Remove(Shadows(), this);
  Shadows().push_back(this);
}
void BlobShadow::OnDisable() { Remove(Shadows(), this); }

}  // namespace platform
