/*
 * Puts one super power in the player's hands for a simulated race, presses its button and records
 * when it was active. AfterFrame drives it: it tries to equip while the round is in its start
 * state, then, once the race start time is known, presses if asked and compares the power's state
 * with the previous frame's. Json and Text only read what those frames recorded, so they belong
 * after the last one. The script command works apart from this record, straight on the HUD's
 * slots.
 */
#include "app/sim_power.h"

#include "platform/engine/enum_names.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "powers/super_power_manager.h"
#include "race/level_gameplay.h"
#include "racers/path_follower_player.h"
#include "screens/screen_hud.h"
#include "ui/screen_manager.h"

namespace app {

namespace {
constexpr paths::PathParseType kGlobal = paths::PathParseType::Global;
// A press comes this far before the object's range, so the power runs on entering it.
constexpr float kPressLead = 1.5f;

screens::ScreenHUD* Hud() {
  if (!ui::ScreenManager::HasInstance()) return nullptr;
  return ui::ScreenManager::Instance()->GetScreen<screens::ScreenHUD>(ui::ScreenType::ScreenHUD);
}

racers::PathFollowerPlayer* Player() {
  race::LevelGameplay* level = race::LevelGameplay::Instance();
  return level ? level->Player() : nullptr;
}

std::string Seconds(const std::optional<double>& t) {
  if (!t) return "never";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f s", *t);
  return buffer;
}
}  // namespace

std::optional<powers::SuperPowerType> SimPower::Parse(const std::string& name) {
  const auto type = platform::EnumFromName<powers::SuperPowerType>(name);
  if (!type || *type == powers::SuperPowerType::NONE || *type == powers::SuperPowerType::Count)
    return std::nullopt;
  return type;
}

void SimPower::UsePowerCommand() {
  // The handler captures nothing and looks the HUD up at each press, so it can be registered
  // before a HUD exists.
  platform::Input::SetScriptCommands({"power"}, [](const std::string&, std::string& error) {
    screens::ScreenHUD* hud = Hud();
    // Null without a HUD as well as without a power, so the one check below also guards the later
    // use of hud.
    const powers::SuperPowerHUDElement* equippedButton =
        hud ? hud->PowerSlots().EquippedElement() : nullptr;
    if (!equippedButton) {
      error = "no power button holds a power (equip one with --power)";
      return false;
    }
    // A button that cannot be pressed now (already used) takes the press as a finger's.
    if (powers::SuperPowerHUDElement* button = hud->PowerSlots().PressableElement())
      button->ButtonEvent_ActivateSuperPower();
    return true;
  });
}

void SimPower::AfterFrame(double raceStart) {
  race::LevelGameplay* level = race::LevelGameplay::Instance();
  if (!level) return;
  // Equipping is tried again each frame of this state until EquipSuperPower succeeds; a missing
  // manager, power or HUD just waits for the next frame.
  if (!equipped && level->CurrentState() == race::LevelGameplay::UsageState::StartOfRound) {
    if (!powers::SuperPowerManager::HasInstance()) return;
    powers::SuperPowerManager* manager = powers::SuperPowerManager::Instance();
    manager->SetIntroductionSkipped(true);
    const powers::SuperPowersData* power = manager->GetSuperPower(type);
    screens::ScreenHUD* hud = Hud();
    if (!power || !hud) return;
    equipped = hud->EquipSuperPower(power, platform::Color::White(), platform::Color::White());
    return;
  }
  if (raceStart < 0.0) return;
  const double now = platform::Time::TimeSinceStart() - raceStart;
  // Comes before the sampling below, so a power that the press starts at once is counted in this
  // same frame.
  if (pressWhereItMatters && !pressed) PressWhereItMatters();
  const racers::PathFollowerPlayer* player = Player();
  const powers::SuperPowersData* running = player ? player->ActiveSuperPower() : nullptr;
  const bool active = running && running->SuperPower() == type && running->IsSuperPowerActive();
  // Counts changes from inactive to active, not frames. Active from 12 to 15 s and again from 20
  // to 22 s gives two activations, but the recorded span stays 12 to 15.
  if (active && !wasActive) {
    ++activations;
    if (!activeFrom) activeFrom = now;
  }
  if (!active && activeFrom && !activeUntil) activeUntil = now;
  wasActive = active;
}

void SimPower::PressWhereItMatters() {
  screens::ScreenHUD* hud = Hud();
  powers::SuperPowerHUDElement* button = hud ? hud->PowerSlots().PressableElement() : nullptr;
  racers::PathFollowerPlayer* player = Player();
  // Leaves pressed false, so the next frame tries again.
  if (!button || !player || !player->CurrentPath()) return;
  const paths::PathHandler& path = *player->CurrentPath();
  const float at = player->DistanceTravelledOnCurrentPath();
  bool anyLists = false;
  bool near = false;
  const auto look = [&](paths::PathItemCategory category, auto lists) {
    for (const paths::PathItemInteractionData& record :
         path.GetSpecificPathItemsCollection(category, kGlobal)) {
      if (!record.item || !lists(record)) continue;
      anyLists = true;
      // With the player at 100, an object from 101.2 to 104 is near (1.2 ahead), one from 102 is
      // not yet, and one ending at 100 is behind. An object already entered counts too, as its
      // distance is negative.
      if (record.endDistPoint > at && record.startDistPoint - at <= kPressLead) near = true;
    }
  };
  look(paths::PathItemCategory::Obstruction, [this](const paths::PathItemInteractionData& r) {
    const auto* o = r.ItemAs<course::PathObstructionBase>();
    return o && o->DoesSuperPowerIgnoreThisObstruction(type);
  });
  look(paths::PathItemCategory::PathItem, [this](const paths::PathItemInteractionData& r) {
    const auto* i = r.ItemAs<course::InteractablePathItemBase>();
    return i && i->DoesSuperPowerIgnoreThisItem(type);
  });
  // Only the player's current path has been searched; if nothing on it lists the power, waiting
  // there has no point and the press comes at once.
  if (near || !anyLists) {
    button->ButtonEvent_ActivateSuperPower();
    pressed = true;
  }
}

nlohmann::json SimPower::Json() const {
  const auto time = [](const std::optional<double>& t) {
    return t ? nlohmann::json(*t) : nlohmann::json(nullptr);
  };
  return {{"type", platform::EnumName(type)},
          {"equipped", equipped},
          {"activations", activations},
          {"activeFrom", time(activeFrom)},
          {"activeUntil", time(activeUntil)}};
}

std::string SimPower::Text() const {
  // An open span reads "to the end"; a power that was not active at all reads "from never to
  // never".
  return "power " + platform::EnumName(type) + ": " + (equipped ? "equipped" : "not equipped") +
         ", active from " + Seconds(activeFrom) + " to " +
         (activeFrom && !activeUntil ? std::string("the end") : Seconds(activeUntil));
}

}  // namespace app
