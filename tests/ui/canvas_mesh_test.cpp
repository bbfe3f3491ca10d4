// A custom interface mesh: CanvasMesh hands its shape and material to the mesh renderer
// while it is enabled and takes it away while disabled; the renderer draws the shape's
// triangles tinted, and skips what names no vertex.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/render/ui_canvas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_renderer.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "ui/canvas_mesh.h"

namespace canvasmeshtest {
namespace {
using namespace platform;

// A square of 100 in the element's space as two triangles, one red and one blue.
UiMesh Square() {
  UiMesh mesh;
  // The corners run round the square, so 0-1-2 and 0-2-3 share the diagonal from corner 0 to
  // corner 2. Corner 3 is the highest index a triangle may use.
  mesh.vertices = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  // Colours belong to vertices, not to triangles: 0 and 1 are red, 2 and 3 blue. Triangle 0-1-2
  // therefore has two red corners and a blue one, and 0-2-3 one red and two blue.
  mesh.colors = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// A canvas holding one 100 by 100 element that carries both the renderer and the CanvasMesh. Tests
// change the CanvasMesh, run a frame so that it reaches the renderer, then draw.
class CanvasMeshTest : public testsupport::EngineTest {
 protected:
  CanvasMeshTest() {
    Object* canvasObject = Object::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Object* shape = Object::Create("Shape", &canvasObject->GetTransform());
    auto* rect = shape->AddComponent<RectTransform>();
    rect->SetSizeDelta({100, 100});
    renderer = shape->AddComponent<UiMeshRenderer>();
    mesh = shape->AddComponent<ui::CanvasMesh>();
    mesh->canvasRenderer = renderer;
  }
  // Draws the whole interface into `target` and returns a reference, so read the result before the
  // next call to Draw.
  const std::vector<UiVertex>& Draw() {
    target.Begin(1080, 1920);
    UiSystem::Draw(target);
    return target.Vertices();
  }
  UiCanvas target;
  UiMeshRenderer* renderer = nullptr;
  ui::CanvasMesh* mesh = nullptr;
};

TEST_F(CanvasMeshTest, TheShapeIsDrawnTintedWhileEnabledAndClearedWhileDisabled) {
  Frames(1);
  EXPECT_FALSE(renderer->HasMesh()) << "no custom mesh yet: nothing given";
  EXPECT_TRUE(Draw().empty());

  // The material halves red and leaves green and blue alone, so the tint shows in the red channel
  // by itself.
  mesh->material = {0.5f, 1, 1, 1};
  mesh->SetCustomMesh(Square());
  Frames(1);
  ASSERT_TRUE(renderer->HasMesh());
  const auto& vertices = Draw();
  ASSERT_EQ(vertices.size(), 6u) << "two triangles";
  // First triangle: red, red, blue corners average to (2/3, 0, 1/3), times the material.
  EXPECT_NEAR(vertices[0].color.r, 0.5f * 2.0f / 3.0f, 1e-4f);
  EXPECT_NEAR(vertices[0].color.g, 0.0f, 1e-4f);
  EXPECT_NEAR(vertices[0].color.b, 1.0f / 3.0f, 1e-4f);

  // The clearing is checked with no frame in between: it happens within SetActive. Giving the
  // shape back is checked after a frame.
  mesh->GetObject().SetActive(false);
  EXPECT_FALSE(renderer->HasMesh()) << "disabled: the renderer is cleared";
  mesh->GetObject().SetActive(true);
  Frames(1);
  EXPECT_TRUE(renderer->HasMesh()) << "enabled again: given again";

  // The shape is not given again here; a changed material has to travel by itself on the next
  // frame.
  mesh->material = {1, 0, 0, 1};
  Frames(1);
  EXPECT_FLOAT_EQ(renderer->MaterialColor().g, 0.0f) << "a new material reaches the renderer";
}

TEST_F(CanvasMeshTest, AMeshNamingMissingVerticesIsReportedAndItsBadTrianglesSkipped) {
  struct Case {
    const char* name;
    std::vector<int> triangles;
    std::vector<Color> colors;
    const char* problem;  // "" : none
    size_t drawnVertices;
  };
  // Square has four vertices, so indices 0 to 3 are good. Every row but the negative one keeps one
  // whole good triangle, which must still be drawn as 3 vertices.
  const Case cases[] = {
      {"good", {0, 1, 2}, {}, "", 3},
      {"index past the end", {0, 1, 2, 0, 2, 9}, {}, "triangle index 9 names no vertex", 3},
      {"negative index", {0, 1, -1}, {}, "triangle index -1 names no vertex", 0},
      {"not whole triangles", {0, 1, 2, 3}, {}, "not a whole number of triangles", 3},
      {"colours short", {0, 1, 2}, {{1, 0, 0, 1}}, "colors has 1 entries for 4 vertices", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiMesh shape = Square();
    shape.triangles = c.triangles;
    shape.colors = c.colors;
    std::vector<std::string> problems;
    mesh->SetCustomMesh(shape);
    // The check reads the shape just given and needs no frame. `problems` is new for each row, so
    // a size of 1 means exactly one complaint about that row.
    mesh->CheckConfiguration(problems);
    if (*c.problem) {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    } else {
      EXPECT_TRUE(problems.empty());
    }
    Frames(1);
    EXPECT_EQ(Draw().size(), c.drawnVertices);
  }
}

}  // namespace
}  // namespace canvasmeshtest
