// Drawing the interface without a window: one texture for panels, text and sprites, masks
// that clip, canvas-group alpha and hidden canvases, and windows onto the world drawn in
// their place among the interface.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/ui_canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_model_view.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "support/engine_fixture.h"
#include "ui_test_support.h"

namespace uidrawtest {
using namespace platform;
using namespace uitestsupport;

// Draws the interface into a canvas that records vertices, batches and model views, then checks
// those records in place of pixels. Each test builds objects under a canvas, begins the target at
// a pixel size, lets UiSystem draw into it and reads the result. Beginning the target again
// discards the previous draw, so one test can change a setting and draw repeatedly. Most expected
// numbers follow from the rectangles, as two triangles of three vertices make one plain quad.
class UiDrawTest : public testsupport::EngineTest {
 protected:
  UiDrawTest() { Input::Reset(); }
  void Draw() {
    // At 1080 x 1920 the target matches the reference size, so one canvas unit is one pixel and
    // positions can be compared directly.
    target.Begin(1080, 1920);
    UiSystem::Draw(target);
  }
  UiCanvas target;
};

TEST_F(UiDrawTest, PanelsAndTextOfTwoCanvasesShareOneTexture) {
  Canvas* a = MakeCanvas("A", 0);
  Canvas* b = MakeCanvas("B", 1);
  auto* panel = MakeRect("Panel", a->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 400})
                    ->GetObject()
                    .AddComponent<UiImage>();
  panel->cornerRadius = 30;
  auto* label = MakeRect("Label", a->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 100})
                    ->GetObject()
                    .AddComponent<UiText>();
  label->text = "Ready?";
  label->outlineWidth = 3;
  MakeRect("Button", b->GetTransform(), {0.5f, 0}, {0.5f, 0}, {0, 100}, {300, 120})
      ->GetObject()
      .AddComponent<UiImage>();
  Draw();
  const UiSystem::Stats& stats = UiSystem::LastDrawStats();
  EXPECT_EQ(stats.canvases, 2);
  EXPECT_EQ(stats.graphics, 3);
  // A rounded panel, outlined text and a plain button from two canvases merge into one batch,
  // which can only happen if they all use the same texture.
  EXPECT_EQ(stats.batches, 1);
  EXPECT_GT(stats.triangles, 6 * 2 * 6);  // the glyphs and their outlines
  // An assertion rather than an expectation, so the index below is not reached with an empty list.
  ASSERT_EQ(target.Batches().size(), 1u);
  // None of the images was given a sprite, yet the batch has one: the shared texture.
  EXPECT_NE(target.Batches()[0].sprite, nullptr);
}

TEST_F(UiDrawTest, MasksClipAndGroupsFade) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* view =
      MakeRect("View", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {100, 100});
  view->GetObject().AddComponent<RectMask>();
  // The item spans x from 50 to 150 while its masked parent ends at 100, so half of it must be cut
  // away.
  auto* inside = MakeRect("Item", view->GetTransform(), {0, 0}, {0, 0}, {50, 0}, {100, 100})
                     ->GetObject()
                     .AddComponent<UiImage>();
  inside->color = {1, 0, 0, 1};
  Draw();
  // The mask's own object has no graphic, so these six vertices are the item's alone; a straight
  // cut leaves it a single quad.
  ASSERT_EQ(target.Vertices().size(), 6u);
  float maxX = 0;
  for (const UiVertex& v : target.Vertices()) maxX = std::max(maxX, v.position.x);
  EXPECT_FLOAT_EQ(maxX, 100.0f);  // cut at the mask's right edge, not at 150

  auto* group = view->GetObject().AddComponent<CanvasGroup>();
  // The group sits on the parent, so the item's alpha of 1 times 0.5 shows that a group reaches
  // its children.
  group->SetAlpha(0.5f);
  Draw();
  ASSERT_FALSE(target.Vertices().empty());
  EXPECT_FLOAT_EQ(target.Vertices()[0].color.a, 0.5f);
  // At zero alpha nothing is emitted at all, rather than transparent triangles.
  group->SetAlpha(0.0f);
  Draw();
  EXPECT_TRUE(target.Vertices().empty());
  // Back to full alpha, so that the empty result below can come only from the disabled canvas.
  group->SetAlpha(1.0f);
  canvas->SetEnabled(false);
  Draw();
  EXPECT_TRUE(target.Vertices().empty());
}

