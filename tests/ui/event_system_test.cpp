// The event system: the current instance, the selection, and presses on targets.
#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "support/engine_fixture.h"
#include "ui/event_system.h"

namespace eventsystemtest {
using namespace platform;
using ui::EventSystem;
using ui::RaycastTarget;

// Records what the racer would see in its Update: made before the event system, so it
// updates first.
class SelectionProbe : public Component {
 public:
  // Tells a press that found no selection from a press the probe did not see: without it, a false
  // `selectedAtPress` would prove nothing.
  bool sawPress = false;
  bool selectedAtPress = false;

 protected:
  void Update() override {
    // True just in the frame of the press, so both flags keep what that frame showed until a test
    // resets them.
    if (!Input::GetMouseButtonDown(0)) return;
    sawPress = true;
    EventSystem* events = EventSystem::Current();
    // Current is null when no event system is enabled, hence the check before asking for the
    // selection.
    selectedAtPress = events && events->HasSelection();
  }
};

// One probe, one event system and one button, driven by submitted input. Input submitted before
// Frames is what that frame sees, so tests submit, run a frame and then look.
class EventSystemTest : public testsupport::EngineTest {
 protected:
  EventSystemTest() {
    // Input is shared by the whole process; without the reset, a button or finger held by an
    // earlier test would leak into this one.
    Input::Reset();
    probe = Object::Create("probe")->AddComponent<SelectionProbe>();
    events = Object::Create("EventSystem")->AddComponent<EventSystem>();
    // Covers x from 100 to 300 and y from 100 to 180. The coordinates in the tests are chosen
    // against these edges.
    button = AddTarget("button", {100, 100}, {200, 80});
  }

  RaycastTarget* AddTarget(const char* name, Vector2 position, Vector2 size) {
    auto* target = Object::Create(name)->AddComponent<RaycastTarget>();
    target->SetRect(position, size);
    return target;
  }
  // A tap of the primary pointer: pressed this frame, released the next.
  void PressAt(float x, float y) {
    Input::SubmitMousePosition(x, y);
    Input::SubmitMouseButton(0, true);
    Frames(1);
  }
  void Release() {
    Input::SubmitMouseButton(0, false);
    Frames(1);
  }

  SelectionProbe* probe;
  EventSystem* events;
  RaycastTarget* button;
};

TEST_F(EventSystemTest, TheCurrentInstanceIsTheLatestEnabledOne) {
  EXPECT_EQ(EventSystem::Current(), events);
  auto* second = Object::Create("second")->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::Current(), second);
  // Switching the latest one off brings the earlier one back, so the enabled instances have to be
  // remembered, not just the last.
  second->GetObject().SetActive(false);
  EXPECT_EQ(EventSystem::Current(), events);
  // With `second` still inactive and the first destroyed, none is left. The frame lets the
  // destruction take effect.
  Destroy(&events->GetObject());
  Frames(1);
  EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST_F(EventSystemTest, SelectingAndClearing) {
  EXPECT_FALSE(events->HasSelection());
  Object* element = Object::Create("element");
  // The element has no RaycastTarget: selecting from code works for any object, not just for those
  // a press can hit.
  events->SetSelectedGameObject(element);
  EXPECT_TRUE(events->HasSelection());
  EXPECT_EQ(events->CurrentSelectedGameObject(), element);
  events->SetSelectedGameObject(nullptr);
  EXPECT_FALSE(events->HasSelection());
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, APressOnATargetSelectsItBeforeAnyUpdate) {
  PressAt(150, 120);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &button->GetObject());
  ASSERT_TRUE(probe->sawPress);
  EXPECT_TRUE(probe->selectedAtPress)
      << "an Update earlier in the frame already sees the selection";
  Release();
  EXPECT_TRUE(events->HasSelection()) << "the selection outlasts the release";
}

TEST_F(EventSystemTest, APressElsewhereClearsTheSelection) {
  PressAt(100, 100);  // the corner counts
  Release();
  ASSERT_TRUE(events->HasSelection());
  // Still true from the first press, so it is cleared to make the assertion below speak of the
  // second one.
  probe->sawPress = false;
  // The button ends at x = 300, so 301 is just outside it while y = 120 is within its height.
  PressAt(301, 120);
  EXPECT_FALSE(events->HasSelection());
  ASSERT_TRUE(probe->sawPress);
  EXPECT_FALSE(probe->selectedAtPress) << "the racer sees the cleared selection on that press";
}

TEST_F(EventSystemTest, OnlyActiveTargetsTakePressesAndTheLatestIsOnTop) {
  // Covers 150 to 170 by 110 to 130, wholly within the button, so a press at (160, 120) lies on
  // both and the order decides.
  RaycastTarget* over = AddTarget("over", {150, 110}, {20, 20});
  PressAt(160, 120);
  Release();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &over->GetObject());

  // The two targets are retired in different ways, this one by its object and the button below by
  // its component. Both must stop taking presses.
  over->GetObject().SetActive(false);
  PressAt(160, 120);
  Release();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &button->GetObject());

  button->SetEnabled(false);
  PressAt(160, 120);
  EXPECT_FALSE(events->HasSelection());
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ATouchOfTheFirstFingerSelectsToo) {
  Input::SubmitTouch(0, TouchPhase::Began, {250, 170});
  Frames(1);
  EXPECT_EQ(events->CurrentSelectedGameObject(), &button->GetObject());
  // The first finger lifts and a second lands away from the button in the same frame. Taken for
  // the pointer, the second would clear the selection.
  Input::SubmitTouch(0, TouchPhase::Ended, {250, 170});
  Input::SubmitTouch(1, TouchPhase::Began, {900, 900});
  Frames(1);
  EXPECT_TRUE(events->HasSelection()) << "a second finger is not the pointer";
}

TEST_F(EventSystemTest, ADestroyedSelectionReadsAsNone) {
  PressAt(150, 120);
  ASSERT_TRUE(events->HasSelection());
  Destroy(&button->GetObject());
  Frames(1);
  EXPECT_FALSE(events->HasSelection());
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
  // Pressing the same spot again shows that the target's rectangle went too, not just the
  // remembered selection.
  PressAt(150, 120);
  EXPECT_FALSE(events->HasSelection()) << "its rectangle is gone with it";
}

TEST_F(EventSystemTest, ThePointerOverATarget) {
  // The button's far edge is at y = 180, so 179 is over it and 181 is not. No button is pressed:
  // hovering needs just the position.
  Input::SubmitMousePosition(120, 179);
  Frames(1);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  Input::SubmitMousePosition(120, 181);
  Frames(1);
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ADisabledEventSystemTakesNoPresses) {
  // Enabling it again is enough to make it take presses; nothing has to be set up anew.
  events->SetEnabled(false);
  PressAt(150, 120);
  Release();
  EXPECT_FALSE(events->HasSelection());
  events->SetEnabled(true);
  PressAt(150, 120);
  EXPECT_TRUE(events->HasSelection());
}

}  // namespace eventsystemtest
