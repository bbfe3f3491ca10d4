// Interface layout: anchors and pivots at several screen shapes, the transform's local
// position and scale, layout groups and content size fitting.
#include <gtest/gtest.h>

#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "support/engine_fixture.h"
#include "ui_test_support.h"

namespace uilayouttest {
using namespace platform;
using namespace uitestsupport;

// Checks where rectangles end up after a layout pass. Each test builds a small tree under a
// canvas, runs UiSystem::UpdateLayout and compares positions and sizes in canvas units, with the
// origin at the lower left and y pointing up. Changes to the screen size, scale, rotation or
// groups are followed by another UpdateLayout before anything is read. Except where a test sets
// its own screen, the numbers assume a canvas of 1080 x 1920.
class UiLayoutTest : public testsupport::EngineTest {
 protected:
  // The screen size is held in Input and outlives a test: the anchor test ends on a 1536 x 2048
  // screen, while the tests after it count on the reference canvas.
  UiLayoutTest() { Input::Reset(); }
};

TEST_F(UiLayoutTest, TheCanvasIsTheReferenceScaledToTheScreen) {
  struct Case {
    int w, h;
    float canvasW, canvasH;
  } cases[] = {{1080, 1920, 1080, 1920},
               {540, 960, 1080, 1920},  // 9:16
               {1080, 2340, 1080, 2340},
               {720, 1560, 1080, 2340},    // tall 9:19.5
               {1536, 2048, 1440, 1920}};  // 3:4 tablet
  for (const Case& c : cases) {
    // The smaller of the two ratios to 1080 x 1920 sets the scale, so the canvas covers at least
    // the reference and grows along the other axis. For 1536 x 2048 the ratios are 1.422 and
    // 1.067; dividing by 1.067 gives 1440 x 1920.
    const Vector2 size = Canvas::CanvasSize(c.w, c.h);
    EXPECT_NEAR(size.x, c.canvasW, 0.01f) << c.w << "x" << c.h;
    EXPECT_NEAR(size.y, c.canvasH, 0.01f) << c.w << "x" << c.h;
  }
}

TEST_F(UiLayoutTest, AnchorsAndPivotsPlaceRectanglesOnEveryScreenShape) {
  struct Case {
    const char* what;
    // Size is added to the span between the anchors, so a negative one insets a stretched
    // rectangle. The bottom bar is 1080 - 40 = 1040 wide, and centred on 540 it starts at 20. With
    // both anchors at one point, size is the plain size: the top-right button starts at 1080 - 20
    // - 200 = 860.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    // Expected box on the 1080 x 1920, the tall 1080 x 2340 and the 1440 x 1920 canvas.
    CanvasBox portrait, tall, tablet;
  } cases[] = {
      {"top-right button",
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -20},
       {200, 100},
       {860, 1800, 200, 100},
       {860, 2220, 200, 100},
       {1220, 1800, 200, 100}},
      {"centred panel",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {600, 400},
       {240, 760, 600, 400},
       {240, 970, 600, 400},
       {420, 760, 600, 400}},
      {"bottom bar stretched across",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 30},
       {-40, 160},
       {20, 30, 1040, 160},
       {20, 30, 1040, 160},
       {20, 30, 1400, 160}},
      {"full screen less a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-100, -200},
       {50, 100, 980, 1720},
       {50, 100, 980, 2140},
       {50, 100, 1340, 1720}},
      {"left edge, pivot at its left",
       {0, 0.5f},
       {0, 0.5f},
       {0, 0.5f},
       {10, 100},
       {300, 80},
       {10, 1020, 300, 80},
       {10, 1230, 300, 80},
       {10, 1020, 300, 80}},
  };
  // Screen sizes in pixels, in the order of the expected boxes; the last gives the 1440 x 1920
  // canvas.
  const int screens[3][2] = {{1080, 1920}, {1080, 2340}, {1536, 2048}};
  Canvas* canvas = MakeCanvas("Canvas");
  for (const Case& c : cases) {
    RectTransform* r = MakeRect(c.what, canvas->GetTransform(), {}, c.pivot, c.position, c.size);
    // MakeRect takes a single anchor point, so the separate minimum and maximum are set
    // afterwards; position and size must keep the values given.
    r->SetAnchors(c.anchorMin, c.anchorMax);
    const CanvasBox expected[3] = {c.portrait, c.tall, c.tablet};
    for (int s = 0; s < 3; ++s) {
      // The same rectangle is laid out on each screen in turn, which also shows that nothing from
      // the previous size sticks.
      Input::SetScreenSize(screens[s][0], screens[s][1]);
      UiSystem::UpdateLayout();
      const CanvasBox got = BoxOf(*r);
      EXPECT_NEAR(got.x, expected[s].x, 0.01f) << c.what << " on screen " << s;
      EXPECT_NEAR(got.y, expected[s].y, 0.01f) << c.what << " on screen " << s;
      EXPECT_NEAR(got.width, expected[s].width, 0.01f) << c.what << " on screen " << s;
      EXPECT_NEAR(got.height, expected[s].height, 0.01f) << c.what << " on screen " << s;
    }
  }
}

