// Recycling scroll views, the digit dial and the position controller: wrapping of looping
// data, hiding outside the data, the controller's position arithmetic, the elastic pull back
// and the clamp, snapping once slow, and an auto-scroll landing on its digit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "support/game_fixture.h"
#include "support/shipped_content.h"
#include "ui/scroll_dial.h"
#include "ui/scroll_position_controller.h"

namespace scrollviewtest {
namespace {
using namespace platform;
using ui::ScrollPositionController;
using Movement = ui::ScrollMovementType;

// The text of an item equals its data index, so a check on the text also tells which item is
// shown.
std::vector<ui::ScrollDialCellData> Digits() {
  std::vector<ui::ScrollDialCellData> digits;
  for (int d = 0; d < 10; ++d) digits.push_back({std::to_string(d)});
  return digits;
}

// Puts the shipped cell template into the test content and builds dials of ten digits from it. A
// test moves a dial either directly through the view's UpdatePosition or through the controller on
// the same object, then reads back which cell stands in the middle. MakeDial points the controller
// member at the newest dial, so an older one can then be reached only through its view.
class ScrollViewTest : public testsupport::GameTest {
 protected:
  ScrollViewTest() {
    content.Write("templates/ui/DialCell.json",
                  testsupport::ReadShipped("templates/ui/DialCell.json"));
    Frames(1);
  }

  // A dial of the shipped cell: one cell per viewport height, the item at the position
  // centred.
  ui::ScrollView* MakeDial(bool loop) {
    Object* object = Object::Create("Dial");
    object->AddComponent<RectTransform>();
    controller = object->AddComponent<ScrollPositionController>();
    controller->movementType = Movement::Unrestricted;
    controller->speed = 20.0f;
    auto* view = object->AddComponent<ui::ScrollView>();
    view->cellInterval = 0.2f;
    view->cellOffset = 0.1f;
    view->loop = loop;
    view->cellBase = TemplateRef{"ui/DialCell"};
    // The data goes in last, once the spacing, looping and cell template are set.
    view->UpdateData(Digits());
    return view;
  }
  // The text of the shown cell standing at the viewport's middle ("" when none does).
  static std::string Centred(const ui::ScrollView& view) {
    // Judges a cell by its anchor, not by its data index, so both its place and its text are
    // tested. Hidden cells are skipped because a pooled cell can keep an old text and anchor.
    for (const auto& cell : view.Cells()) {
      const auto* dial = dynamic_cast<const ui::ScrollDialCell*>(cell.Get());
      if (!dial || !dial->GetObject().ActiveSelf()) continue;
      const auto* rect = dial->GetObject().GetComponent<RectTransform>();
      if (std::fabs(rect->AnchorMin().y - 0.5f) < 1e-3f) return dial->message->Text();
    }
    return "";
  }
  // The shown cells' texts by data index.
  static std::vector<int> ShownIndices(const ui::ScrollView& view) {
    std::vector<int> shown;
    // The indices come in the order the view holds its cells, which need not be the order of the
    // data.
    for (const auto& cell : view.Cells())
      if (cell && cell->GetObject().ActiveSelf()) shown.push_back(cell->DataIndex());
    return shown;
  }

