/*
 * Update hands the shape to the renderer, and `given` records that this was done; SetCustomMesh,
 * enabling and disabling clear it, so the next Update with a shape and a renderer hands it over
 * again.
 */
#include "ui/canvas_mesh.h"

#include "platform/engine/component_registry.h"

namespace ui {

SK_REGISTER_COMPONENT(CanvasMesh);

void CanvasMesh::SetCustomMesh(platform::UiMesh mesh) {
  customMesh = std::move(mesh);
  given = false;
}

void CanvasMesh::Update() {
  platform::UiMeshRenderer* renderer = canvasRenderer.Get();
  if (!renderer || !HasCustomMesh()) return;
  // The material is a public field with no setter to clear `given`, so a change is found by
  // comparing it with the colour last handed over.
  const bool materialChanged = givenMaterial.r != material.r || givenMaterial.g != material.g ||
                               givenMaterial.b != material.b || givenMaterial.a != material.a;
  if (given && renderer->HasMesh() && !materialChanged) return;
  renderer->SetMesh(customMesh, material);
  givenMaterial = material;
  given = true;
}

void CanvasMesh::OnDisable() {
  if (platform::UiMeshRenderer* renderer = canvasRenderer.Get()) renderer->Clear();
  given = false;
}

void CanvasMesh::CheckConfiguration(std::vector<std::string>& problems) const {
  if (const std::string why = customMesh.Validate(); !why.empty())
    problems.push_back("customMesh: " + why);
}

}  // namespace ui
