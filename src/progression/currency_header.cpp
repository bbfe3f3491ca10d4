/*
 * Shows the player's soft, hard and energy balances and follows their changes. Update first binds
 * to the currency manager, subscribing to its events and reading the current balances, then
 * advances running count-ups, then refreshes energy. Plain amounts go through SetCurrencyAmount,
 * which skips text already on the label. The energy label can instead show the time left, written
 * directly through Show. OnDestroy ends the subscriptions.
 */
#include "progression/currency_header.h"

#include <chrono>
#include <cstdio>

#include "core/countdown_manager.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "progression/currency_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(CurrencyHeader);

void CurrencyHeader::DescribeFields(platform::FieldTable<CurrencyHeader>& t) {
  t.Add("headerObjects", &CurrencyHeader::headerObjects)
      .Add("canvasGroup", &CurrencyHeader::canvasGroup)
      .Add("countUpCurrencyDuration", &CurrencyHeader::countUpCurrencyDuration)
      .InRange(0, 60)
      .Add("gemsAmountText", &CurrencyHeader::gemsAmountText)
      .Add("softCurrencyTarget", &CurrencyHeader::softCurrencyTarget)
      .Add("crystalsAmountText", &CurrencyHeader::crystalsAmountText)
      .Add("hardCurrencyTarget", &CurrencyHeader::hardCurrencyTarget)
      .Add("energyAmountText", &CurrencyHeader::energyAmountText)
      .Add("energyCurrencyTarget", &CurrencyHeader::energyCurrencyTarget);
}

namespace {
// An empty list gives 0 and repeated flags change nothing.
int Combine(std::span<const ui::HeaderFlags> flags) {
  int bits = 0;
  for (ui::HeaderFlags flag : flags) bits |= ui::HeaderBits(flag);
  return bits;
}
}  // namespace

void CurrencyHeader::SetHeaderObjectEnabled(std::span<const ui::HeaderFlags> flags) {
  enabledHeaderFlags = Combine(flags);
  // Bit i switches the object at index i: a combined value of 5 shows objects 0 and 2 and hides
  // the rest. Stopping at 31 keeps the shift within the positive range of an int.
  for (size_t i = 0; i < headerObjects.size() && i < 31; ++i)
    if (platform::Object* item = headerObjects[i].Get())
      item->SetActive((enabledHeaderFlags & (1 << i)) != 0);
}

void CurrencyHeader::SetCanvasGroupActive(bool active) {
  platform::CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  // The objects stay active and are only made transparent and untouchable, so their updates go on
  // while they cannot be seen.
  group->alpha = active ? 1.0f : 0.0f;
  group->interactable = active;
  group->blocksRaycasts = active;
}

bool CurrencyHeader::IsCurrencyVisible(std::span<const ui::HeaderFlags> flags) const {
  const int bits = Combine(flags);
  // Every flag asked for must be on: with 5 enabled, asking for 4 is true and asking for 6 is
  // false. An empty list is false, and the canvas group's alpha plays no part.
  return bits != 0 && (enabledHeaderFlags & bits) == bits;
}

void CurrencyHeader::Show(platform::UiText* text, const std::string& value) {
  if (!text) return;
  // The pass-through line "[0]": the number is the whole text in every language.
  text->SetText(localisation::LocManager::HasInstance()
                    ? localisation::LocManager::Get(localisation::LocIDs::Empty, {value})
                    : value);
}

void CurrencyHeader::SetCurrencyAmount(GameCurrencyTypes type, int amount) {
  size_t slot = 0;
  platform::UiText* label = nullptr;
  switch (type) {
    case GameCurrencyTypes::Energy:
      slot = 0;
      label = energyAmountText.Get();
      break;
    case GameCurrencyTypes::Hard:
      slot = 1;
      label = crystalsAmountText.Get();
      break;
    case GameCurrencyTypes::Soft:
      slot = 2;
      label = gemsAmountText.Get();
      break;
    default:
      return;
  }
  if (!label) return;
  const localisation::LocManager* loc =
      localisation::LocManager::HasInstance() ? localisation::LocManager::Instance() : nullptr;
  const int language = loc ? static_cast<int>(loc->CurrentLanguage()) : -1;
  ShownAmount& shown = shownAmounts[slot];
  // The label's own text is compared too, because the energy time is written without going through
  // this cache; without that test, going back to the same amount would leave the time on the
  // label. The language is part of the key because Show goes through localisation.
  if (shown.label == label && shown.amount == amount && shown.locManager == loc &&
      shown.language == language && label->Text() == shown.text)
    return;  // the same text again
  Show(label, type == GameCurrencyTypes::Energy
                  ? std::to_string(amount) + "/" + std::to_string(CurrencyManager::MaxEnergy)
                  : std::to_string(amount));
  // Keeps the text as the label reports it, since that is what the next call compares with.
  shown = {label, amount, loc, language, label->Text()};
}

void CurrencyHeader::CountUpCurrency(GameCurrencyTypes type, int from, int change) {
  // Its first step shows the amount it starts from.
  countUps.push_back({type, from, from + change, 0.0f});
  SetCurrencyAmount(type, from);
}

