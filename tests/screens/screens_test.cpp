// The race's screens, built from their shipped templates: the HUD's places, map and pause
// button, the countdown's number, the level loading and switching its screens, the log of
// screen changes, scripted taps placed on interface elements, and the default button that
// Enter presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/loc_test_support.h"
#include "localisation/ui_loc_label_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "race/level_gameplay.h"
#include "screens/default_button.h"
#include "screens/interface_taps.h"
#include "screens/screen_change_log.h"
#include "screens/screen_hud.h"
#include "screens/start_of_round_view.h"
#include "support/shipped_content.h"
#include "ui/event_system.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"

namespace screenstest {
namespace {
using namespace platform;
using screens::ScreenHUD;
using ui::ScreenType;

// The number is the time left rounded up and held at 1 or more: 2.01 shows 3, exactly 2.0 shows 2,
// and 0.0 still shows 1. The exact seconds are in the table because they are where rounding up and
// adding one would differ.
TEST(StartOfRoundViewNumber, ShowsTheWholeSecondsLeftRoundedUpNeverBelowOne) {
  const std::pair<float, int> cases[] = {{3.0f, 3}, {2.99f, 3}, {2.01f, 3}, {2.0f, 2}, {1.5f, 2},
                                         {1.0f, 1}, {0.2f, 1},  {0.0f, 1},  {4.0f, 4}};
  for (const auto& [left, shown] : cases)
    EXPECT_EQ(screens::StartOfRoundView::NumberShown(left), shown) << left;
  screens::StartOfRoundView view;
  view.popScale = 1.4f;
  // The three points up to 0.2 s fit a straight fall from popScale to 1: halfway, at 0.1 s, 1.4
  // has lost half of its 0.4 and reads 1.2. After that the scale stays at 1 for the rest of the
  // second.
  EXPECT_FLOAT_EQ(view.PopScaleAt(0.0f), 1.4f) << "big as its second begins";
  EXPECT_FLOAT_EQ(view.PopScaleAt(0.1f), 1.2f);
  EXPECT_FLOAT_EQ(view.PopScaleAt(0.2f), 1.0f) << "settled after a fifth of a second";
  EXPECT_FLOAT_EQ(view.PopScaleAt(0.9f), 1.0f);
}

// Gives each test the shipped screens and texts inside its own content folder, with a
// ScreenManager and an EventSystem running. No screen is loaded yet: that happens when a test
// calls MakeLevel, and ToGameplay then carries the level through its countdown.
class ScreensTest : public loctest::LocManagerTest {
 protected:
  ScreensTest() {
    // Input is process-wide, so it is cleared on the way in as well as on the way out; a script or
    // tap resolver left over would otherwise act on this test.
    Input::Reset();
    // These are copied before any level exists, because the screens are built from the test's own
    // content folder and not from the shipped one.
    for (const char* file : {"templates/screens/ScreenStartOfRound.json",
                             "templates/screens/ScreenHUD.json", "templates/ui/MapRacer.json",
                             "templates/ui/SuperPowerHUDElement.json", "data/ui/ui_atlas.json"})
      content.Write(file, testsupport::ReadShipped(file));
    WriteTable(testsupport::ReadShipped("CSVs/Loc_Strings.txt"));
    StartManager();
    Object* root = Object::Create("Screens");
    manager = root->AddComponent<ui::ScreenManager>();
    root->AddComponent<ui::EventSystem>();
  }
  ~ScreensTest() override { Input::Reset(); }

  // The object stays inactive while the fields are filled in, so the level first wakes with its
  // countdown time and screen list set. Its screens can be fetched as soon as this returns, before
  // a frame has run.
  race::LevelGameplay* MakeLevel() {
    Object* object = Object::Create("Level");
    object->SetActive(false);
    auto* level = object->AddComponent<race::LevelGameplay>();
    level->countdownTime = 1.0f;
    level->startRaceAtOnce = true;  // from its menu straight into the race
    level->screensToLoad = {{ScreenType::ScreenStartOfRound, {"screens/ScreenStartOfRound"}},
                            {ScreenType::ScreenHUD, {"screens/ScreenHUD"}}};
    object->SetActive(true);
    return level;
  }
  ScreenHUD* Hud() const { return manager->GetScreen<ScreenHUD>(ScreenType::ScreenHUD); }
  // Runs frames until gameplay is on (the countdown is a second).
  void ToGameplay(race::LevelGameplay& level) {
    // The limit of 120 frames keeps a level that never starts from hanging the test. Running out
    // is not reported here, so a test that depends on gameplay has to check IsGameplayActive
    // itself.
    for (int i = 0; i < 120 && !level.IsGameplayActive(); ++i) Frames(1);
  }

