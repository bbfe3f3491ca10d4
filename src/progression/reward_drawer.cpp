/*
 * Fills the parts of a reward entry on a card and draws a goal's currency reward through it.
 * SetReward stores the goal and calls Refresh, which rebuilds the list of active entries and hands
 * the currency to SpawnCurrencyEntry. The element's setters report a missing part by returning
 * false, and the drawer ignores that, so a card without an icon still shows its amount.
 */
#include "progression/reward_drawer.h"

#include <algorithm>
#include <cmath>

#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace progression {

SK_REGISTER_COMPONENT(RewardElementData);
SK_REGISTER_COMPONENT(RewardDrawer);

namespace {
bool SetText(platform::UiText* label, const std::string& text) {
  if (!label) return false;
  label->SetText(text);
  return true;
}
std::string LineText(int locId) {
  return locId == 0 ? std::string() : localisation::LocManager::Get(locId);
}
}  // namespace

bool RewardElementData::SetImageIcon(const ui::SpriteRef& icon) {
  platform::UiImage* image = imageIcon.Get();
  // Also false when the image exists but ApplyTo returns false.
  return image && icon.ApplyTo(*image);
}

bool RewardElementData::SetImageIcon(const platform::UiImage& from) {
  platform::UiImage* image = imageIcon.Get();
  if (!image) return false;
  image->atlas = from.atlas;
  image->SetSprite(from.sprite);
  return true;
}

bool RewardElementData::SetTitleText(int locId) {
  return SetText(rewardTitle.Get(), LineText(locId));
}
bool RewardElementData::SetSubstringText(int locId) {
  return SetText(rewardSubstring.Get(), LineText(locId));
}
bool RewardElementData::SetTitleTextDirectly(const std::string& title) {
  return SetText(rewardTitle.Get(), title);
}
bool RewardElementData::SetSubstringTextDirectly(const std::string& substring) {
  return SetText(rewardSubstring.Get(), substring);
}

bool RewardElementData::SetProgressBarValue(float value) {
  platform::UiImage* bar = progressBarSlider.Get();
  if (!bar) return false;
  // The finite test is needed because clamp passes NaN through. Infinity therefore gives 0, not a
  // full bar, while 1.5 gives 1.
  bar->fillAmount = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  return true;
}

bool RewardElementData::SetShardsObtainedNum(int obtainedCount) {
  return SetText(shardsObtained.Get(), std::to_string(obtainedCount));
}
bool RewardElementData::SetShardsRequiredNum(int requiredCount) {
  return SetText(shardsRequired.Get(), std::to_string(requiredCount));
}

bool RewardElementData::ActivateUnlockObject() {
  platform::Object* object = objToActivateWhenItemUnlocked.Get();
  if (!object) return false;
  object->SetActive(true);
  return true;
}

void RewardDrawer::SetReward(const GoalData* newGoalData) {
  goalData = newGoalData;
  Refresh();
}

void RewardDrawer::Refresh() {
  // Cleared before the null test, so without a goal the list is empty; the entry itself keeps what
  // it last showed.
  activeRewards.clear();
  if (!goalData) return;
  const int kind = static_cast<int>(goalData->currencyType);
  // Count and anything beyond it, or below 0, is not a real currency and draws nothing.
  if (kind >= 0 && kind < static_cast<int>(GameCurrencyTypes::Count))
    SpawnCurrencyEntry(goalData->currencyType, goalData->currencyAmount);
}

void RewardDrawer::SpawnCurrencyEntry(GameCurrencyTypes type, int amount) {
  RewardElementData* element = entry.Get();
  if (!element) return;
  const auto index = static_cast<size_t>(type);
  // A kind without a picture leaves the icon as it was and still shows the amount.
  if (index < currencySprites.size()) element->SetImageIcon(currencySprites[index]);
  element->SetTitleTextDirectly(std::to_string(amount));
  // The pointer is not owned, and only Refresh empties the list, so a direct second call adds the
  // same entry again.
  activeRewards.push_back(element);
}

}  // namespace progression
