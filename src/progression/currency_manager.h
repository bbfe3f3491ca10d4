#pragma once
// CurrencyManager: the amounts the player holds (Soft, Hard, Energy, RandomLevelEnergy),
// loaded from "PlayerCurrency_" + name at start and written back by Save. The amount
// operations are static and act on the registered instance.
//
// Adding never clamps (a reward may lift an energy above full). Removing does not check
// the amount: callers check first (CanAfford) and never remove what cannot be paid.
//
// The currency header and the fly-out icons are interface: the manager raises what they
// need as events — a count-up from the amount before a change, an amount to show at
// once, and a fly-out of icons for an addition made with showFlyout.
//
// The energies refill through the countdown manager (which must start first). Energy
// below full gains a point each time the "Energy" countdown ends; at start the intervals
// that passed while the game was closed are paid in whole intervals and the countdown
// restarts at start + n × interval, so the interval under way is not paid twice. The
// randomiser's plays refill to full when the "RandomLevelEnergy" countdown ends at
// midnight UTC — also when it ended while the game was closed (it is handed over at start).
// Dropping an energy from full starts its countdown.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/manager.h"
#include "platform/engine/event.h"
#include "progression/game_currency_types.h"
#include "ui/sprite_ref.h"

namespace progression {

class CurrencyManager : public core::Manager::ManagerBase<CurrencyManager> {
 public:
  // A currency's picture (configured).
  struct CurrencyData {
    static void DescribeFields(platform::FieldTable<CurrencyData>& t) {
      t.Add("Type", &CurrencyData::Type).Add("Icon", &CurrencyData::Icon);
    }
    GameCurrencyTypes Type = GameCurrencyTypes::Soft;
    ui::SpriteRef Icon;
  };
  static void DescribeFields(platform::FieldTable<CurrencyManager>& t) {
    t.Add("currencyData", &CurrencyManager::currencyData);
  }
  std::vector<CurrencyData> currencyData;
  // The first picture of that kind, or nullptr (also without a manager).
  static const ui::SpriteRef* GetCurrencySprite(GameCurrencyTypes type);

  static constexpr int MaxEnergy = 15;
  static constexpr int MaxRandomLevelEnergy = 3;
  // The countdown whose completion adds an energy point.
  static constexpr std::string_view EnergyCountdownId = "Energy";

  // The amount; 0 when there is no instance or the kind was never added.
  static int GetCurrency(GameCurrencyTypes type);
  // Adds (the kind is added at 0 first if absent): a count-up from the amount before,
  // a fly-out when showFlyout, and Save when save.
  static void AddCurrency(GameCurrencyTypes type, int amount, bool save, bool showFlyout);
  // Subtracts from a kind that exists (it may go below 0): a count-up by −amount, the
  // new amount shown at once, and Save when save.
  static void RemoveCurrency(GameCurrencyTypes type, int amount, bool save);
  // Sets the amount (adding the kind if absent), shows it at once, and Save when save.
  static void SetCurrency(GameCurrencyTypes type, int amount, bool save);
  // Energy back to 15, shown at once, saved.
  static void RefillEnergy();
  static bool CanAfford(GameCurrencyTypes type, int amount) { return GetCurrency(type) >= amount; }

  // What starting a race costs, in Energy.
  static constexpr int RaceStartEnergyCost = 2;
  // Pays a race start (saved): false, with nothing removed, when the energy is short.
  static bool PayRaceStart();

  static bool IsAtMaxEnergy() { return GetCurrentEnergy() > MaxEnergy - 1; }
  static int GetCurrentEnergy() { return GetCurrency(GameCurrencyTypes::Energy); }
  static bool IsAtMaxRandomLevelEnergy() {
    return GetCurrentRandomLevelEnergy() > MaxRandomLevelEnergy - 1;
  }
  static int GetCurrentRandomLevelEnergy() {
    return GetCurrency(GameCurrencyTypes::RandomLevelEnergy);
  }

  // Listener for a finished countdown: the energy countdown adds one point (with a
  // fly-out, saved) while the energy is below full.
  void OnEnergyCountdownComplete(std::string_view id);
  // Owner of the randomiser's countdown: the plays back to full, the countdown cleared.
  void OnRandomLevelEnergyCountdownComplete(std::string_view id);
  static constexpr std::string_view RandomLevelEnergyCountdownId = "RandomLevelEnergy";

  // "PlayerCurrency_" + the kind's value name, and the amount read while it is absent.
  static std::string PrefKey(GameCurrencyTypes type);
  static int DefaultAmount(GameCurrencyTypes type);

  // Writes every present kind to its key (it reaches the disk at the next flush).
  void Save() override;

  // For the header: a count-up of `change` starting at `from`.
  platform::Event<GameCurrencyTypes, int /*from*/, int /*change*/> OnCountUpRequested;
  // For the header: show this amount now.
  platform::Event<GameCurrencyTypes, int /*amount*/> OnAmountShown;
  // For the fly-outs: icons worth `amount` fly from the screen's centre to the header.
  platform::Event<GameCurrencyTypes, int /*amount*/> OnFlyoutRequested;

 protected:
  void Initialise() override;
  // Leaves the countdowns' events.
  void OnDestroy() override;

 private:
  static constexpr size_t kKinds = static_cast<size_t>(GameCurrencyTypes::Count);
  static bool IsKind(GameCurrencyTypes type) {
    return static_cast<int>(type) >= 0 && static_cast<size_t>(type) < kKinds;
  }
  std::optional<int>& Slot(GameCurrencyTypes newType) {
    return currencyValues[static_cast<size_t>(newType)];
  }

  void Add(GameCurrencyTypes type, int amount, bool save, bool showFlyout);
  void Remove(GameCurrencyTypes type, int amount, bool save);
  void Set(GameCurrencyTypes type, int amount, bool save);
  // The amount after paying the whole countdown intervals that passed since the
  // countdown's start (at most `full`); the countdown restarts after the last one paid.
  int CatchUp(std::string_view countdownId, int amount, int full);
  void SubscribeEnergyRefill();
  void UnsubscribeEnergyRefill();

  platform::EventToken energyRefillToken;
  platform::EventToken randomLevelRefillToken;

  // The current amounts; a kind never added is empty.
  std::array<std::optional<int>, kKinds> currencyValues;
};

}  // namespace progression