void CurrencyHeader::StepCountUps() {
  const float dt = platform::Time::DeltaTime();
  for (CountUp& up : countUps) {
    up.timer += dt;
    // The end writes the exact target, so rounding cannot leave the label short. It also catches a
    // duration of 0 before the division below.
    if (up.timer >= countUpCurrencyDuration) {
      SetCurrencyAmount(up.type, up.target);
      continue;
    }
    // From 100 to 200 over 2 s, a timer of 0.5 gives 125. Using double keeps large amounts exact
    // enough to show as whole numbers.
    const double shown =
        up.start + static_cast<double>(up.target - up.start) * up.timer / countUpCurrencyDuration;
    SetCurrencyAmount(up.type, static_cast<int>(shown));  // truncated toward zero
  }
  // Uses the same test as the loop, so exactly the entries that wrote their target go. They are
  // removed afterwards because erasing inside the loop would invalidate it.
  std::erase_if(countUps, [&](const CountUp& up) { return up.timer >= countUpCurrencyDuration; });
}

void CurrencyHeader::ButtonEvent_ToggleEnergyTime() {
  // At full energy there is no time to show, so a press leaves the mode as it is.
  if (CurrencyManager::GetCurrentEnergy() <= CurrencyManager::MaxEnergy - 1)
    isEnergyTimeActive = !isEnergyTimeActive;
  // Written at once, because CalculateEnergy writes the amount only when it changes.
  // `currentEnergy` is right here because it is kept up to date while the time shows.
  if (!isEnergyTimeActive)
    Show(energyAmountText.Get(),
         std::to_string(currentEnergy) + "/" + std::to_string(CurrencyManager::MaxEnergy));
}

// Returns an empty string when there is no countdown manager or no start time, and CalculateEnergy
// then leaves the label alone. With 125 seconds left the text is "02:05".
std::string CurrencyHeader::EnergyTimeText() {
  if (!core::CountdownManager::HasInstance()) return {};
  const core::CountdownManager& countdowns = *core::CountdownManager::Instance();
  const auto start = countdowns.GetStartTime(core::CountdownIds::Energy);
  if (!start) return {};
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const long long length =
      duration_cast<seconds>(countdowns.GetDuration(core::CountdownIds::Energy)).count();
  const long long elapsed = duration_cast<seconds>(platform::Time::UtcNow() - *start).count();
  long long left = length - elapsed;
  if (left < 0) left = 0;
  if (left > length) left = length;  // a start after now: the clock was set back
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", (left / 60) % 60, left % 60);
  return buffer;
}

void CurrencyHeader::CalculateEnergy() {
  if ((enabledHeaderFlags & ui::HeaderBits(ui::HeaderFlags::Energy)) == 0) return;
  const int energy = CurrencyManager::GetCurrentEnergy();
  if (isEnergyTimeActive) {
    if (energy > CurrencyManager::MaxEnergy - 1) {
      // Energy has filled up. `currentEnergy` still holds the last lower value, so the next frame
      // sees a difference and replaces the time with the amount.
      isEnergyTimeActive = false;
      return;
    }
    const std::string left = EnergyTimeText();
    if (!left.empty()) Show(energyAmountText.Get(), left);
    currentEnergy = energy;
    return;
  }
  if (energy != currentEnergy) {
    currentEnergy = energy;
    SetCurrencyAmount(GameCurrencyTypes::Energy, energy);
  }
}

void CurrencyHeader::Bind() {
  // Called each frame because the manager may appear after this header; once bound it returns at
  // once, so there is only one subscription to each event.
  if (boundManager || !CurrencyManager::HasInstance()) return;
  CurrencyManager* manager = CurrencyManager::Instance();
  boundManager = manager;
  countUpToken =
      manager->OnCountUpRequested.Subscribe([this](GameCurrencyTypes type, int from, int change) {
        CountUpCurrency(type, from, change);
      });
  amountToken = manager->OnAmountShown.Subscribe(
      [this](GameCurrencyTypes type, int amount) { SetCurrencyAmount(type, amount); });
  // The events report later changes only, so the present balances are read once here.
  for (GameCurrencyTypes kind :
       {GameCurrencyTypes::Soft, GameCurrencyTypes::Hard, GameCurrencyTypes::Energy})
    SetCurrencyAmount(kind, CurrencyManager::GetCurrency(kind));
  currentEnergy = CurrencyManager::GetCurrentEnergy();
}

void CurrencyHeader::Update() {
  Bind();
  if (!boundManager) return;
  StepCountUps();
  CalculateEnergy();
}

void CurrencyHeader::OnDestroy() {
  if (CurrencyManager* manager = boundManager.Get()) {
    // The callbacks hold `this`, so they must be removed before the header goes. If the manager
    // went first, there is nothing to remove.
    manager->OnCountUpRequested.Unsubscribe(countUpToken);
    manager->OnAmountShown.Unsubscribe(amountToken);
  }
}

// Callers must accept nullptr, both for other currencies and for a target that was not assigned.
platform::RectTransform* CurrencyHeader::FlyoutTarget(GameCurrencyTypes type) const {
  switch (type) {
    case GameCurrencyTypes::Energy:
      return energyCurrencyTarget.Get();
    case GameCurrencyTypes::Hard:
      return hardCurrencyTarget.Get();
    case GameCurrencyTypes::Soft:
      return softCurrencyTarget.Get();
    default:
      return nullptr;
  }
}

}  // namespace progression
