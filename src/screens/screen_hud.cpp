/*
 * Samples the race into a State every frame and draws it: Current reads the racers, and Show sizes
 * the map's fill, places the bean and switches the place elements. The track lookup, its size and
 * the label texts are cached between frames. Enable invalidates the label cache and ties the power
 * introduction to the present race's player, while OnDestroy drops the subscriptions.
 * HUDDefaultButton reads the same power slots to choose the default button during the
 * introduction.
 */
#include "screens/screen_hud.h"

#include <algorithm>

#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas.h"
#include "powers/super_power_manager.h"
#include "race/level_gameplay.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenHUD);
SK_REGISTER_COMPONENT(HUDDefaultButton);

using localisation::LocIDs;
using localisation::LocManager;

LocIDs ScreenHUD::OrdinalLine(int place) {
  const int lastTwo = place % 100;
  // The teens must be caught before the last digit is looked at: 112 ends in 12 and gives Other,
  // where its final 2 alone would give Second. 121 ends in 21, passes this test and gives First.
  if (lastTwo >= 11 && lastTwo <= 13) return PlaceLines::Other;
  switch (place % 10) {
    case 1:
      return PlaceLines::First;
    case 2:
      return PlaceLines::Second;
    case 3:
      return PlaceLines::Third;
    default:
      return PlaceLines::Other;
  }
}

std::string ScreenHUD::OrdinalText(int place) {
  if (place <= 0) return "";
  return LocManager::Get(OrdinalLine(place), {std::to_string(place)});
}

std::string ScreenHUD::PlaceText(int place, int racers) {
  if (place <= 0 || racers <= 0) return "";
  return LocManager::Get(PlaceLines::OfRacers, {OrdinalText(place), std::to_string(racers)});
}

ScreenHUD::State ScreenHUD::Current() {
  State state;
  const race::LevelGameplay* level = race::LevelGameplay::Instance();
  // Without a level the defaults stand, and their place of 0 makes Show hide both place elements.
  if (!level) return state;
  for (const auto& ref : level->AllBeans()) {
    const racers::PathFollower* racer = ref.Get();
    // Empty references are skipped before the count, so the racer total covers just the racers
    // that still resolve.
    if (!racer) continue;
    ++state.racers;
    if (racer->IsPlayer()) {
      state.progress = racer->PercentageTravelledOnCurrentPath();
      state.place = racer->PodiumPosition();
      state.finished = racer->HasFinishedRace();
    }
  }
  return state;
}

void ScreenHUD::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!pauseButton) problems.push_back("field \"pauseButton\": the HUD needs its pause button");
}

void ScreenHUD::Initialise() {
  ui::ScreenBase::Initialise();
  if (platform::Button* button = pauseButton.Get()) {
    clickToken = button->onClick.Subscribe([this] { ButtonEvent_Pause(); });
    // OnDestroy unsubscribes from this remembered button, not from pauseButton, which is a public
    // field and may point elsewhere by then.
    subscribedButton = button;
  }
  powerSlots.elements = superPowerHUDElements;
  powerSlots.Initialise();
}

void ScreenHUD::OnDestroy() {
  if (platform::Button* button = subscribedButton.Get()) button->onClick.Unsubscribe(clickToken);
  subscribedButton = nullptr;
  powerSlots.Release();
  if (racers::PathFollowerPlayer* player = introductionPlayer.Get())
    player->OnSuperPowerTutorialRequested.Unsubscribe(introductionToken);
  introductionPlayer = nullptr;
  ui::ScreenBase::OnDestroy();
}

void ScreenHUD::Enable() {
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  // Current never yields a racer count of -1, so the next Show gets past its early return and
  // writes the labels, even if the place is the same as in the last race.
  shownPlace = shownRacers = -1;
  powerSlots.OnScreenEnabled();
  // The race's player asks this HUD for the power introduction, while a power button
  // holds a power to press (without one the introduction would hold the race for nothing).
  racers::PathFollowerPlayer* player = nullptr;
  if (race::LevelGameplay* level = race::LevelGameplay::Instance()) player = level->Player();
  // Dropping the player here also makes the block below remove a subscription left from an earlier
  // enabling.
  if (!powerSlots.EquippedElement()) player = nullptr;
  // Enabling again with the same player keeps the one subscription; a second would open the pop-up
  // twice for one request. For a different player the old subscription goes first, while
  // introductionToken still belongs to it.
  if (player != introductionPlayer.Get()) {
    if (racers::PathFollowerPlayer* old = introductionPlayer.Get())
      old->OnSuperPowerTutorialRequested.Unsubscribe(introductionToken);
    introductionPlayer = player;
    if (player)
      introductionToken =
          player->OnSuperPowerTutorialRequested.Subscribe([this] { ShowSuperPowerIntroduction(); });
  }
  Show(Current());
}

