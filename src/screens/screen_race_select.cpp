/*
 * Runs the main menu's race tab: enabling it fills in the race number and the energy price, and a
 * press on start tries to pay that energy. A successful payment raises StartRace_OnPress; a failed
 * one opens the refill question, whose answer comes back to ConfirmEnergyRefill. A yes with enough
 * coins buys the refill and goes through the start press again, so the race's energy is paid in
 * one place only.
 */
#include "screens/screen_race_select.h"

#include "core/race_index.h"
#include "localisation/loc_ids.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "screens/race_title.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenRaceSelect);

using localisation::LocIDs;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;

namespace {
// The currency's enum number as text, passed as the second substitution of the Cost line.
std::string Icon(GameCurrencyTypes type) { return std::to_string(static_cast<int>(type)); }
}  // namespace

void ScreenRaceSelect::Initialise() {
  ui::ScreenBase::Initialise();
  startClick.Hook(startButton.Get(), [this] { ButtonEvent_StartRace(); });
  if (randomLevelButton)
    randomiseClick.Hook(&randomLevelButton->GetObject(), [this] { ButtonEvent_RandomiseRace(); });
}

void ScreenRaceSelect::OnDestroy() {
  startClick.Release();
  randomiseClick.Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenRaceSelect::Enable() {
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  if (localisation::UILocLabelBase* number = currentLevelText.Get())
    number->SetCSVLineNo(LocIDs::SOR_Level, std::vector<std::string>{RaceNumberText()});
  if (localisation::UILocLabelBase* cost = eneryCostText.Get())
    cost->SetCSVLineNo(
        LocIDs::Cost, std::vector<std::string>{std::to_string(CurrencyManager::RaceStartEnergyCost),
                                               Icon(GameCurrencyTypes::Energy)});
  // Decided anew at each opening: stored index 11 hides the button, 12 shows it.
  if (platform::CanvasGroup* randomiser = randomLevelButton.Get())
    randomiser->GetObject().SetActive(core::StoredRaceIndex() >= kFirstRandomiserRaceIndex);
}

void ScreenRaceSelect::ButtonEvent_RandomiseRace() {
  ui::ScreenManager* screens =
      ui::ScreenManager::HasInstance() ? ui::ScreenManager::Instance() : nullptr;
  // A null manager takes this branch too, so the same error is logged for both cases and nothing
  // opens.
  if (!screens || !screens->GetScreen<ui::ScreenBase>(ui::ScreenType::ScreenMainMenu)) {
    platform::Log::Error(
        "ScreenMainMenu cannot be found in ScreenManager. I assume this should never be the "
        "case.");
    return;
  }
  screens->EnableScreen(ui::ScreenType::ScreenRaceRandomiser, false);
}

void ScreenRaceSelect::ButtonEvent_StartRace() {
  if (!CurrencyManager::PayRaceStart()) {
    if (!ui::ScreenManager::HasInstance()) return;
    const std::string price = localisation::LocManager::Get(
        LocIDs::Cost, {std::to_string(kEnergyRefillCost), Icon(GameCurrencyTypes::Hard)});
    // The press ends here without raising StartRace_OnPress; only a yes that can be paid for leads
    // back to it.
    ui::ScreenManager::Instance()->EnableConfirmationScreen(
        [this](bool yes) { ConfirmEnergyRefill(yes); }, LocIDs::Refill_Energy, "", LocIDs::Empty,
        price, nullptr);
    return;
  }
  StartRace_OnPress.Invoke();
}

void ScreenRaceSelect::ConfirmEnergyRefill(bool confirm) {
  if (!confirm) return;
  // Checked before any coins are taken: with 799 the player goes to the store and keeps them, with
  // 800 the refill goes ahead.
  if (!CurrencyManager::CanAfford(GameCurrencyTypes::Hard, kEnergyRefillCost)) {
    if (race::LevelGameplay* level = race::LevelGameplay::Instance()) level->TransitionToTheStore();
    return;
  }
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::Hard, kEnergyRefillCost, false);
  CurrencyManager::RefillEnergy();
  // The refill alone starts nothing; this second pass deducts the race's energy and raises the
  // event.
  ButtonEvent_StartRace();
}

void ScreenRaceSelect::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!startButton)
    problems.push_back("field \"startButton\": the race tab needs its start button");
}

}  // namespace screens