TEST_F(UiDrawTest, AFilledImageDrawsItsShare) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* bar = MakeRect("Bar", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {400, 40})
                  ->GetObject()
                  .AddComponent<UiImage>();
  bar->type = ImageType::Filled;
  // A quarter of 400 units is 100, measured from the left edge.
  bar->SetFillAmount(0.25f);
  Draw();
  float maxX = 0;
  for (const UiVertex& v : target.Vertices()) maxX = std::max(maxX, v.position.x);
  EXPECT_FLOAT_EQ(maxX, 100.0f);
  bar->fillMethod = FillMethod::Radial360;
  bar->SetFillAmount(0.5f);
  Draw();
  // Half a turn of a radial fill needs more than the single quad of a straight one.
  EXPECT_GT(target.Vertices().size(), 6u);
  bar->SetFillAmount(0.0f);
  Draw();
  EXPECT_TRUE(target.Vertices().empty());
}

TEST_F(UiDrawTest, AModelViewTakesItsPixelsAndItsPlaceBetweenWhatIsDrawnUnderAndOverIt) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* camera = Object::Create("Preview Camera")->AddComponent<Camera>();
  camera->SetEnabled(false);  // never the scene's camera
  MakeRect("Under", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 600})
      ->GetObject()
      .AddComponent<UiImage>();
  // 200 x 300 reference units, its lower-left corner 100 and 400 units from the canvas's.
  auto* view = MakeRect("View", canvas->GetTransform(), {0, 0}, {0, 0}, {100, 400}, {200, 300})
                   ->GetObject()
                   .AddComponent<UiModelView>();
  MakeRect("Over", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100})
      ->GetObject()
      .AddComponent<UiImage>();
  // Begins the target directly because Draw would use the full reference size.
  target.Begin(540, 960);  // half the reference: a pixel is two units
  UiSystem::Draw(target);
  EXPECT_TRUE(target.ModelViews().empty()) << "no camera: nothing to show";

  view->camera = camera;
  target.Begin(540, 960);
  UiSystem::Draw(target);
  ASSERT_EQ(target.ModelViews().size(), 1u);
  // Refers to an entry in the target's list, so it is read only before the target begins again.
  const UiCanvas::ModelView& shown = target.ModelViews()[0];
  EXPECT_EQ(shown.camera, camera);
  EXPECT_FLOAT_EQ(shown.pixels.x, 50.0f);
  EXPECT_FLOAT_EQ(shown.pixels.width, 100.0f);
  EXPECT_FLOAT_EQ(shown.pixels.height, 150.0f);
  // Canvas units count up from the bottom, pixels down from the top: the view's upper edge is at
  // 700 units, or 350 pixels, which leaves 610 from the top.
  EXPECT_FLOAT_EQ(shown.pixels.y, 960.0f - (400.0f + 300.0f) / 2.0f) << "from the top";
  // Drawn after the panel under it and before the one over it: the batches split there.
  EXPECT_EQ(shown.at, 6u) << "after the under panel's two triangles";
  bool splitThere = false;
  // The two panels could otherwise share one batch, as in the first test. A batch starting at
  // vertex 6 gives the renderer a point between them where the model can be drawn.
  for (const UiCanvas::Batch& batch : target.Batches()) splitThere |= batch.first == shown.at;
  EXPECT_TRUE(splitThere);
  EXPECT_GT(target.Vertices().size(), shown.at) << "the over panel comes after it";

  // The camera stays assigned, so the view disappears because of its inactive object alone.
  view->GetObject().SetActive(false);
  target.Begin(540, 960);
  UiSystem::Draw(target);
  EXPECT_TRUE(target.ModelViews().empty()) << "hidden with its object";
}

}  // namespace uidrawtest
