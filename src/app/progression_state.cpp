/*
 * Copies what the player holds out of the currency and bean managers, then writes that copy as a
 * line of text or into a JSON summary. Once Read has returned, the other two work from the copied
 * names and amounts alone and need no manager.
 */
#include "app/progression_state.h"

#include "platform/engine/enum_names.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"

namespace app {

// Each manager is asked only if it exists, and either one is enough to set `known`. The lists of a
// missing one stay empty.
ProgressionState ProgressionState::Read() {
  using progression::BeanManager;
  using progression::CurrencyManager;
  using progression::GameCurrencyTypes;
  ProgressionState state;
  if (CurrencyManager::HasInstance()) {
    state.known = true;
    for (GameCurrencyTypes kind : {GameCurrencyTypes::Soft, GameCurrencyTypes::Hard,
                                   GameCurrencyTypes::Energy, GameCurrencyTypes::RandomLevelEnergy})
      state.currencies.emplace_back(platform::EnumName(kind), CurrencyManager::GetCurrency(kind));
  }
  if (BeanManager::HasInstance()) {
    state.known = true;
    for (const auto& bean : BeanManager::AllBeanData()) {
      // Empty entries and the None placeholder are no beans a player can hold. Unlocked and owned
      // are tested separately, so a bean can be in both lists.
      if (!bean || bean->character == progression::Bean::None) continue;
      if (BeanManager::IsUnlocked(bean->character)) state.unlocked.push_back(bean->BeanName());
      if (BeanManager::IsOwned(bean->character)) state.owned.push_back(bean->BeanName());
    }
    if (const auto* worn = BeanManager::Instance()->GetPlayerBeanData())
      state.selected = worn->BeanName();
  }
  return state;
}

std::string ProgressionState::Text() const {
  std::string text = "progression: currencies";
  for (const auto& [name, amount] : currencies) text += " " + name + " " + std::to_string(amount);
  // Joins with commas, and says "none" for an empty list so that no field is left blank.
  auto list = [](const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? std::string("none") : joined;
  };
  text += "; beans unlocked " + list(unlocked) + ", owned " + list(owned) + ", selected " +
          (selected.empty() ? std::string("none") : selected);
  return text;
}

void ProgressionState::AddTo(nlohmann::json& summary) const {
  // Leaves the summary untouched, so a reader can tell "not known" from empty lists and zero
  // amounts.
  if (!known) return;
  nlohmann::json amounts = nlohmann::json::object();
  for (const auto& [name, amount] : currencies) amounts[name] = amount;
  summary["currencies"] = amounts;
  // With no bean worn, "selected" is null and not an empty string.
  summary["beans"] = {
      {"unlocked", unlocked},
      {"owned", owned},
      {"selected", selected.empty() ? nlohmann::json(nullptr) : nlohmann::json(selected)}};
}

}  // namespace app