  ScrollPositionController* controller = nullptr;
};

TEST_F(ScrollViewTest, ALoopingDialWrapsItsDigitsAndAPlainListHidesWhatLiesOutsideItsData) {
  ui::ScrollView* dial = MakeDial(true);
  struct Case {
    float position;
    const char* centred;
  };
  // Positions beyond the data wrap by whole turns of ten: 57 − 50 = 7 and −11 + 20 = 9.
  for (const Case c :
       {Case{0, "0"}, Case{3, "3"}, Case{-1, "9"}, Case{10, "0"}, Case{57, "7"}, Case{-11, "9"}}) {
    SCOPED_TRACE(c.position);
    dial->UpdatePosition(c.position);
    EXPECT_EQ(Centred(*dial), c.centred);
  }
  EXPECT_EQ(ui::GetLoopIndex(-1, 10), 9);
  EXPECT_EQ(ui::GetLoopIndex(10, 10), 0);
  // An exact negative multiple is the edge case: adding the size to a remainder of 0 would give
  // 10, one past the last item.
  EXPECT_EQ(ui::GetLoopIndex(-10, 10), 0);
  EXPECT_LE(dial->Cells().size(), 8u) << "a handful of cells stand for any number of items";

  ui::ScrollView* list = MakeDial(false);
  list->UpdatePosition(0.0f);
  // This loop would also pass with no cell shown at all; the centred text checked after it rules
  // that out.
  for (int index : ShownIndices(*list)) EXPECT_GE(index, 0) << "no cell for an item before 0";
  EXPECT_EQ(Centred(*list), "0");
  list->UpdatePosition(9.0f);
  for (int index : ShownIndices(*list)) EXPECT_LE(index, 9) << "no cell for an item after 9";
  EXPECT_EQ(Centred(*list), "9");
  list->UpdatePosition(-3.0f);
  EXPECT_EQ(Centred(*list), "") << "before the data nothing stands in the middle";
}

TEST_F(ScrollViewTest, TheControllersPositionArithmetic) {
  MakeDial(true);
  controller->movementType = Movement::Elastic;
  // The offset is what must be added to return to the range 0 to 9: 2 for −2, nothing for 4, and 9
  // − 11.5 = −2.5. An unrestricted view has no ends, so its offset is 0 even at −2.
  EXPECT_FLOAT_EQ(controller->CalculateOffset(-2.0f), 2.0f);
  EXPECT_FLOAT_EQ(controller->CalculateOffset(4.0f), 0.0f);
  EXPECT_FLOAT_EQ(controller->CalculateOffset(11.5f), -2.5f) << "9 is the last item";
  controller->movementType = Movement::Unrestricted;
  EXPECT_FLOAT_EQ(controller->CalculateOffset(-2.0f), 0.0f);

  struct Loop {
    float position, wrapped;
  };
  // Fractions survive the wrap: −0.5 becomes 9.5, half way between the last item and the first.
  for (const Loop l : {Loop{-0.5f, 9.5f}, Loop{-1.0f, 9.0f}, Loop{12.0f, 2.0f}, Loop{4.0f, 4.0f}})
    EXPECT_FLOAT_EQ(ScrollPositionController::GetLoopPosition(l.position, 10), l.wrapped)
        << l.position;

  // The nearest way round: from 9 to item 1 is two items forward, from 1 to 9 two back.
  controller->UpdatePosition(9.0f);
  // The result may lie outside 0 to 9, because it is a position to scroll to and not an index.
  // From 9, item 1 is 8 back at 1 but 2 forward at 11, so 11 wins.
  EXPECT_FLOAT_EQ(controller->CalculateClosestPosition(1), 11.0f);
  controller->UpdatePosition(1.0f);
  EXPECT_FLOAT_EQ(controller->CalculateClosestPosition(9), -1.0f);
  EXPECT_FLOAT_EQ(controller->CalculateClosestPosition(4), 4.0f);
}

TEST_F(ScrollViewTest, PastItsEndsAnElasticViewIsPulledBackAndAClampedOneStaysInside) {
  ui::ScrollView* dial = MakeDial(false);
  controller->movementType = Movement::Elastic;
  // With snapping off, only the elastic pull can bring the view back to 0.
  controller->snap.Enable = false;
  controller->UpdatePosition(-2.0f);
  Frames(90);
  EXPECT_NEAR(controller->CurrentScrollPosition(), 0.0f, 0.01f) << "pulled back to the first";
  EXPECT_NEAR(dial->CurrentPosition(), controller->CurrentScrollPosition(), 1e-6f)
      << "the view follows the controller";

  controller->movementType = Movement::Clamped;
  controller->UpdatePosition(8.0f);
  controller->SetVelocity(40.0f);
  // Checked after each frame, since an overshoot that is corrected later would not show in the
  // final position. From 8 there is just one item of room, so the clamp is soon needed.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_LE(controller->CurrentScrollPosition(), 9.0f) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(controller->CurrentScrollPosition(), 9.0f) << "held at the last item";
}

TEST_F(ScrollViewTest, ASlowViewSnapsToTheNearestItem) {
  MakeDial(true);
  controller->movementType = Movement::Unrestricted;
  controller->UpdatePosition(3.3f);
  controller->SetVelocity(0.2f);  // below the snap threshold
  Frames(120);
  EXPECT_FALSE(controller->IsAutoScrolling());
  EXPECT_FLOAT_EQ(controller->CurrentScrollPosition(), 0.0f) << "a landing clears the position";
  // The view has to be asked here: the controller's position was cleared to 0 on landing, though
  // item 3 is still the one in the middle.
  EXPECT_EQ(Centred(*static_cast<ui::ScrollView*>(
                controller->GetObject().GetComponent<ui::ScrollView>())),
            "3");
}

TEST_F(ScrollViewTest, AnAutoScrollWaitsItsDelayTurnsItsLoopsAndLandsOnItsDigitOnce) {
  ui::ScrollView* dial = MakeDial(true);
  std::vector<int> selected;
  // The handler writes to a local by reference, so the list must outlive every frame run in this
  // test.
  controller->OnItemSelected.Subscribe([&](int index) { selected.push_back(index); });
  // Item 7 after 5 full turns of ten digits is 5 × 10 + 7 = 57 items of travel.
  controller->StartAutoScroll(7, 5, 0.5f);
  Frames(20);  // a third of a second: still waiting
  EXPECT_EQ(Centred(*dial), "0");
  EXPECT_GT(controller->DelayTimer(), 0.0f);
  // 57 items at 20 a second take 2.85 s after the delay; it is not there at 2.5 s.
  Frames(10 + 150);
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(controller->IsAutoScrolling());
  // Ten of the earlier frames used up the delay and 150 made 2.5 s of scrolling, about 50 items.
  // These 30 bring it to 3 s, past the 2.85 s needed.
  Frames(30);
  ASSERT_EQ(selected, std::vector<int>{7});
  EXPECT_EQ(Centred(*dial), "7") << "it lands exactly on the digit";
  EXPECT_FALSE(controller->IsAutoScrolling());
  Frames(60);
  EXPECT_EQ(selected.size(), 1u) << "reported once";
  EXPECT_EQ(Centred(*dial), "7") << "and it stays there";
}

}  // namespace
}  // namespace scrollviewtest
