#pragma once
// ScreenHUD: the heads-up display of a race, enabled through the screen manager when
// gameplay starts: the course map (a bar filled to the player's share of its path with
// the bean riding it and a flag at the finish), the pause button and the player's live
// place ("2nd / 4"), which becomes the big finishing place once over the line.
//
// Everything is a toolkit element of the screen's template (content/templates/screens/
// ScreenHUD.json); the screen only moves the map's fill and bean and fills in the place
// labels every frame. The pause button is a toolkit Button: a press on it is taken by the
// event system (the player's racer does not run) and its click raises Pause_OnPress, which
// the race flow binds while the race runs. The race progress bar (race::MapProgression)
// rides the map's track with an icon per racer; the race flow gives it the racers when
// the countdown begins and clears them at pre-start.
#include <cstdint>

#include "localisation/loc_ids.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "powers/super_power_hud_element.h"
#include "powers/super_power_hud_slots.h"
#include "race/map_progression.h"
#include "race/race_flow_screens.h"
#include "racers/path_follower_player.h"
#include "screens/default_button.h"
#include "ui/screen_base.h"

namespace screens {

// The string-table lines of places: an ordinal per ending ("[0]st", "[0]nd", "[0]rd",
// "[0]th") and the live place over the racer count ("[0] / [1]").
struct PlaceLines {
  static constexpr localisation::LocIDs First = localisation::LocIDs::Place_First;
  static constexpr localisation::LocIDs Second = localisation::LocIDs::Place_Second;
  static constexpr localisation::LocIDs Third = localisation::LocIDs::Place_Third;
  static constexpr localisation::LocIDs Other = localisation::LocIDs::Place_Other;
  static constexpr localisation::LocIDs OfRacers = localisation::LocIDs::Place_Of_Racers;
};

class ScreenHUD : public ui::ScreenBase, public race::IHUDScreen {
 public:
  static void DescribeFields(platform::FieldTable<ScreenHUD>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("mapFill", &ScreenHUD::mapFill)
        .Add("mapBean", &ScreenHUD::mapBean)
        .Add("pauseButton", &ScreenHUD::pauseButton)
        .Add("placeObject", &ScreenHUD::placeObject)
        .Add("placeLabel", &ScreenHUD::placeLabel)
        .Add("finishObject", &ScreenHUD::finishObject)
        .Add("finishLabel", &ScreenHUD::finishLabel)
        .Add("mapProgression", &ScreenHUD::mapProgression)
        .Add("superPowerHUDElements", &ScreenHUD::superPowerHUDElements);
  }

  // The map's filled share, a child of the track anchored to its left edge: its width
  // follows the progress.
  platform::Ref<platform::RectTransform> mapFill;
  // The bean riding the map, anchored to the track's left edge: it sits on the fill's end.
  platform::Ref<platform::RectTransform> mapBean;
  platform::Ref<platform::Button> pauseButton;
  // The live place's pill and label.
  platform::Ref<platform::Object> placeObject;
  platform::Ref<localisation::UILocLabelBase> placeLabel;
  // The finishing place, shown once over the line.
  platform::Ref<platform::Object> finishObject;
  platform::Ref<localisation::UILocLabelBase> finishLabel;
  // The racers' icons along the map.
  platform::Ref<race::MapProgression> mapProgression;
  // The in-race power buttons; slot 0 takes only a bean's own power.
  std::vector<platform::Ref<powers::SuperPowerHUDElement>> superPowerHUDElements;

  // What the HUD shows at one moment of a race.
  struct State {
    float progress = 0.0f;  // the player's share of its path, 0..1
    int place = 0;          // 1 = first; 0 = unknown
    int racers = 0;
    bool finished = false;  // the player is over the line
  };
  // The state now, from the level and its player racer.
  static State Current();

  // The ordinal line for a place: First for 1, 21, 31...; Second for 2, 22...; Third for
  // 3, 23...; Other for the rest and for 11, 12, 13 (and every place ending in them).
  static localisation::LocIDs OrdinalLine(int place);
  // The place as the table writes it ("2nd"); "" when unknown.
  static std::string OrdinalText(int place);
  // "2nd / 4"; "" when the place or the count is unknown.
  static std::string PlaceText(int place, int racers);

  // Shows `state` on the screen's elements.
  void Show(const State& state);

  // The pause button was tapped: raises Pause_OnPress.
  void ButtonEvent_Pause();

  // ---- the power buttons
  // A power chosen before the race takes its button (see powers::SuperPowerHUDSlots).
  bool EquipSuperPower(const powers::SuperPowersData* power, platform::Color backgroundColor,
                       platform::Color edgeColor) {
    return powerSlots.EquipSuperPower(power, backgroundColor, edgeColor);
  }
  void SetAllSuperPowersInteractable(bool interactable) {
    powerSlots.SetAllSuperPowersInteractable(interactable);
  }
  void ActivateSuperPowerFTUE() { powerSlots.ActivateSuperPowerFTUE(); }
  // The player's racer asks for the power introduction (a fire ahead): the button in slot
  // 0 is lifted above the pop-up that says to press it; closing the pop-up (the press
  // does) lets the race go on.
  void ShowSuperPowerIntroduction();
  const powers::SuperPowerHUDSlots& PowerSlots() const { return powerSlots; }

  // ---- race::IHUDScreen
  void DisableAllSuperPowers() override { powerSlots.DisableAllSuperPowers(); }
  void ResetAllSuperPowers() override { powerSlots.ResetAllSuperPowers(); }
  void SetMapRacers(const std::vector<platform::Ref<racers::PathFollower>>& racers) override;
  void ClearMapRacers() override;

  void Enable() override;
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void UpdateScreen() override;
  void OnDestroy() override;

 private:
  platform::EventToken clickToken;
  platform::Ref<platform::Button> subscribedButton;
  powers::SuperPowerHUDSlots powerSlots;
  platform::Ref<racers::PathFollowerPlayer> introductionPlayer;
  platform::EventToken introductionToken{};
  // What the labels show, so they are set again only when it changes.
  int shownPlace = -1, shownRacers = -1;
  bool shownFinished = false;
  // The track's size, read again only when the canvas changes shape (reading it lays the
  // interface out, which headless frames otherwise never need).
  platform::Vector2 trackSize;
  platform::Vector2 trackSizeForCanvas{-1.0f, -1.0f};
  // The fill's parent rect, found again only when the object tree changed.
  const platform::RectTransform* TrackOf(const platform::RectTransform& fill);
  platform::Ref<platform::RectTransform> track;
  const platform::RectTransform* trackFill = nullptr;
  uint64_t trackEpoch = 0;  // the engine's tree epoch `track` was found at; 0: never
};

// On the HUD: the power button the introduction lifts while it waits for the press, else
// `button` (pause).
class HUDDefaultButton : public DefaultButton {
 public:
  static void DescribeFields(platform::FieldTable<HUDDefaultButton>& t) {
    t.Add("button", &DefaultButton::button);
  }
  platform::Button* Target() const override;
};

}  // namespace screens
