// Text callouts: pooled labels placed in canvas, screen or world coordinates, shown for
// their time and then hidden for reuse.
#include <gtest/gtest.h>

#include "core/service_slot.h"
#include "localisation/text_callout_service.h"
#include "platform/engine/object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"
#include "ui/text_callout_manager.h"

namespace {
using namespace platform;
using ui::TextCalloutManager;
using Space = TextCalloutManager::CoordinatesType;

// Sets up a canvas and a manager that places its labels under it. Tests spawn callouts from a
// Request and read the result from the pool, whose entries keep the order in which they were first
// needed. Time passes only through Frames, so callouts spawned without a frame between them are
// all active together.
class TextCalloutTest : public testsupport::GameTest {
 protected:
  TextCalloutTest() {
    Object* canvasObject = Object::Create("Callouts");
    canvasObject->AddComponent<Canvas>();
    canvas = canvasObject->AddComponent<RectTransform>();
    manager = Object::Create("TextCalloutManager")->AddComponent<TextCalloutManager>();
    manager->calloutParent = canvas;
    // Spawn places callouts by the size of the canvas, so the layout is computed here, without
    // running a frame.
    UiSystem::UpdateLayout();
  }
  static TextCalloutManager::Request For(float seconds) {
    TextCalloutManager::Request request;
    request.displayTime = seconds;
    return request;
  }

  RectTransform* canvas = nullptr;
  TextCalloutManager* manager = nullptr;
};

TEST_F(TextCalloutTest, CalloutsArePooledShownForTheirTimeAndReused) {
  manager->Spawn("first", For(0.5f));
  manager->Spawn("second", For(1.0f));
  ASSERT_EQ(manager->Pool().size(), 2u) << "two at once take two labels";
  EXPECT_EQ(manager->ActiveCount(), 2);
  EXPECT_EQ(manager->Pool()[0].label->Text(), "first");
  // Past the first label's 0.5 s but short of the second's 1 s; the 30 frames that follow bring
  // the total to 1.25 s and end the second too.
  Frames(45);  // 0.75 s
  EXPECT_EQ(manager->ActiveCount(), 1);
  EXPECT_FALSE(manager->Pool()[0].label->GetObject().ActiveSelf())
      << "hidden once its time is over";
  EXPECT_TRUE(manager->Pool()[1].label->GetObject().ActiveSelf());
  Frames(30);
  EXPECT_EQ(manager->ActiveCount(), 0);

  manager->Spawn("third", For(1.0f));
  ASSERT_EQ(manager->Pool().size(), 2u) << "no new label while one is free";
  EXPECT_EQ(manager->Pool()[0].label->Text(), "third") << "the first free label is reused";

  // NaN needs its own case because it compares false with everything, so a plain test for zero or
  // less would let it through. The count stays at 1 for "third", which is still running.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    manager->Spawn("never", For(bad));
    EXPECT_EQ(manager->ActiveCount(), 1) << bad << " s shows nothing";
  }
  manager->Spawn("", For(1.0f));
  EXPECT_EQ(manager->ActiveCount(), 1) << "an empty text shows nothing";
}

TEST_F(TextCalloutTest, AWorldPointIsShownWhereTheCameraSeesItAndRisesToTheDefaultEnd) {
  auto* camera = Object::Create("Camera")->AddComponent<Camera>();
  camera->isMain = true;  // at the origin, looking down +Z
  TextCalloutManager::Request request = For(1.0f);
  request.spawnSpace = Space::GameCamera_World;
  request.startDisplayPos = Vector3{0.0f, 0.0f, 10.0f};
  manager->Spawn("ahead", request);
  ASSERT_EQ(manager->ActiveCount(), 1);
  // This reference is read only before the next Spawn, which may grow the pool.
  const auto& callout = manager->Pool()[0];
  EXPECT_NEAR(callout.startPos.x, 0.0f, 1e-3f) << "straight ahead: the canvas centre";
  EXPECT_NEAR(callout.startPos.y, 0.0f, 1e-3f);
  // The request sets no end position, so the manager's default height has to be filled in.
  EXPECT_FLOAT_EQ(callout.endPos.y, manager->defaultVerticalEndPos);

  request.startDisplayPos = Vector3{2.0f, 0.0f, 10.0f};
  manager->Spawn("right", request);
  ASSERT_EQ(manager->ActiveCount(), 2);
  EXPECT_GT(manager->Pool()[1].startPos.x, 0.0f) << "a point to the right is right of centre";

  // Dividing by a negative depth would still give a point on the screen, here the centre, so a
  // point behind the camera must be refused before it is placed. It takes no label either: the
  // corner callout below gets entry 2.
  request.startDisplayPos = Vector3{0.0f, 0.0f, -10.0f};
  manager->Spawn("behind", request);
  EXPECT_EQ(manager->ActiveCount(), 2) << "a point behind the camera is not shown";

  // Screen pixels: the bottom-left corner is half the canvas left and down of its centre.
  TextCalloutManager::Request corner = For(1.0f);
  corner.spawnSpace = Space::UICamera_Screen;
  corner.startDisplayPos = Vector3{0.0f, 0.0f, 0.0f};
  manager->Spawn("corner", corner);
  ASSERT_EQ(manager->ActiveCount(), 3);
  // Start positions are measured from the canvas centre while screen pixels count from the bottom
  // left, so pixel (0, 0) becomes minus half the width and height.
  EXPECT_FLOAT_EQ(manager->Pool()[2].startPos.x, -canvas->Width() * 0.5f);
  EXPECT_FLOAT_EQ(manager->Pool()[2].startPos.y, -canvas->Height() * 0.5f);
}

TEST_F(TextCalloutTest, TheLocalisationLayerShowsItsMessagesThroughIt) {
  auto* service = core::ServiceSlot<localisation::ITextCalloutService>::Current();
  // No test code registers the manager: creating the component is enough for the localisation
  // layer to find it through the slot.
  ASSERT_EQ(service, manager);
  // Only a text is passed, so the defaults for time and place must already give a visible callout.
  service->SpawnScreenText("Changed language to: French");
  ASSERT_EQ(manager->ActiveCount(), 1);
  EXPECT_EQ(manager->Pool()[0].label->Text(), "Changed language to: French");
}

}  // namespace
