/*
 * Holds one optional amount per currency kind, filled from the stored values at start. The static
 * calls forward to the registered instance; without one, changes do nothing and reads give 0. Add,
 * Remove and Set change the slot, raise events for the display and write all present kinds back
 * when asked to save.
 */
#include "progression/currency_manager.h"

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "platform/engine/component_registry.h"

namespace progression {

SK_REGISTER_COMPONENT(CurrencyManager);

namespace {
constexpr GameCurrencyTypes kAllKinds[] = {GameCurrencyTypes::Soft, GameCurrencyTypes::Hard,
                                           GameCurrencyTypes::Energy,
                                           GameCurrencyTypes::RandomLevelEnergy};
}  // namespace

std::string CurrencyManager::PrefKey(GameCurrencyTypes type) {
  return core::GameConsts::Prefs::PrefCurrency + platform::EnumName(type);
}

// A first start therefore begins with 15 and 3 energy points, and with 0 of the other kinds.
int CurrencyManager::DefaultAmount(GameCurrencyTypes type) {
  switch (type) {
    case GameCurrencyTypes::Energy:
      return MaxEnergy;
    case GameCurrencyTypes::RandomLevelEnergy:
      return MaxRandomLevelEnergy;
    default:
      return 0;
  }
}

// Needs empty slots: Add sums, so a stored 5 loaded twice would become 10. Nothing is saved here,
// as the amounts were just read.
void CurrencyManager::Initialise() {
  // The energies' catch-up with their refill countdowns joins with the countdowns.
  for (GameCurrencyTypes kind : kAllKinds)
    Add(kind,
        core::PrefsValueHandler::GetInt(PrefKey(kind), DefaultAmount(kind),
                                        core::PrefsValueHandler::CountRange),
        false, false);
}

void CurrencyManager::Save() {
  // An empty slot is skipped, so its stored amount is not overwritten.
  for (GameCurrencyTypes kind : kAllKinds)
    if (const std::optional<int>& amount = Slot(kind))
      core::PrefsValueHandler::SetInt(PrefKey(kind), *amount);
}

int CurrencyManager::GetCurrency(GameCurrencyTypes type) {
  // The check comes before Slot, which uses the kind as an array index; Count is rejected too.
  if (!IsKind(type)) return 0;
  CurrencyManager* manager = Instance();
  return manager ? manager->Slot(type).value_or(0) : 0;
}

void CurrencyManager::AddCurrency(GameCurrencyTypes type, int amount, bool save, bool showFlyout) {
  if (CurrencyManager* manager = Instance()) manager->Add(type, amount, save, showFlyout);
}

void CurrencyManager::RemoveCurrency(GameCurrencyTypes type, int amount, bool save) {
  if (CurrencyManager* manager = Instance()) manager->Remove(type, amount, save);
}

void CurrencyManager::SetCurrency(GameCurrencyTypes type, int amount, bool save) {
  if (CurrencyManager* manager = Instance()) manager->Set(type, amount, save);
}

void CurrencyManager::RefillEnergy() { SetCurrency(GameCurrencyTypes::Energy, MaxEnergy, true); }

void CurrencyManager::Add(GameCurrencyTypes newType, int amount, bool save, bool showFlyout) {
  if (!IsKind(newType)) return;
  std::optional<int>& slot = Slot(newType);
  if (!slot) slot = 0;
  // Raised before the sum because it carries the old amount: 10 plus 5 sends (10, 5), then the
  // slot becomes 15.
  OnCountUpRequested.Invoke(newType, *slot, amount);
  *slot += amount;
  if (showFlyout) OnFlyoutRequested.Invoke(newType, amount);
  if (save) Save();
}

void CurrencyManager::Remove(GameCurrencyTypes newType, int amount, bool save) {
  if (!IsKind(newType)) return;
  std::optional<int>& slot = Slot(newType);
  if (!slot) return;
  OnCountUpRequested.Invoke(newType, *slot, -amount);
  *slot -= amount;
  // Follows the subtraction: taking 4 from 10 sends a count-up of -4 from 10, then shows 6.
  OnAmountShown.Invoke(newType, *slot);
  if (save) Save();
}

void CurrencyManager::Set(GameCurrencyTypes newType, int amount, bool save) {
  if (!IsKind(newType)) return;
  Slot(newType) = amount;
  OnAmountShown.Invoke(newType, amount);
  if (save) Save();
}

void CurrencyManager::OnEnergyCountdownComplete(std::string_view id) {
  // At 14 the point fills the energy to 15; at 15 or more none is added.
  if (id == EnergyCountdownId && Slot(GameCurrencyTypes::Energy).value_or(0) <= MaxEnergy - 1)
    Add(GameCurrencyTypes::Energy, 1, true, true);
}

}  // namespace progression
