#pragma once
// CanvasMesh: hands a shape of its own (CustomMesh) and a material colour to the mesh
// renderer of the interface it sits on, and takes it away again while it is disabled. A
// designer gives the shape in content ("customMesh"), code with SetCustomMesh. The shape
// is given again only when it changed or the renderer lost it, so a still frame copies
// nothing.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/ui_mesh_renderer.h"

namespace ui {

class CanvasMesh : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<CanvasMesh>& t) {
    t.Add("canvasRenderer", &CanvasMesh::canvasRenderer);
    t.Add("material", &CanvasMesh::material);
    t.Add("customMesh", &CanvasMesh::customMesh);
  }

  platform::Ref<platform::UiMeshRenderer> canvasRenderer;
  platform::Color material = platform::Color::White();
  // No triangles: no mesh set.
  platform::UiMesh customMesh;

  void SetCustomMesh(platform::UiMesh mesh);
  bool HasCustomMesh() const { return !customMesh.triangles.empty(); }

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void OnEnable() override { given = false; }
  void Update() override;
  void OnDisable() override;

 private:
  bool given = false;
  platform::Color givenMaterial;
};

}  // namespace ui
