#pragma once
// ScreenStore: the store tab — currency pack cards (progression::CoinPack: free timed
// packs and packs priced in coins or gems, each card's button buying or opening it) and
// the container the super power pack cards are placed in, with their sparkle effect
// shown while the tab is. A small tutorial (MiniFTUE) explains the free packs the first
// time the tab opens.
//
// Its template is content/templates/screens/ScreenStore.json; its default button is the
// tutorial's OK while it shows (none otherwise: the menu's race tab leads back).
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "progression/coin_pack.h"
#include "screens/mini_ftue.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"

namespace screens {

class ScreenStore : public ui::ScreenBase {
 public:
  static void DescribeFields(platform::FieldTable<ScreenStore>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("coinPacks", &ScreenStore::coinPacks)
        .Add("superPowerPackContainer", &ScreenStore::superPowerPackContainer)
        .Add("sparkleEffectObject", &ScreenStore::sparkleEffectObject)
        .Add("miniFTUE", &ScreenStore::miniFTUE);
  }

  // Each card's button (on the card's object) buys or opens its pack.
  std::vector<platform::Ref<progression::CoinPack>> coinPacks;
  // Where the super power pack cards go.
  platform::Ref<platform::Transform> superPowerPackContainer;
  platform::Ref<platform::Object> sparkleEffectObject;
  platform::Ref<MiniFTUE> miniFTUE;

  void Enable() override;
  void Disable() override;

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  // The cards count their time down only while the tab shows (a race pays nothing for
  // them).
  void SetPacksRunning(bool running);
  // Each super power pack of the row locks or opens by the race reached.
  void RefreshSuperPowerPacks();

  std::vector<popup::ClickHook> packClicks;
};

}  // namespace screens
