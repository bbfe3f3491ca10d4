#include "course/path_surface.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "paths/path_handler.h"
#include "paths/paths_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_renderer.h"

namespace course {

SK_REGISTER_COMPONENT(PathSurface);

std::vector<platform::Vector3> PathSurface::SamplePath(const paths::PathHandler& path, float spacing) {
  std::vector<platform::Vector3> points;
  const float length = path.GetPathLength(paths::PathParseType::Global);
  if (!(length > 0.0f)) return points;
  spacing = std::max(spacing, 0.05f);
  const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
  points.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i)
    points.push_back(path.GetPositionOnPathViaDist(length * i / steps, paths::PathParseType::Global));
  return points;
}

int PathSurface::AddToMasterPaths() {
  paths::PathsManager* manager = paths::PathsManager::Find();
  if (!manager) return 0;
  int added = 0;
  for (const auto& ref : manager->MasterPaths()) {
    paths::PathHandler* path = ref.Get();
    if (!path || path->GetComponent<PathSurface>()) continue;
    path->GetObject().AddComponent<PathSurface>();
    ++added;
  }
  return added;
}

void PathSurface::LateUpdate() {
  if (built_) return;
  auto* path = GetComponent<paths::PathHandler>();
  if (!path || !path->IsInitialised()) return;
  std::vector<platform::Vector3> points = SamplePath(*path, sampleSpacing);
  if (points.size() < 2) return;
  // The mesh is drawn at this object's transform: bring the points into its space.
  const platform::Transform& transform = GetTransform();
  for (platform::Vector3& p : points) p = transform.InverseTransformPoint(p);
  auto mesh = std::make_shared<platform::Mesh>(platform::Mesh::Ribbon(points, left, right, thickness));
  auto* renderer = GetComponent<platform::MeshRenderer>();
  if (!renderer) renderer = GetObject().AddComponent<platform::MeshRenderer>();
  renderer->primitive = platform::MeshRenderer::Primitive::None;
  renderer->material.color = color;
  renderer->SetMesh(std::move(mesh));
  built_ = true;
}

}  // namespace course