platform::Button* HUDDefaultButton::Target() const {
  // Each step may fail: no manager, no introduction running, no HUD on this object, no pressable
  // slot or no button on it. Any of these falls through to the ordinary default button.
  if (powers::SuperPowerManager::HasInstance() && powers::SuperPowerManager::IsFTUEActive())
    if (const auto* hud = GetObject().GetComponent<ScreenHUD>())
      if (const powers::SuperPowerHUDElement* power = hud->PowerSlots().PressableElement())
        if (platform::Button* button = power->activateButton.Get()) return button;
  return DefaultButton::Target();
}

void ScreenHUD::ShowSuperPowerIntroduction() {
  ActivateSuperPowerFTUE();
  if (!ui::ScreenManager::HasInstance()) return;
  // The callback carries its own reference to the player instead of this screen, and resolves it
  // only when the pop-up closes, so a player that is gone by then is skipped.
  platform::Ref<racers::PathFollowerPlayer> player = introductionPlayer;
  ui::ScreenManager::Instance()->EnableTextPopupScreenWithManualClose(
      [player] {
        if (racers::PathFollowerPlayer* p = player.Get()) p->DismissSuperPowerTutorial();
      },
      localisation::LocIDs::FTUE_SuperPower_Activate_Header, "",
      localisation::LocIDs::FTUE_SuperPower_Activate_Body, "");
}

void ScreenHUD::UpdateScreen() { Show(Current()); }

const platform::RectTransform* ScreenHUD::TrackOf(const platform::RectTransform& fill) {
  const uint64_t now = platform::Engine::Current().TreeEpoch();
  // The fill's address is compared as well as the epoch, so a different fill never gets the
  // previous one's track. trackFill starts as null, which forces the first lookup.
  if (now != trackEpoch || &fill != trackFill) {
    track = platform::Ref<platform::RectTransform>(fill.ParentRect());
    trackFill = &fill;
    trackEpoch = now;
  }
  return track.Get();
}

void ScreenHUD::Show(const State& state) {
  // The fill grows from a round end at the start to the whole track at the finish; the
  // bean rides its right end.
  const float progress = std::clamp(state.progress, 0.0f, 1.0f);
  platform::RectTransform* fill = mapFill.Get();
  const platform::RectTransform* track = fill ? TrackOf(*fill) : nullptr;
  if (fill && track) {
    const platform::Vector2 canvas = platform::Canvas::CanvasSize();
    // Read again when the canvas changes shape, and while the track has not been laid out.
    if (canvas.x != trackSizeForCanvas.x || canvas.y != trackSizeForCanvas.y ||
        !(trackSize.x > 0.0f)) {
      trackSize = {track->Width(), track->Height()};
      trackSizeForCanvas = canvas;
    }
    const float height = trackSize.y;
    // On a track 200 wide and 20 high, progress 0, 0.5 and 1 give a reach of 20, 110 and 200. The
    // bean is set half a height back from that end, at 10, 100 and 190, which is the centre of the
    // round end.
    const float reach = height + (trackSize.x - height) * progress;
    fill->SetSizeDelta({reach, 0.0f});
    if (platform::RectTransform* bean = mapBean.Get())
      bean->SetAnchoredPosition({reach - height * 0.5f, 0.0f});
  }
  // The two flags exclude each other through `finished`, and both are false while the place is
  // unknown, so at most one of the elements shows.
  const bool live = state.place > 0 && state.racers > 0 && !state.finished;
  const bool over = state.finished && state.place > 0;
  if (platform::Object* pill = placeObject.Get()) pill->SetActive(live);
  if (platform::Object* finish = finishObject.Get()) finish->SetActive(over);
  // Progress is left out of this comparison because the fill and bean have already been moved
  // above; only the label texts below depend on these three values.
  if (state.place == shownPlace && state.racers == shownRacers && state.finished == shownFinished)
    return;
  shownPlace = state.place;
  shownRacers = state.racers;
  shownFinished = state.finished;
  if (live && placeLabel)
    placeLabel->SetCSVLineNo(
        PlaceLines::OfRacers,
        std::vector<std::string>{OrdinalText(state.place), std::to_string(state.racers)});
  if (over && finishLabel)
    finishLabel->SetCSVLineNo(OrdinalLine(state.place),
                              std::vector<std::string>{std::to_string(state.place)});
}

void ScreenHUD::ButtonEvent_Pause() { Pause_OnPress.Invoke(); }

void ScreenHUD::SetMapRacers(const std::vector<platform::Ref<racers::PathFollower>>& racers) {
  // With no map progression assigned, setting and clearing the racers both do nothing.
  if (race::MapProgression* map = mapProgression.Get()) map->InitialiseMapRacers(racers);
}

void ScreenHUD::ClearMapRacers() {
  if (race::MapProgression* map = mapProgression.Get()) map->ClearRacers();
}

}  // namespace screens