TEST_F(UiLayoutTest, ChildrenFollowTheirParentAndItsScale) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel =
      MakeRect("Panel", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
  // Anchored to the panel's upper-right corner with no offset, so the badge's centre marks that
  // corner. The panel's centre is at (640, 960) and its half size is (200, 100), which puts the
  // badge at (840, 1060).
  RectTransform* badge =
      MakeRect("Badge", panel->GetTransform(), {1, 1}, {0.5f, 0.5f}, {0, 0}, {40, 40});
  UiSystem::UpdateLayout();
  EXPECT_NEAR(badge->CanvasCenter().x, 540 + 100 + 200, 0.01f);
  EXPECT_NEAR(badge->CanvasCenter().y, 960 + 100, 0.01f);
  // Scaling the panel about its pivot moves the corner badge with it.
  panel->GetTransform().SetLocalScale({2, 2, 1});
  UiSystem::UpdateLayout();
  // Doubling the panel doubles the corner's offset from the pivot to (400, 200), and the badge
  // itself grows from 40 to 80.
  EXPECT_NEAR(badge->CanvasCenter().x, 640 + 400, 0.01f);
  EXPECT_NEAR(badge->CanvasCenter().y, 960 + 200, 0.01f);
  EXPECT_NEAR(BoxOf(*badge).width, 80, 0.01f);
  // A quarter turn counter-clockwise takes the upper-right corner to the upper left.
  panel->GetTransform().SetLocalScale({1, 1, 1});
  // Scale is back to 1, so only the turn acts: the offset (200, 100) becomes (-100, 200).
  panel->GetTransform().SetLocalEulerAngles({0, 0, 90});
  UiSystem::UpdateLayout();
  EXPECT_NEAR(badge->CanvasCenter().x, 640 - 100, 0.05f);
  EXPECT_NEAR(badge->CanvasCenter().y, 960 + 200, 0.05f);
}

TEST_F(UiLayoutTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* r = MakeRect("R", canvas->GetTransform(), {0, 0}, {0, 0}, {10, 20}, {50, 50});
  // Lays out once first, so that the local position read next reflects the anchors and can serve
  // as the base for the move.
  UiSystem::UpdateLayout();
  const Vector3 local = r->GetTransform().LocalPosition();
  // Moves by (5, -7) through the transform; the anchored position must follow from (10, 20) to
  // (15, 13) rather than pull the rectangle back.
  r->GetTransform().SetLocalPosition(local + Vector3{5, -7, 0});
  UiSystem::UpdateLayout();
  EXPECT_FLOAT_EQ(r->AnchoredPosition().x, 15);
  EXPECT_FLOAT_EQ(r->AnchoredPosition().y, 13);
  EXPECT_NEAR(BoxOf(*r).x, 15, 0.01f);
}

TEST_F(UiLayoutTest, RowsColumnsAndGridsPlaceChildrenInOrder) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* row = MakeRect("Row", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {600, 100});
  auto* h = row->GetObject().AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding.left = 20;
  RectTransform* kids[3];
  for (int i = 0; i < 3; ++i)
    kids[i] = MakeRect("Kid", row->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50});
  kids[1]->GetObject().SetActive(false);  // inactive children take no place
  UiSystem::UpdateLayout();
  EXPECT_NEAR(BoxOf(*kids[0]).x, 20, 0.01f);
  // Padding 20, one child of 100 and one gap of 10 give 130. Had the inactive child kept its
  // place, this would be 240.
  EXPECT_NEAR(BoxOf(*kids[2]).x, 130, 0.01f);
  // The top of the child meets the top of the 100-high row, although the child's own anchor is in
  // the middle: the group decides the placement.
  EXPECT_NEAR(BoxOf(*kids[0]).y + BoxOf(*kids[0]).height, 100, 0.01f);  // upper left

  RectTransform* grid =
      MakeRect("Grid", canvas->GetTransform(), {0, 1}, {0, 1}, {0, 0}, {330, 500});
  auto* g = grid->GetObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 100};
  g->spacing = {10, 20};
  RectTransform* cells[4];
  // The cells are created at 1 x 1, so a width of 100 later proves that the grid's cell size
  // replaces their own.
  for (auto& c : cells) c = MakeRect("Cell", grid->GetTransform(), {}, {0.5f, 0.5f}, {}, {1, 1});
  UiSystem::UpdateLayout();
  // Three columns fit in 330: the fourth cell starts the second row.
  EXPECT_NEAR(BoxOf(*cells[2]).x, 220, 0.01f);
  // Three cells and two gaps take 320 of the 330 units, and a fourth would need 430, so it wraps
  // back to x = 0.
  EXPECT_NEAR(BoxOf(*cells[3]).x, 0, 0.01f);
  // The grid hangs from the canvas top at 1920. One row of 100, a gap of 20 and the cell's own 100
  // put its lower edge 220 below that.
  EXPECT_NEAR(BoxOf(*cells[3]).y, 1920 - 220, 0.01f);
  EXPECT_NEAR(BoxOf(*cells[3]).width, 100, 0.01f);

  // A fitter sizes the column to its children.
  RectTransform* column =
      MakeRect("Column", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 1}, {}, {10, 10});
  auto* v = column->GetObject().AddComponent<VerticalLayoutGroup>();
  v->spacing = 5;
  v->padding.top = v->padding.bottom = 10;
  auto* fit = column->GetObject().AddComponent<ContentSizeFitter>();
  // The column is created 10 high, so the height has to come from its contents.
  fit->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i)
    MakeRect("Line", column->GetTransform(), {}, {0.5f, 0.5f}, {}, {200, 40});
  UiSystem::UpdateLayout();
  // Two paddings of 10, four lines of 40 and three gaps of 5 make 195; there is no gap after the
  // last line.
  EXPECT_NEAR(column->Height(), 10 + 4 * 40 + 3 * 5 + 10, 0.01f);
}

}  // namespace uilayouttest