  // Borrowed: the component belongs to the "Screens" object.
  ui::ScreenManager* manager = nullptr;
};

TEST_F(ScreensTest, PlacesReadAsTheTablesOrdinalsOverTheRacerCount) {
  struct Case {
    int place, racers;
    const char* placeText;
    const char* ordinal;
  };
  // The last digit picks the ending except for 11, 12, 13 and 111, which take "th". Place 0 gives
  // no text at all, while a racer count of 0 empties only the "place / racers" text: the ordinal
  // does not depend on the count.
  const Case cases[] = {
      {1, 4, "1st / 4", "1st"},
      {2, 4, "2nd / 4", "2nd"},
      {3, 8, "3rd / 8", "3rd"},
      {4, 8, "4th / 8", "4th"},
      {11, 12, "11th / 12", "11th"},
      {12, 12, "12th / 12", "12th"},
      {13, 30, "13th / 30", "13th"},
      {21, 30, "21st / 30", "21st"},
      {22, 30, "22nd / 30", "22nd"},
      {111, 200, "111th / 200", "111th"},
      {0, 4, "", ""},
      {2, 0, "", "2nd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenHUD::PlaceText(c.place, c.racers), c.placeText) << c.place << "/" << c.racers;
    EXPECT_EQ(ScreenHUD::OrdinalText(c.place), c.ordinal) << c.place;
  }
}

TEST_F(ScreensTest, TheHUDShowsThePlaceTheMapAndOverTheLineTheFinishingPlace) {
  MakeLevel();
  ScreenHUD* hud = Hud();
  ASSERT_NE(hud, nullptr);
  // Enabled by hand, without running the level to gameplay, so that only the states passed to Show
  // decide what the HUD displays.
  hud->Enable();
  UiSystem::UpdateLayout();
  // Shows a state and lays the screen out (no frames: the HUD would show the race's own).
  auto show = [&](ScreenHUD::State state) {
    hud->Show(state);
    UiSystem::UpdateLayout();
  };
  // A missing element or one without a label reads as "(none)", which makes the comparison fail
  // with a readable value instead of dereferencing null.
  auto text = [&](const char* path) {
    Transform* found = hud->GetTransform().Find(path);
    const auto* label = found ? found->GetObject().GetComponent<UiText>() : nullptr;
    return label ? label->Text() : std::string("(none)");
  };
  Object& place = hud->GetTransform().Find("Place")->GetObject();
  Object& finish = hud->GetTransform().Find("FinishPlace")->GetObject();
  auto* fill =
      hud->GetTransform().Find("CourseMap/Track/Fill")->GetObject().GetComponent<RectTransform>();
  auto* bean =
      hud->GetTransform().Find("CourseMap/Track/Bean")->GetObject().GetComponent<RectTransform>();
  // Fetched while the fill is still in place: the fill is moved to another parent further down,
  // and the track is needed to put it back.
  auto* track = fill->ParentRect();

  // The state holds the progress, the place, the racer count and whether the race is finished.
  // With no racers the place is hidden, and at no progress the fill is as wide as the track is
  // high.
  show({0.0f, 0, 0, false});
  EXPECT_FALSE(place.ActiveSelf()) << "no place before the racers are known";
  EXPECT_FLOAT_EQ(fill->Width(), track->Height()) << "a round end at the start";

  show({0.5f, 2, 4, false});
  EXPECT_TRUE(place.ActiveSelf());
  EXPECT_FALSE(finish.ActiveSelf());
  EXPECT_EQ(text("Place/Text"), "2nd / 4");
  // Only the width beyond the round end grows with progress. On a track 400 wide and 40 high, half
  // way would be 40 + 360 * 0.5 = 220.
  EXPECT_FLOAT_EQ(fill->Width(), track->Height() + (track->Width() - track->Height()) * 0.5f);
  // The bean's centre sits half a track height in from the fill's right edge, which is the middle
  // of the round end.
  EXPECT_FLOAT_EQ(bean->CanvasCenter().x,
                  fill->CanvasCenter().x + fill->Width() * 0.5f - track->Height() * 0.5f)
      << "the bean rides the fill's end";

  // Finishing swaps the two elements: the running place goes, and the finishing place shows the
  // ordinal alone, without the racer count.
  show({1.0f, 1, 4, true});
  EXPECT_FALSE(place.ActiveSelf());
  EXPECT_TRUE(finish.ActiveSelf());
  EXPECT_EQ(text("FinishPlace/Text"), "1st");
  EXPECT_FLOAT_EQ(fill->Width(), track->Width());
  show({7.0f, 3, 4, true});  // progress out of range is held to the track
  EXPECT_FLOAT_EQ(fill->Width(), track->Width());
  EXPECT_EQ(text("FinishPlace/Text"), "3rd");

  // Moved out from under every rect, the fill has no track any more: it is left alone.
  Object* loose = Object::Create("Loose");
  // "Loose" is created without a RectTransform, so the fill has no parent rect to measure against.
  fill->GetTransform().SetParent(&loose->GetTransform());
  const Vector2 kept = fill->SizeDelta();
  // The fill was last at full width, so progress 0 would visibly shrink it if it were still
  // resized. The stored size is compared exactly because it must not be touched at all.
  show({0.0f, 3, 4, true});
  EXPECT_EQ(fill->SizeDelta().x, kept.x);
  EXPECT_EQ(fill->SizeDelta().y, kept.y);
  // Back on its track, it follows the progress again.
  fill->GetTransform().SetParent(&track->GetTransform());
  // This state equals the one shown just before, so showing an unchanged state must still resize
  // the fill.
  show({0.0f, 3, 4, true});
  EXPECT_FLOAT_EQ(fill->Width(), track->Height());
}

TEST_F(ScreensTest, TheLevelLoadsItsScreensCountsDownOnOneAndRacesOnTheHUD) {
  race::LevelGameplay* level = MakeLevel();
  ASSERT_NE(Hud(), nullptr) << "loaded when the level is created";
  auto* countdown = manager->GetScreen<ui::ScreenStartOfRound>(ScreenType::ScreenStartOfRound);
  ASSERT_NE(countdown, nullptr);
  EXPECT_FALSE(Hud()->IsEnabled()) << "screens start disabled";
  // Looks at the canvas, which is a separate switch from the screen's own IsEnabled; the test
  // checks that the two agree.
  auto shown = [](const ui::ScreenBase* screen) {
    return screen->GetObject().GetComponent<Canvas>()->Enabled();
  };
  EXPECT_FALSE(shown(Hud()));

  screens::ScreenChangeLog log;
  // The first poll finds both screens loaded but disabled and must record nothing: being loaded is
  // not a change.
  log.Poll(0.0);
  EXPECT_TRUE(log.Changes().empty());
  Frames(1);
  log.Poll(1.0);
  EXPECT_TRUE(countdown->IsEnabled());
  Frames(1);
  EXPECT_TRUE(shown(countdown));
  Transform* number = countdown->GetTransform().Find("Number");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetObject().GetComponent<UiText>()->Text(), "1") << "a one-second countdown";
  EXPECT_EQ(screens::ScreenChangeLog::ActiveScreen(), "ScreenStartOfRound");
  ToGameplay(*level);
  ASSERT_TRUE(level->IsGameplayActive());
  // The log stamps changes with the time handed to Poll, not with the moment they happened. The
  // countdown going and the HUD coming both fall between two polls, so both carry 2.0.
  log.Poll(2.0);
  EXPECT_FALSE(countdown->IsEnabled());
  EXPECT_TRUE(Hud()->IsEnabled());
  EXPECT_TRUE(shown(Hud())) << "an enabled screen shows its canvas";
  EXPECT_EQ(screens::ScreenChangeLog::ActiveScreen(), "ScreenHUD");
  // Takes effect within the call: the HUD is already off at the next poll, with no frame run in
  // between.
  level->TransitionToEndOfRound();
  log.Poll(3.0);
  EXPECT_FALSE(Hud()->IsEnabled()) << "the round's end takes the HUD away";
  EXPECT_FALSE(shown(Hud()));

  struct Expected {
    double time;
    ScreenType screen;
    bool enabled;
  };
  // The order within one poll counts too: at 2.0 the HUD's arrival is listed before the
  // countdown's departure.
  const Expected expected[] = {{1.0, ScreenType::ScreenStartOfRound, true},
                               {2.0, ScreenType::ScreenHUD, true},
                               {2.0, ScreenType::ScreenStartOfRound, false},
                               {3.0, ScreenType::ScreenHUD, false}};
  // Asserted rather than expected, since the loop below indexes the log by the expected count.
  ASSERT_EQ(log.Changes().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(log.Changes()[i].time, expected[i].time) << i;
    EXPECT_EQ(log.Changes()[i].screen, expected[i].screen) << i;
    EXPECT_EQ(log.Changes()[i].enabled, expected[i].enabled) << i;
  }

  // A second level (the next scene) does not load the screens again.
  ScreenHUD* first = Hud();
  MakeLevel();
  // Compares addresses: a reloaded HUD would be a different object even if it looked the same.
  EXPECT_EQ(Hud(), first);
}

TEST_F(ScreensTest, ATapIsPlacedOnTheCentreOfTheNamedElementOrSaysWhatIsMissing) {
  Input::SetScreenSize(540, 960);  // half the reference
  race::LevelGameplay* level = MakeLevel();
  InputScript::Step tap;
  tap.action = InputScript::Action::Tap;
  std::string error;

  tap.path = "ScreenHUD/PauseButton";
  EXPECT_FALSE(screens::ResolveInterfaceTap(tap, error));
  EXPECT_EQ(error, "the element is not on screen") << "the HUD is not up during the countdown";
  ToGameplay(*level);
  Frames(1);
  error.clear();
  const auto at = screens::ResolveInterfaceTap(tap, error);
  ASSERT_TRUE(at) << error;
  // The button: 150 units square, 48 from the top and right edges; at half scale on a
  // screen counted from the bottom.
  EXPECT_FLOAT_EQ(at->x, (1080.0f - 48.0f - 75.0f) * 0.5f);
  EXPECT_FLOAT_EQ(at->y, 960.0f - (48.0f + 75.0f) * 0.5f);

  struct Case {
    const char* path;
    const char* error;
  };
  // Each row fails one stage later than the one before: the screen's name, whether that screen is
  // loaded, the path inside it, and whether the element can be touched. "None" is refused like an
  // unknown name.
  const Case cases[] = {
      {"ScreenNope/PauseButton", "\"ScreenNope\" is not a screen type"},
      {"None/PauseButton", "\"None\" is not a screen type"},
      {"ScreenPause/ResumeButton", "the screen ScreenPause is not loaded"},
      {"ScreenHUD/Nope", "no interface element at that path"},
      {"ScreenHUD", "the element takes no touches"},
  };
  for (const Case& c : cases) {
    tap.path = c.path;
    // The error is not cleared between rows, so each failure has to replace the previous text and
    // not add to it.
    EXPECT_FALSE(screens::ResolveInterfaceTap(tap, error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }

  // Without a path the step's point is used, in reference units counted from the top: (100, 200)
  // becomes x = 100 * 0.5 = 50 and y = 960 - 200 * 0.5 = 860.
  tap.path.clear();
  tap.point = {100.0f, 200.0f};
  const auto point = screens::ResolveInterfaceTap(tap, error);
  ASSERT_TRUE(point);
  EXPECT_FLOAT_EQ(point->x, 50.0f);
  EXPECT_FLOAT_EQ(point->y, 860.0f);
}

TEST_F(ScreensTest, ATapOnThePauseButtonPressesItAndNothingElse) {
  race::LevelGameplay* level = MakeLevel();
  ToGameplay(*level);
  int pauses = 0;
  Hud()->Pause_OnPress.Subscribe([&] { ++pauses; });
  // Lets scripted taps name interface elements. The resolver is process-wide and is taken away
  // again by the fixture's Input::Reset.
  screens::UseInterfaceTaps();
  std::string error;
  // Times count from the engine's start; the countdown is over after about a second.
  auto script = InputScript::Parse(
      "2 tap ScreenHUD/PauseButton\n"
      "2.5 tap 540 1500\n",  // the open course
      error);
  ASSERT_TRUE(script) << error;
  Input::PlayScript(*script);
  const ui::EventSystem* events = ui::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  bool selectedOnPress = false;
  // These frames, on top of those spent in the countdown, have to last past the second tap at 2.5
  // s; otherwise a count of one press would prove nothing about the open course.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    // The selection is sampled in the frame the press goes down, because it is gone again by the
    // end of the run. Once seen, the flag stays set, so the second tap cannot undo it.
    if (Input::GetMouseButtonDown(0) && !selectedOnPress)
      selectedOnPress = events->CurrentSelectedGameObject() ==
                        &Hud()->GetTransform().Find("PauseButton")->GetObject();
  }
  EXPECT_EQ(Input::ScriptError(), "");
  EXPECT_TRUE(selectedOnPress) << "the press selects the button, so no racer takes it";
  EXPECT_EQ(pauses, 1) << "the tap on the open course presses nothing";
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(ScreensTest, EnterPressesTheDefaultButtonOfTheTopScreenOnly) {
  MakeLevel();
  ScreenHUD* hud = Hud();
  ASSERT_NE(hud, nullptr);
  int pauses = 0, tops = 0;
  hud->Pause_OnPress.Subscribe([&] { ++pauses; });
  // The key is released and a frame run after each press, so that the next call counts as a new
  // press and not as a key still held.
  auto enter = [&] {
    Input::SubmitKey(KeyCode::Return, true);
    Frames(1);
    Input::SubmitKey(KeyCode::Return, false);
    Frames(1);
  };
  enter();
  EXPECT_EQ(pauses, 0) << "the HUD is not on screen";
  hud->Enable();
  Frames(1);
  EXPECT_EQ(screens::DefaultButton::Current(), hud->pauseButton.Get());
  enter();
  EXPECT_EQ(pauses, 1);

  // A screen over the HUD, with its own default button.
  Object* top = Object::Create("Top");
  // Inactive until its button is assigned, so the default button never comes up without one.
  top->SetActive(false);
  top->AddComponent<RectTransform>();
  // The sorting order is what puts this screen over the HUD, and so first in line for Enter.
  top->AddComponent<Canvas>()->sortingOrder = 100;
  Object* ok = Object::Create("Ok", &top->GetTransform());
  ok->AddComponent<RectTransform>();
  ok->AddComponent<UiImage>();
  auto* okButton = ok->AddComponent<Button>();
  okButton->onClick.Subscribe([&] { ++tops; });
  top->AddComponent<screens::DefaultButton>()->button = okButton;
  top->SetActive(true);
  Frames(1);
  enter();
  EXPECT_EQ(tops, 1);
  EXPECT_EQ(pauses, 1) << "one press per Enter, on the top screen";

  okButton->SetInteractable(false);
  enter();
  EXPECT_EQ(tops, 1);
  EXPECT_EQ(pauses, 2) << "a default button that cannot be pressed passes Enter down";
  // Made pressable again so that the hidden canvas is the only reason for the next Enter to pass
  // down to the HUD.
  okButton->SetInteractable(true);
  top->GetComponent<Canvas>()->SetEnabled(false);
  enter();
  EXPECT_EQ(tops, 1) << "a hidden screen's button is not pressed";
  EXPECT_EQ(pauses, 3);
  // The upper screen is still hidden, so with the HUD off no candidate is left: Enter presses
  // nothing and Current is null.
  hud->Disable();
  enter();
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(screens::DefaultButton::Current(), nullptr);
}

}  // namespace
}  // namespace screenstest
