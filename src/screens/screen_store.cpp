/*
 * Runs the store tab: Initialise wires each coin pack's own object to its purchase, and opening or
 * closing the tab switches the packs and the sparkle on or off. Opening also refreshes the locks
 * of the super power packs and shows the tutorial if there is one.
 */
#include "screens/screen_store.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "screens/super_power_pack.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenStore);

void ScreenStore::Initialise() {
  ui::ScreenBase::Initialise();
  packClicks.resize(coinPacks.size());
  for (size_t i = 0; i < coinPacks.size(); ++i) {
    progression::CoinPack* pack = coinPacks[i].Get();
    // An empty reference leaves its slot unhooked, so hooks and packs keep matching indices.
    if (!pack) continue;
    platform::Ref<progression::CoinPack> ref(pack);
    // Captures a Ref and resolves it at the press, so a pack that no longer resolves is skipped.
    packClicks[i].Hook(&pack->GetObject(), [ref] {
      if (progression::CoinPack* p = ref.Get()) p->ButtonEvent_PurchasePack();
    });
  }
}

void ScreenStore::OnDestroy() {
  for (popup::ClickHook& hook : packClicks) hook.Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenStore::Enable() {
  // Keeps a repeated call from showing the tutorial again while the tab is open.
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  SetPacksRunning(true);
  RefreshSuperPowerPacks();
  if (platform::Object* sparkle = sparkleEffectObject.Get()) sparkle->SetActive(true);
  if (MiniFTUE* tutorial = miniFTUE.Get()) tutorial->Show();
}

void ScreenStore::Disable() {
  ui::ScreenBase::Disable();
  SetPacksRunning(false);
  if (platform::Object* sparkle = sparkleEffectObject.Get()) sparkle->SetActive(false);
}

void ScreenStore::RefreshSuperPowerPacks() {
  // The race reached may have opened a power since the tab was last shown.
  const platform::Transform* row = superPowerPackContainer.Get();
  if (!row) return;
  // Looks at direct children only, and passes over those without a SuperPowerPack.
  for (size_t i = 0; i < row->ChildCount(); ++i)
    if (SuperPowerPack* pack = row->GetChild(i)->GetObject().GetComponent<SuperPowerPack>())
      pack->RefreshLockedState();
}

void ScreenStore::SetPacksRunning(bool running) {
  for (const auto& ref : coinPacks)
    if (progression::CoinPack* pack = ref.Get()) pack->SetEnabled(running);
}

}  // namespace screens
