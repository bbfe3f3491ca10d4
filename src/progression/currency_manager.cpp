/*
 * Keeps the player's amounts in one array of optional slots and turns changes into a slot write,
 * an event for the interface and, when asked, a save. Initialise loads the stored amounts through
 * Add, pays the energy earned while the game was closed and subscribes to the countdowns. The
 * static calls pass on to Add, Remove or Set, which the countdown handlers call directly. The
 * energy subscription is made when a low amount is loaded or the energy drops from full, and Add
 * ends it on reaching full.
 */
#include "progression/currency_manager.h"

#include <algorithm>
#include <chrono>

#include "core/countdown_manager.h"
#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"

namespace progression {

SK_REGISTER_COMPONENT(CurrencyManager);

namespace {
// Initialise and Save both walk this list, so a kind left out of it would be neither loaded nor
// saved.
constexpr GameCurrencyTypes kAllKinds[] = {GameCurrencyTypes::Soft, GameCurrencyTypes::Hard,
                                           GameCurrencyTypes::Energy,
                                           GameCurrencyTypes::RandomLevelEnergy};
}  // namespace

std::string CurrencyManager::PrefKey(GameCurrencyTypes type) {
  return core::GameConsts::Prefs::PrefCurrency + platform::EnumName(type);
}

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

void CurrencyManager::Initialise() {
  for (GameCurrencyTypes kind : kAllKinds) {
    int amount = core::PrefsValueHandler::GetInt(PrefKey(kind), DefaultAmount(kind),
                                                 core::PrefsValueHandler::CountRange);
    // The catch-up comes before Add, so the slot is filled once with the paid amount. If it
    // reaches 15, the Add below drops the subscription made here.
    if (kind == GameCurrencyTypes::Energy && amount <= MaxEnergy - 1) {
      amount = CatchUp(EnergyCountdownId, amount, MaxEnergy);
      SubscribeEnergyRefill();
    }
    Add(kind, amount, false, false);
  }
  // The randomiser's plays: a midnight that passed while the game was closed refills them
  // here, when the owner subscribes.
  if (core::CountdownManager::HasInstance()) {
    // Subscribing has to follow the loop: a refill handed over during this call sets the plays to
    // 3, and loading afterwards would add the stored amount on top.
    randomLevelRefillToken = core::CountdownManager::Instance()->SubscribeOwner(
        std::string(RandomLevelEnergyCountdownId),
        [this](const std::string& id) { OnRandomLevelEnergyCountdownComplete(id); });
  }
}

void CurrencyManager::OnDestroy() {
  UnsubscribeEnergyRefill();
  if (randomLevelRefillToken && core::CountdownManager::HasInstance())
    core::CountdownManager::Instance()->OnCountdownComplete.Unsubscribe(randomLevelRefillToken);
  randomLevelRefillToken = {};
}

// Without a manager, a start, a length or one whole interval, the amount comes back unchanged and
// the countdown is left alone. With an interval of 600 s, 1500 s elapsed and 5 points, 2 intervals
// are paid: the result is 7 and the countdown restarts at start + 1200 s, keeping the 300 s
// already run.
int CurrencyManager::CatchUp(std::string_view countdownId, int amount, int full) {
  if (!core::CountdownManager::HasInstance()) return amount;
  core::CountdownManager& countdowns = *core::CountdownManager::Instance();
  const std::string id(countdownId);
  const auto start = countdowns.GetStartTime(id);
  const auto length = countdowns.GetDuration(id);
  if (!start || !length) return amount;
  using std::chrono::seconds;
  const long long interval = std::chrono::duration_cast<seconds>(*length).count();
  // A start in the future (the clock was set back) has paid nothing yet.
  const long long elapsed = std::max<long long>(
      0, std::chrono::duration_cast<seconds>(platform::Time::UtcNow() - *start).count());
  if (interval <= 0) return amount;
  const long long intervals = elapsed / interval;
  if (intervals <= 0) return amount;
  // The interval under way continues from where the last paid one ended.
  countdowns.RestartCountdownAt(id, *start + seconds(intervals * interval));
  // The cap is applied in long long before the cast, so a very long absence cannot overflow the
  // int.
  return static_cast<int>(std::min<long long>(full, amount + intervals));
}

// The token guards against a second subscription, which could pay two points for one ended
// countdown.
void CurrencyManager::SubscribeEnergyRefill() {
  if (energyRefillToken || !core::CountdownManager::HasInstance()) return;
  energyRefillToken = core::CountdownManager::Instance()->OnCountdownComplete.Subscribe(
      [this](const std::string& id) { OnEnergyCountdownComplete(id); });
}

void CurrencyManager::UnsubscribeEnergyRefill() {
  if (energyRefillToken && core::CountdownManager::HasInstance())
    core::CountdownManager::Instance()->OnCountdownComplete.Unsubscribe(energyRefillToken);
  energyRefillToken = {};
}

void CurrencyManager::Save() {
  for (GameCurrencyTypes kind : kAllKinds)
    if (const std::optional<int>& amount = Slot(kind))
      core::PrefsValueHandler::SetInt(PrefKey(kind), *amount);
}

int CurrencyManager::GetCurrency(GameCurrencyTypes type) {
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

const ui::SpriteRef* CurrencyManager::GetCurrencySprite(GameCurrencyTypes type) {
  if (!HasInstance()) return nullptr;
  for (const CurrencyData& entry : Instance()->currencyData)
    if (entry.Type == type && !entry.Icon.Empty()) return &entry.Icon;
  return nullptr;
}

bool CurrencyManager::PayRaceStart() {
  if (!CanAfford(GameCurrencyTypes::Energy, RaceStartEnergyCost)) return false;
  RemoveCurrency(GameCurrencyTypes::Energy, RaceStartEnergyCost, true);
  return true;
}

void CurrencyManager::RefillEnergy() { SetCurrency(GameCurrencyTypes::Energy, MaxEnergy, true); }

void CurrencyManager::Add(GameCurrencyTypes newType, int amount, bool save, bool showFlyout) {
  if (!IsKind(newType)) return;
  std::optional<int>& slot = Slot(newType);
  if (!slot) slot = 0;
  // Raised before the slot changes, so adding 5 to 10 sends 10 and 5, and a listener calling
  // GetCurrency here still reads 10.
  OnCountUpRequested.Invoke(newType, *slot, amount);
  *slot += amount;
  if (newType == GameCurrencyTypes::Energy && *slot > MaxEnergy - 1) UnsubscribeEnergyRefill();
  if (showFlyout) OnFlyoutRequested.Invoke(newType, amount);
  if (save) Save();
}

void CurrencyManager::Remove(GameCurrencyTypes newType, int amount, bool save) {
  if (!IsKind(newType)) return;
  std::optional<int>& slot = Slot(newType);
  if (!slot) return;
  // Dropping from full starts the refill countdown.
  if (core::CountdownManager::HasInstance()) {
    // Both tests look at the amount before the subtraction: going from 15 to 13 starts the
    // countdown, while going from 13 to 11 does not restart it and lose the time already run.
    core::CountdownManager& countdowns = *core::CountdownManager::Instance();
    if (newType == GameCurrencyTypes::RandomLevelEnergy && *slot > MaxRandomLevelEnergy - 1)
      countdowns.StartCountdown(core::CountdownIds::RandomLevelEnergy, true);
    if (newType == GameCurrencyTypes::Energy && *slot > MaxEnergy - 1) {
      SubscribeEnergyRefill();
      countdowns.StartCountdown(core::CountdownIds::Energy, true);
    }
  }
  OnCountUpRequested.Invoke(newType, *slot, -amount);
  *slot -= amount;
  OnAmountShown.Invoke(newType, *slot);
  if (save) Save();
}

// The old amount is replaced without a count-up, and the slot is written before the event so that
// listeners read the new value.
void CurrencyManager::Set(GameCurrencyTypes newType, int amount, bool save) {
  if (!IsKind(newType)) return;
  Slot(newType) = amount;
  OnAmountShown.Invoke(newType, amount);
  if (save) Save();
}

// Ends of other countdowns are ignored by id. The amount is tested too, because Set can fill the
// energy without dropping the subscription.
void CurrencyManager::OnEnergyCountdownComplete(std::string_view id) {
  if (id == EnergyCountdownId && Slot(GameCurrencyTypes::Energy).value_or(0) <= MaxEnergy - 1)
    Add(GameCurrencyTypes::Energy, 1, true, true);
}

// Set brings a lower count straight to 3 without a fly-out. The countdown is cleared even if the
// plays were already full.
void CurrencyManager::OnRandomLevelEnergyCountdownComplete(std::string_view id) {
  if (id != RandomLevelEnergyCountdownId) return;
  if (Slot(GameCurrencyTypes::RandomLevelEnergy).value_or(0) <= MaxRandomLevelEnergy - 1)
    Set(GameCurrencyTypes::RandomLevelEnergy, MaxRandomLevelEnergy, true);
  if (core::CountdownManager::HasInstance())
    core::CountdownManager::Instance()->ClearCountdown(std::string(RandomLevelEnergyCountdownId));
}

}  // namespace progression
