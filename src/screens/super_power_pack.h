#pragma once
// SuperPowerPack: a store card selling uses of one super power for in-game currency. It is
// locked (showing the race that opens it: the pre-start card's race for that power) until
// the player reaches that race; then a press asks for confirmation and, confirmed and
// affordable, takes the price and shows the reward on the rewards pop-up, whose claim adds
// the uses. The store tab calls RefreshLockedState when it opens.
#include <vector>

#include "core/state_machine.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/component.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/game_currency_types.h"
#include "progression/rewards_data.h"

namespace screens {
enum class SuperPowerPackState { Locked = 0, Unlocked = 1 };
}  // namespace screens

SK_ENUM_NAMES(screens::SuperPowerPackState, SK_ENUM_VALUE(screens::SuperPowerPackState, Locked),
              SK_ENUM_VALUE(screens::SuperPowerPackState, Unlocked));

namespace screens {

class SuperPowerPack : public platform::Component {
 public:
  using UsageState = SuperPowerPackState;

  static void DescribeFields(platform::FieldTable<SuperPowerPack>& t) {
    t.Add("contentsText", &SuperPowerPack::contentsText)
        .Add("costText", &SuperPowerPack::costText)
        .Add("iconImage", &SuperPowerPack::iconImage)
        .Add("quantityText", &SuperPowerPack::quantityText)
        .Add("button", &SuperPowerPack::button)
        .Add("cost", &SuperPowerPack::cost)
        .InRange(1, 1e6)
        .Add("costType", &SuperPowerPack::costType)
        .Add("reward", &SuperPowerPack::reward)
        .Add("lockedContent", &SuperPowerPack::lockedContent)
        .Add("unlockLevelText", &SuperPowerPack::unlockLevelText)
        .Add("unlockedContent", &SuperPowerPack::unlockedContent)
        .Add("unlockLevel", &SuperPowerPack::unlockLevel)
        .InRange(1, 100000);
  }

  platform::Ref<localisation::UILocLabelBase> contentsText;  // the power's name
  platform::Ref<platform::UiText> costText;                  // "150 <sprite=1>"
  platform::Ref<platform::UiImage> iconImage;
  platform::Ref<platform::UiText> quantityText;  // "x3"
  platform::Ref<platform::Button> button;
  int cost = 100;
  progression::GameCurrencyTypes costType = progression::GameCurrencyTypes::Hard;
  platform::DataRef<progression::RewardsData> reward;  // a SuperPower reward
  std::vector<platform::Ref<platform::Object>> lockedContent;
  platform::Ref<localisation::UILocLabelBase> unlockLevelText;  // "Race [0]"
  std::vector<platform::Ref<platform::Object>> unlockedContent;
  // The race number from which it sells, when no pre-start card names the power's race.
  int unlockLevel = 6;

  void Initialise();
  void RefreshLockedState();
  void ButtonEvent_PurchasePack();
  void ConfirmPurchase(bool confirmed);
  UsageState CurrentState() const { return state.CurrentValue(); }
  int UnlockLevel() const { return unlockLevel; }

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetContent(const std::vector<platform::Ref<platform::Object>>& objects, bool active);
  core::KeyedStateMachine<UsageState> state{"SuperPowerPack", UsageState::Locked};
  platform::EventToken clickToken{};
  platform::Ref<platform::Button> subscribed;
};

}  // namespace screens
