// The shipped screen manager: its screen canvas, top canvas and fader, and what a touch on
// the middle of the screen reaches as the fader covers and reveals the game.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "support/game_fixture.h"
#include "support/shipped_content.h"
#include "ui/screen_manager.h"

namespace screenmanagertemplatetest {
namespace {
using namespace platform;
using ui::ScreenManager;

// Copies the shipped screen manager, its pop-ups and their data into the test's own content folder
// and makes it from there, so the shipped files themselves are under test. Touches are then cast
// at the canvas to see which graphic is on top.
class ShippedScreenManagerTest : public testsupport::GameTest {
 protected:
  ShippedScreenManagerTest() {
    WriteTemplate("managers/ScreenManager",
                  testsupport::ReadShipped("templates/managers/ScreenManager.json"));
    // The pop-ups it holds.
    for (const char* file :
         {"templates/screens/ScreenTextPopup.json", "templates/screens/ScreenConfirmation.json",
          "templates/screens/ScreenRewards.json", "templates/screens/ScreenLoading.json",
          "data/ui/ui_atlas.json", "data/ui/currency_icons.json"})
      content.Write(file, testsupport::ReadShipped(file));
    // Set, and run for one frame, before the manager is made, so that its canvases are laid out
    // for this tall screen from the start.
    Input::SetScreenSize(1080, 2340);
    Frames(1);
    Object* made = Instantiate(TemplateRef{"managers/ScreenManager"});
    // Stays null when the template gives no object or has no ScreenManager. The tests check for
    // that first, so a broken template fails instead of crashing.
    screens = made ? made->GetComponent<ScreenManager>() : nullptr;
  }
  // A full-screen button-like image under `parent`.
  Object* FullScreenImage(const char* name, Transform& parent) {
    Object* o = Object::Create(name, &parent);
    // StretchToParent fills whatever `parent` is, so the image covers the screen just when its
    // parent does.
    o->AddComponent<RectTransform>()->StretchToParent();
    o->AddComponent<UiImage>();
    return o;
  }
  // What a touch in the middle of the screen lands on.
  Object* HitInTheMiddle() {
    // The frame brings layout and drawing order up to date; without it, the cast could hit what
    // stood there before the last change.
    Frames(1);
    // Half the canvas size, in canvas units and not in screen pixels, as the cast is made in the
    // canvas's space.
    const Vector2 middle = Canvas::CanvasSize() * 0.5f;
    Graphic* g = UiEventSystem::Raycast(middle).graphic;
    return g ? &g->GetObject() : nullptr;
  }
  void Fade(bool down) {
    RoutineHandle fade = down ? screens->FadeDown(0.0f) : screens->FadeUp(0.0f);
    // Even a fade of no duration needs a few frames to finish. The cap turns a stuck fade into a
    // failure instead of an endless loop.
    for (int i = 0; i < 10 && fade.IsRunning(); ++i) Frames(1);
    // A failed ASSERT in a helper leaves the helper alone: the calling test goes on and reports
    // its own failures as well.
    ASSERT_FALSE(fade.IsRunning());
  }
  ScreenManager* screens = nullptr;
};

TEST_F(ShippedScreenManagerTest, TheScreenCanvasTopCanvasAndFaderAreSetAndDrawInThatOrder) {
  // The references are asserted one by one before they are used, so a field left unset in the
  // template is named in the failure.
  ASSERT_NE(screens, nullptr);
  Transform* screenParent = screens->screenMainCanvasParent.Get();
  ASSERT_NE(screenParent, nullptr);
  Canvas* screenCanvas = screenParent->GetObject().GetComponent<Canvas>();
  ASSERT_NE(screenCanvas, nullptr);
  Canvas* top = screens->topCanvas.Get();
  ASSERT_NE(top, nullptr);
  CanvasGroup* fader = screens->faderCanvasGroup.Get();
  ASSERT_NE(fader, nullptr);
  Canvas* faderCanvas = fader->GetObject().GetComponent<Canvas>();
  ASSERT_NE(faderCanvas, nullptr);
  // Sorting orders are compared across canvases below, which makes sense just when none of them is
  // nested in another.
  for (Canvas* c : {screenCanvas, top, faderCanvas}) EXPECT_TRUE(c->IsRootCanvas());
  // Strictly less both times: with equal orders, which canvas came out on top would not be settled
  // by the template.
  EXPECT_LT(screenCanvas->EffectiveSortingOrder(), top->EffectiveSortingOrder());
  EXPECT_LT(top->EffectiveSortingOrder(), faderCanvas->EffectiveSortingOrder());
  EXPECT_EQ(fader->Alpha(), 0.0f) << "the game starts revealed";
  EXPECT_FALSE(fader->BlocksRaycasts());
}

TEST_F(ShippedScreenManagerTest, TheFaderCoversTheWholeScreenAndTakesTouchesOnlyWhileDown) {
  ASSERT_NE(screens, nullptr);
  ASSERT_NE(screens->screenMainCanvasParent.Get(), nullptr);
  // Put under the screens' parent, as a real screen would be, so it competes with the fader
  // through the canvases' sorting orders.
  Object* button = FullScreenImage("Button", *screens->screenMainCanvasParent.Get());
  EXPECT_EQ(HitInTheMiddle(), button);

  Fade(true);
  Object* cover = HitInTheMiddle();
  ASSERT_NE(cover, nullptr);
  EXPECT_NE(cover, button) << "covered, the fader takes the touch";
  // The touch must land on something that belongs to the fader, not merely on something other than
  // the button.
  EXPECT_TRUE(cover->GetTransform().IsChildOf(&screens->faderCanvasGroup->GetTransform()));
  auto* coverRect = cover->GetComponent<RectTransform>();
  ASSERT_NE(coverRect, nullptr);
  // The cover has to match the canvas in both directions, or a strip at the edge would show the
  // game and take touches.
  EXPECT_FLOAT_EQ(coverRect->Width(), Canvas::CanvasSize().x);
  EXPECT_FLOAT_EQ(coverRect->Height(), Canvas::CanvasSize().y);
  auto* coverImage = cover->GetComponent<UiImage>();
  ASSERT_NE(coverImage, nullptr);
  // Fading works through the group's alpha, so the image's own alpha has to be full for the game
  // to be hidden at the end.
  EXPECT_EQ(coverImage->color.a, 1.0f) << "an opaque cover";

  Fade(false);
  // Revealed, the fader lets touches through again and the button beneath gets them.
  EXPECT_EQ(HitInTheMiddle(), button);
}

TEST_F(ShippedScreenManagerTest, AnItemLiftedToTheTopCanvasIsAboveTheScreensAndBelowTheFader) {
  ASSERT_NE(screens, nullptr);
  ASSERT_NE(screens->screenMainCanvasParent.Get(), nullptr);
  Transform& screenParent = *screens->screenMainCanvasParent.Get();
  // A button in a corner panel of the HUD, under a tutorial's overlay.
  Object* hud = FullScreenImage("Hud", screenParent);
  auto* panel = Object::Create("Panel", &hud->GetTransform())->AddComponent<RectTransform>();
  // Anchored to a corner and shifted from it, so the button's place depends on its parent. Moving
  // it to another parent without correcting for that would make it jump.
  panel->SetAnchors({1, 0}, {1, 0});
  panel->SetAnchoredPosition({-300, 400});
  panel->SetSizeDelta({500, 500});
  Object* power = Object::Create("PowerButton", &panel->GetTransform());
  auto* powerRect = power->AddComponent<RectTransform>();
  powerRect->SetAnchoredPosition({50, -20});
  powerRect->SetSizeDelta({200, 200});
  power->AddComponent<UiImage>();
  // A sibling added after the button. It gives an order to check when the button comes back.
  Object* later = FullScreenImage("Later", panel->GetTransform());
  Object* overlay = FullScreenImage("Overlay", screenParent);
  Frames(1);
  // Taken before the lift; all later checks compare with this place or cast at it.
  const Vector2 atHome = powerRect->CanvasCenter();
  // The overlay was added to the screens' parent after the HUD, so it lies above the whole HUD,
  // the button included.
  EXPECT_EQ(UiEventSystem::Raycast(atHome).graphic, overlay->GetComponent<UiImage>());

  // A static call: it finds the manager by itself, so callers such as a tutorial need no reference
  // to it.
  ScreenManager::MoveItemToTopCanvas(&power->GetTransform());
  Frames(1);
  EXPECT_NEAR(powerRect->CanvasCenter().x, atHome.x, 1e-2f) << "lifted, it stays in place";
  EXPECT_NEAR(powerRect->CanvasCenter().y, atHome.y, 1e-2f);
  EXPECT_EQ(UiEventSystem::Raycast(atHome).graphic, power->GetComponent<UiImage>());
  Fade(true);
  Frames(1);
  EXPECT_NE(UiEventSystem::Raycast(atHome).graphic, power->GetComponent<UiImage>())
      << "the fader covers the top canvas too";
  // The game is revealed before the item is put back, as the last cast has to reach the overlay
  // and not the fader.
  Fade(false);

  // Takes no argument: the manager remembers which item was lifted and from where.
  ScreenManager::RemoveItemToTopCanvas();
  Frames(1);
  // The parent alone is not enough. Put back as the last child, the button would be drawn over
  // `later`, which the index check below rules out.
  EXPECT_EQ(power->GetTransform().Parent(), &panel->GetTransform());
  EXPECT_LT(power->GetTransform().GetSiblingIndex(), later->GetTransform().GetSiblingIndex())
      << "back where it stood among its siblings";
  EXPECT_NEAR(powerRect->CanvasCenter().x, atHome.x, 1e-2f);
  EXPECT_NEAR(powerRect->CanvasCenter().y, atHome.y, 1e-2f);
  EXPECT_EQ(UiEventSystem::Raycast(atHome).graphic, overlay->GetComponent<UiImage>());
}

}  // namespace
}  // namespace screenmanagertemplatetest
