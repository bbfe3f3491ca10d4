// The shrinking strip: items shrink near the edges within their limits, the strip glides
// to centre the focused item, and a selection holds until the strip reaches it or a press.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "support/game_fixture.h"
#include "ui/scroll_shrink.h"

namespace scrollshrinktest {
namespace {
using namespace platform;

// Builds one strip, 1000 wide with four items of 200 on its content, and checks it by moving the
// content or selecting an item, then reading item scales and the content's anchored x. Centring
// item i means a content x of minus that item's own x, so item 1 at 450 gives −450. The tests call
// UpdateScroller by hand after a frame, so layout and input are current when the strip reads them.
class ScrollShrinkTest : public testsupport::GameTest {
 protected:
  ScrollShrinkTest() {
    // Input is reached through static calls, so a touch left down by another test must be cleared
    // before this scene runs.
    Input::Reset();
    Object* root = Object::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Object* stripObject = Object::Create("Strip", &root->GetTransform());
    auto* stripRect = stripObject->AddComponent<RectTransform>();
    stripRect->SetSizeDelta({1000, 400});
    Object* contentObject = Object::Create("Content", &stripObject->GetTransform());
    content = contentObject->AddComponent<RectTransform>();
    content->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    // The vertical anchors span the strip, so a height of 0 here means as tall as the strip, while
    // 2000 is the real width.
    content->SetSizeDelta({2000, 0});
    // Items 0 … 3 at 0, 450, 980 and 1500 from the content's leading edge.
    for (float x : {0.0f, 450.0f, 980.0f, 1500.0f}) {
      Object* item = Object::Create("Item", &contentObject->GetTransform());
      auto* rect = item->AddComponent<RectTransform>();
      rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
      rect->SetAnchoredPosition({x, 0});
      rect->SetSizeDelta({200, 200});
      item->AddComponent<ui::ScrollShrinkItem>();
      items.push_back(&item->GetTransform());
    }
    auto* scroll = stripObject->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = ScrollMovement::Unrestricted;  // the strip keeps itself on an item
    strip = stripObject->AddComponent<ui::ScrollShrink>();
    strip->snapSpeed = 10.0f;
    Frames(1);  // laid out
  }

  float Scale(size_t i) const { return items[i]->LocalScale().x; }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      strip->UpdateScroller();
    }
  }

  RectTransform* content = nullptr;
  std::vector<Transform*> items;
  ui::ScrollShrink* strip = nullptr;
};

TEST_F(ScrollShrinkTest, ItemsShrinkWithinTheEdgesReachAndKeepTheirLimits) {
  ASSERT_EQ(strip->Items().size(), 4u) << "every item under the content";
  strip->UpdateScroller();
  // The expected values fit a scale of distance to the edge over 100, held between the limits: 500
  // − 450 = 50 gives 0.5.
  EXPECT_FLOAT_EQ(Scale(0), 1.0f) << "at the centre";
  EXPECT_FLOAT_EQ(Scale(1), 0.5f) << "50 inside the right edge";
  EXPECT_FLOAT_EQ(Scale(2), 0.0f) << "past the edge";
  strip->minScale = 0.25f;
  strip->maxScale = 0.9f;
  strip->UpdateScroller();
  EXPECT_FLOAT_EQ(Scale(0), 0.9f);
  // 0.5 already lies between the new limits, so it must not be rescaled to fit them.
  EXPECT_FLOAT_EQ(Scale(1), 0.5f);
  EXPECT_FLOAT_EQ(Scale(2), 0.25f);
}

TEST_F(ScrollShrinkTest, TheStripGlidesToCentreTheFocusedItem) {
  content->SetAnchoredPosition({-420, 0});  // item 0 at −420 (0.8), item 1 at 30 (1)
  strip->UpdateScroller();
  EXPECT_EQ(strip->FocusedIndex(), 1);
  // Two seconds for the last 30 units. The glide has to end on the exact position, not merely
  // approach it.
  Run(120);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -450.0f) << "item 1 at the strip's centre";
  EXPECT_FLOAT_EQ(Scale(1), 1.0f);
}

TEST_F(ScrollShrinkTest, ASelectionHoldsUntilTheStripArrivesOrAPressBegins) {
  // Items 1 and 2 pass the centre on the way from item 0, and neither may take the strip over.
  strip->SelectElement(3);
  Run(200);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -1500.0f) << "it reached the selected item";
  EXPECT_FALSE(strip->IsOverridingSnap()) << "and the selection ended there";

  strip->SelectElement(0);
  // Five frames are too few for the way back from −1500, so the selection is still held when the
  // press comes.
  Run(5);
  ASSERT_TRUE(strip->IsOverridingSnap());
  Input::SubmitTouch(0, TouchPhase::Began, {10, 10});
  Frames(1);
  strip->UpdateScroller();
  EXPECT_FALSE(strip->IsOverridingSnap()) << "a press takes the strip back";
}

}  // namespace
}  // namespace scrollshrinktest
