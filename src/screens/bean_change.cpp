/*
 * Builds a row of bean choices from a snapshot of the race's level. Initialise clears the old row,
 * AssignRecommendedBeans filters the flags into a list, and PopulateRecommendedBeans turns that
 * list into sorted, centred elements or hides the strip. The elements report presses back through
 * SetBeanSelected, which keeps the one chosen bean. The filter reads the snapshot's loss count, so
 * the snapshot has to be stored first.
 */
#include "screens/bean_change.h"

#include <algorithm>
#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "progression/bean_manager.h"
#include "race/level_gameplay.h"
#include "screens/bean_change_element.h"

namespace screens {

SK_REGISTER_COMPONENT(BeanChange);

using progression::Bean;
using progression::BeanManager;

namespace {
// The six beans in bit order.
constexpr Bean kBeans[] = {Bean::Botch,  Bean::Clod,   Bean::Dunce,
                           Bean::Mishap, Bean::Numpty, Bean::Stumble};

// For the log only. With flags of -1 every bit is set, so all six names are listed; with 0 the
// result is "None".
std::string FlagNames(int flags) {
  std::string names;
  for (Bean bean : kBeans)
    if (flags & static_cast<int>(bean))
      names += (names.empty() ? "" : ", ") + platform::EnumName(bean);
  return names.empty() ? "None" : names;
}
}  // namespace

void BeanChange::ShowStrip(bool shown) { GetObject().SetActive(shown); }

void BeanChange::Initialise() {
  const race::LevelGameplay* gameplay = race::LevelGameplay::Instance();
  if (!gameplay) {
    platform::Log::Error("Level is invalid, failed to get recommended bean");
    return;
  }
  // The values are copied once, so later changes in the level do not reach the strip until it is
  // initialised again.
  LevelView view;
  view.recommendedBean = gameplay->RecommendedBean();
  view.consecutiveLoses = gameplay->ConsecutiveLoses();
  view.hasAcceptedBeanTrial = gameplay->HasAcceptedBeanTrial();
  view.hasTrialBean = gameplay->TrialBean() != nullptr;
  Initialise(view);
}

void BeanChange::Initialise(const LevelView& view) {
  level = view;
  // State from an earlier showing is dropped before the early return below, so a hidden strip
  // holds no selection, beans or elements.
  selectedBean = -1;
  ClearRecommendedBeans();
  beans.clear();
  beansRecommended = 0;
  if (!BeanManager::HasInstance() || !BeanManager::HasCompletedFTUE()) {
    ShowStrip(false);
    return;
  }
  AssignRecommendedBeans(level.recommendedBean);
  PopulateRecommendedBeans();
}

void BeanChange::AssignRecommendedBeans(int flags) {
  if (!BeanManager::HasInstance()) {
    platform::Log::Error("BeanManager is invalid, failed to populate recommended beans");
    return;
  }
  const int losses = level.consecutiveLoses;
  const progression::BeanData* worn = BeanManager::Instance()->GetPlayerBeanData();
  // With no bean data for the player this is None, which is not in kBeans, so no bean is skipped
  // as the one worn.
  const Bean current = worn ? worn->character : Bean::None;
  beans.clear();
  beansRecommended = 0;
  for (Bean bean : kBeans) {
    if (!(flags & static_cast<int>(bean)) || bean == current) continue;
    // For example, with Botch and Clod flagged, Botch worn and Clod neither unlocked nor owned,
    // one loss gives an empty list and two losses give Clod alone.
    if (BeanManager::IsUnlocked(bean) || BeanManager::IsOwned(bean) || losses >= 2) {
      beans.push_back(bean);
      ++beansRecommended;
    }
  }
  // The flags are kept as given, before the filter, so they can name more beans than the list
  // holds.
  recommendedBeanFlags = flags;
  platform::Log::Info("Recommended Beans: " + FlagNames(flags) + ", " +
                      std::to_string(beansRecommended));
}

void BeanChange::PopulateRecommendedBeans() {
  if (beans.empty()) {
    platform::Log::Info("No recommended beans for this level");
    ShowStrip(false);
    return;
  }
  // The strip is shown before its elements are made, and hidden again below if none of them could
  // be made.
  ShowStrip(true);
  const int losses = level.consecutiveLoses;
  const bool trialTaken = level.hasAcceptedBeanTrial;
  platform::RectTransform* parent = elementParent.Get();
  for (Bean bean : beans) {
    // A locked bean is only offered for a trial: after two losses, once per race.
    if (!BeanManager::IsUnlocked(bean) && (losses < 2 || trialTaken)) continue;
    if (beanChangeElementTemplate.Empty()) break;
    platform::Object* made = platform::Instantiate(
        beanChangeElementTemplate, parent ? &parent->GetObject().GetTransform() : nullptr);
    auto* element = made ? made->GetComponent<BeanChangeElement>() : nullptr;
    if (!element) {
      if (made) platform::Destroy(made);
      continue;
    }
    // An element that fails here is destroyed and never listed, so the sort below can read Data()
    // without a null check.
    if (!element->Initialise(bean, *this)) {
      platform::Destroy(made);
      continue;
    }
    elements.emplace_back(element);
  }
  std::vector<BeanChangeElement*> shown = Elements();
  if (shown.empty()) {
    beansRecommended = 0;  // nothing could be offered after all
    ShowStrip(false);
    return;
  }
  // Stable, so beans with the same unlock level stay in the bit order of kBeans.
  std::stable_sort(shown.begin(), shown.end(), [](BeanChangeElement* a, BeanChangeElement* b) {
    return a->Data()->unlockLevel < b->Data()->unlockLevel;
  });
  // Side by side, centred on the strip, in unlock order.
  const float first = -elementSpacing * static_cast<float>(shown.size() - 1) * 0.5f;
  // Three elements with a spacing of 230 start at -230 and stand at -230, 0 and 230; two stand at
  // -115 and 115. The sibling index follows the same order.
  for (size_t i = 0; i < shown.size(); ++i) {
    shown[i]->GetTransform().SetSiblingIndex(i);
    if (auto* rect = shown[i]->GetObject().GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({first + elementSpacing * static_cast<float>(i), 0.0f});
  }
  // The stored references are rebuilt so that Elements() also returns the sorted order.
  elements.clear();
  for (BeanChangeElement* element : shown) elements.emplace_back(element);
  SetBeanSelected(-1);
}

// Clearing with -1 resets only the stored value and leaves the elements alone: the pressed element
// has already deselected itself. Choosing the bean already selected does nothing.
void BeanChange::SetBeanSelected(int bean) {
  if (bean == selectedBean) return;
  if (bean == -1) {
    selectedBean = -1;
    return;
  }
  selectedBean = bean;
  for (BeanChangeElement* element : Elements())
    element->SetSelected(static_cast<int>(element->Bean()) == bean);
}

void BeanChange::ClearRecommendedBeans() {
  for (const auto& ref : elements)
    if (BeanChangeElement* element = ref.Get()) platform::Destroy(&element->GetObject());
  elements.clear();
}

// References whose element is gone are skipped, so the result can be shorter than the stored list.
std::vector<BeanChangeElement*> BeanChange::Elements() const {
  std::vector<BeanChangeElement*> live;
  for (const auto& ref : elements)
    if (BeanChangeElement* element = ref.Get()) live.push_back(element);
  return live;
}

}  // namespace screens
