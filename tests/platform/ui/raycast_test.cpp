// Touches on the interface: the order of canvases and siblings, canvas groups, masks,
// touch receivers, buttons and toggles worked through Input as a finger would, and the
// game's "is an interface element selected".
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"
#include "ui/event_system.h"
#include "ui_test_support.h"

namespace uiraycasttest {
using namespace platform;
using namespace uitestsupport;

class UiRaycastTest : public testsupport::EngineTest {
 protected:
  UiRaycastTest() { Input::Reset(); }

  // A 200 x 200 image centred on (x, y) of the canvas.
  UiImage* Square(const char* name, Transform& parent, float x, float y) {
    RectTransform* r = MakeRect(name, parent, {0, 0}, {0.5f, 0.5f}, {x, y}, {200, 200});
    return r->GetObject().AddComponent<UiImage>();
  }
  Object* HitAt(float x, float y) {
    const UiEventSystem::Hit hit = UiEventSystem::Raycast({x, y});
    return hit.graphic ? &hit.graphic->GetObject() : nullptr;
  }
  // A finger at a canvas point (the screen is the 1080 x 1920 reference here).
  void Tap(float x, float y) {
    Input::SubmitMousePosition(x, y);
    Input::SubmitMouseButton(0, true);
    Frames(1);
    Input::SubmitMouseButton(0, false);
    Frames(1);
  }
};

TEST_F(UiRaycastTest, TheTopCanvasAndTheLaterSiblingAreHitFirst) {
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* high = MakeCanvas("High", 5);
  UiImage* back = Square("Back", low->GetTransform(), 500, 500);
  UiImage* front = Square("Front", low->GetTransform(), 550, 500);
  UiImage* top = Square("Top", high->GetTransform(), 650, 500);
  EXPECT_EQ(HitAt(420, 500), &back->GetObject());
  EXPECT_EQ(HitAt(520, 500), &front->GetObject());  // later sibling over earlier
  EXPECT_EQ(HitAt(600, 500), &top->GetObject());    // higher sorting order over both
  EXPECT_EQ(HitAt(900, 500), nullptr);
  high->sortingOrder = -1;
  EXPECT_EQ(HitAt(600, 500), &front->GetObject());
  high->SetEnabled(false);  // a disabled canvas hides its elements from touches
  EXPECT_EQ(HitAt(720, 500), nullptr);
}

TEST_F(UiRaycastTest, CanvasGroupsMasksAndReceiversDecideWhatATouchReaches) {
  Canvas* canvas = MakeCanvas("Canvas");
  UiImage* back = Square("Back", canvas->GetTransform(), 500, 500);
  RectTransform* holder =
      MakeRect("Holder", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
  UiImage* front = Square("Front", holder->GetTransform(), 500, 500);
  auto* group = holder->GetObject().AddComponent<CanvasGroup>();
  EXPECT_EQ(HitAt(500, 500), &front->GetObject());
  group->blocksRaycasts = false;  // touches go through to what lies behind
  EXPECT_EQ(HitAt(500, 500), &back->GetObject());
  // A nested group cannot turn blocking back on, unless it ignores the groups above.
  auto* inner = front->GetObject().AddComponent<CanvasGroup>();
  EXPECT_EQ(HitAt(500, 500), &back->GetObject());
  inner->ignoreParentGroups = true;
  EXPECT_EQ(HitAt(500, 500), &front->GetObject());
  inner->ignoreParentGroups = false;
  group->blocksRaycasts = true;
  group->interactable = false;  // blocks, but is not worked
  const UiEventSystem::Hit hit = UiEventSystem::Raycast({500, 500});
  EXPECT_EQ(hit.graphic, front);
  EXPECT_FALSE(hit.interactable);

  // A mask lets touches reach its children only inside it.
  group->interactable = true;
  holder->GetObject().AddComponent<RectMask>();
  holder->SetSizeDelta({450, 1920});
  EXPECT_EQ(HitAt(420, 500), &front->GetObject());
  EXPECT_EQ(HitAt(560, 500), &back->GetObject());
  // A disabled touch receiver lets touches pass its whole canvas.
  auto* receiver = canvas->GetObject().AddComponent<GraphicRaycaster>();
  receiver->SetEnabled(false);
  EXPECT_EQ(HitAt(420, 500), nullptr);
}

TEST_F(UiRaycastTest, AButtonClicksWhenTheTouchEndsOnItAndNeverWhenItCannot) {
  Canvas* canvas = MakeCanvas("Canvas");
  UiImage* image = Square("Button", canvas->GetTransform(), 300, 300);
  auto* button = image->GetObject().AddComponent<Button>();
  button->pressScale = 0.9f;
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  Frames(1);

  Input::SubmitMousePosition(300, 300);
  Input::SubmitMouseButton(0, true);
  Frames(1);
  EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
  EXPECT_NEAR(button->GetTransform().LocalScale().x, 0.9f, 1e-5f);
  EXPECT_EQ(image->GetColor(), button->pressedColor);
  Input::SubmitMouseButton(0, false);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(button->GetTransform().LocalScale().x, 1.0f, 1e-5f);

  // Pressed on, released off: no click.
  Input::SubmitMouseButton(0, true);
  Frames(1);
  Input::SubmitMousePosition(300, 5);
  Frames(1);
  Input::SubmitMouseButton(0, false);
  Frames(1);
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(false);
  Tap(300, 300);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
  EXPECT_EQ(image->GetColor(), button->disabledColor);
}

// A button remembers the canvas groups above it between frames: each change to the tree
// (a group added, moved under another parent, destroyed) or to a group's own settings
// shows in its state and look at the next frame.
TEST_F(UiRaycastTest, AButtonFollowsTheCanvasGroupsAboveItAsTheTreeChanges) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel =
      MakeRect("Panel", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
  RectTransform* other =
      MakeRect("Other", canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {1080, 1920});
  UiImage* image = Square("Button", panel->GetTransform(), 300, 300);
  auto* button = image->GetObject().AddComponent<Button>();
  // The look the frame's LateUpdate gave it, which must agree with its state.
  const auto look = [&] {
    Frames(1);
    const bool shownDisabled = image->GetColor() == button->disabledColor;
    EXPECT_EQ(shownDisabled, button->CurrentState() == Selectable::State::Disabled);
    return shownDisabled ? Selectable::State::Disabled : Selectable::State::Normal;
  };
  ASSERT_EQ(look(), Selectable::State::Normal);

  auto* group = panel->GetObject().AddComponent<CanvasGroup>();  // added after the first ask
  group->interactable = false;
  EXPECT_EQ(look(), Selectable::State::Disabled);
  group->SetEnabled(false);  // a disabled group does not count
  EXPECT_EQ(look(), Selectable::State::Normal);
  group->SetEnabled(true);
  EXPECT_EQ(look(), Selectable::State::Disabled);

  image->GetTransform().SetParent(&other->GetTransform());  // out from under the group
  EXPECT_EQ(look(), Selectable::State::Normal);
  image->GetTransform().SetParent(&panel->GetTransform());
  EXPECT_EQ(look(), Selectable::State::Disabled);

  // A group on the button that ignores the groups above decides alone.
  auto* own = image->GetObject().AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(look(), Selectable::State::Normal);
  own->ignoreParentGroups = false;
  EXPECT_EQ(look(), Selectable::State::Disabled);
  DestroyImmediate(group);  // gone: only the button's own group is left
  EXPECT_EQ(look(), Selectable::State::Normal);
  own->interactable = false;
  EXPECT_EQ(look(), Selectable::State::Disabled);
  Destroy(own);  // at the end of the frame
  Frames(1);
  EXPECT_EQ(look(), Selectable::State::Normal);
}

TEST_F(UiRaycastTest, AToggleFlipsAndShowsItsMark) {
  Canvas* canvas = MakeCanvas("Canvas");
  UiImage* box = Square("Toggle", canvas->GetTransform(), 300, 300);
  auto* toggle = box->GetObject().AddComponent<Toggle>();
  UiImage* mark = Square("Mark", box->GetTransform(), 100, 100);
  mark->raycastTarget = false;
  toggle->graphic = mark;
  std::vector<bool> seen;
  toggle->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
  Frames(1);
  Tap(300, 300);
  Tap(300, 300);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(mark->Enabled());
  toggle->SetIsOn(false, false);
  EXPECT_FALSE(mark->Enabled());
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UiRaycastTest, APressOnAnElementIsTheInterfacesUntilItIsLifted) {
  Canvas* canvas = MakeCanvas("Canvas");
  UiImage* image = Square("Pause", canvas->GetTransform(), 300, 300);
  auto* events = Object::Create("EventSystem")->AddComponent<ui::EventSystem>();
  Frames(1);
  Input::SubmitMousePosition(300, 300);
  Input::SubmitMouseButton(0, true);
  Frames(1);
  EXPECT_TRUE(events->HasSelection());
  EXPECT_EQ(events->CurrentSelectedGameObject(), &image->GetObject());
  EXPECT_TRUE(UiEventSystem::IsPointerOnInterface(0));
  Input::SubmitMousePosition(800, 1500);  // sliding off keeps it the interface's
  Frames(1);
  EXPECT_TRUE(UiEventSystem::IsPointerOnInterface(0));
  Input::SubmitMouseButton(0, false);
  Frames(1);
  EXPECT_FALSE(UiEventSystem::IsPointerOnInterface(0));
  // A press on nothing clears the selection.
  Input::SubmitMouseButton(0, true);
  Frames(1);
  EXPECT_FALSE(events->HasSelection());
  EXPECT_FALSE(UiEventSystem::IsPointerOnInterface(0));
}

}  // namespace uiraycasttest
