#pragma once
// SuperPowerSORElement: one super power's card on the pre-start screen. Locked until its
// race (unlockLevel, the race number from which it is offered), it then shows the uses
// owned; pressing an owned card equips it (the pre-start screen hands equipped cards to
// the HUD at start), pressing one not owned offers a use for its price. After a use the
// power cools down for cooldownDuration seconds of real time — a countdown of the
// countdown manager named after the power, so it continues while the game is closed —
// unless the player pays the rush price, which falls in steps as the cooldown runs; when
// the cooldown ends and none is owned, one use is given free. A card may instead offer a
// use for a rewarded advert (after races without using it).
//
// It sits with the screens (not the powers) because it pays in currency and plays adverts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/state_machine.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/component.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "powers/super_powers_data.h"
#include "ui/ui_animator.h"

namespace screens {
enum class SuperPowerSORElementState {
  Locked = 0,
  Unlock = 1,
  Unlocked = 2,
  Equipped = 3,
  Cooldown = 4
};
}  // namespace screens

SK_ENUM_NAMES(screens::SuperPowerSORElementState,
              SK_ENUM_VALUE(screens::SuperPowerSORElementState, Locked),
              SK_ENUM_VALUE(screens::SuperPowerSORElementState, Unlock),
              SK_ENUM_VALUE(screens::SuperPowerSORElementState, Unlocked),
              SK_ENUM_VALUE(screens::SuperPowerSORElementState, Equipped),
              SK_ENUM_VALUE(screens::SuperPowerSORElementState, Cooldown));

namespace screens {

class SuperPowerSORElement : public platform::Component {
 public:
  using UsageState = SuperPowerSORElementState;

  static void DescribeFields(platform::FieldTable<SuperPowerSORElement>& t);

  platform::Ref<platform::Button> selectButton;
  platform::Ref<platform::UiImage> superPowerIcon;
  platform::Ref<localisation::UILocLabelBase> nameText;
  platform::Ref<localisation::UILocLabelBase> lockLevelText;  // "Race [0]"
  platform::DataRef<powers::SuperPowersData> superPower;
  platform::Ref<platform::UiImage> selectedImage;
  platform::Color startingColor = platform::Color(0, 0, 0, 1);
  platform::Color selectedColor = platform::Color(0, 0, 0, 1);
  platform::Ref<platform::Object> equipAnimation;  // shown while equipped
  platform::Ref<platform::Object> adContent;       // the advert offer's look
  platform::Ref<platform::Object> coinContent;     // the owned count's look
  platform::Ref<platform::UiText> amountText;
  platform::Ref<platform::Object> notificationObject;
  // Played once when the card opens at its race; the card is usable when it ends.
  platform::Ref<ui::UIAnimator> unlockAnimation;
  int unlockLevel = 6;
  std::vector<platform::Ref<platform::Object>> lockedContent;
  std::vector<platform::Ref<platform::Object>> unlockedContent;
  platform::Ref<localisation::UILocLabelBase> rushCooldownCostText;  // "Rush [0] <sprite=[1]>"
  platform::Ref<platform::Button> rushButton;
  platform::Ref<platform::Object> cooldownContent;
  platform::Ref<platform::UiText> cooldownTimer;
  platform::Ref<platform::UiImage> cooldownSlider;  // filled by the elapsed share

  // Shows `power` (the card's own or a bean's) and its state now.
  void SetSuperPower(const powers::SuperPowersData* power);
  void Refresh();
  void RefreshLockedState();
  void SetAdObtainable(bool obtainable);
  void SetInteractable(bool interactable);
  // Opens the card with its unlock animation (when it is still locked) and runs `callback`
  // once it has opened; at once when the card is open already.
  void PlayUnlockAnimation(std::function<void()> callback);
  // Back to not selected (the start button handed the power on).
  void ResetState();
  void ConfirmPurchase(bool confirmed);
  void ConfirmRushCooldown(bool confirmed);
  void OnCooldownComplete(const std::string& id);
  void ButtonEvent_SelectSuperPower();
  void ButtonEvent_RushCooldown();

  UsageState CurrentState() const { return state.CurrentValue(); }
  const powers::SuperPowersData* SuperPower() const { return power; }
  bool IsEquipped() const { return isSelected; }
  bool IsLocked() const { return state.CurrentValue() == UsageState::Locked; }
  bool IsObtainableByAd() const { return adObtainable; }
  int UnlockLevel() const { return unlockLevel; }
  int RushCooldownCost() const { return rushCooldownCost; }
  platform::Color InnerColor() const { return startingColor; }
  platform::Color OuterColor() const { return selectedColor; }
  // The cooldown countdown's name (the power's name line's value name).
  const std::string& CooldownId() const { return cooldownId; }

  // Asked of the pre-start screen: buys one use (true when paid) and sends the level to
  // the store when the player cannot pay.
  std::function<bool(const powers::SuperPowersData&)> buyOneUse;
  // The pre-start screen's introduction step is done (a card was equipped).
  std::function<void()> onEquippedDuringIntroduction;
  // Whether the pre-start screen's introduction is running (the equipped card stays put).
  std::function<bool()> isPrimaryIntroductionActive;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitialiseStates();
  void FinishUnlock();
  void CompleteCooldown();
  void GrantFreeUseIfNoneOwned();
  void ShowOwnedCount();
  void SetContent(const std::vector<platform::Ref<platform::Object>>& objects, bool active);
  void UpdateCooldown();
  void ShowRushCost();
  void SubscribeCooldown();
  bool IntroductionCompleted() const;
  int OwnedCount() const;
  // The stored values the card's every-frame check reads, read again only when the value
  // store has changed since.
  struct StoredValues {
    uint64_t generation = 0;  // the value store's generation they were read at; 0: never
    int raceIndex = 0;
    bool used = false;
    int owned = 0;
  };
  const StoredValues& ReadStoredValues();

  core::KeyedStateMachine<UsageState> state{"SuperPowerSORElement", UsageState::Locked};
  bool statesBuilt = false;
  const powers::SuperPowersData* power = nullptr;
  bool adObtainable = false;
  bool isSuperPowerOwned = false;
  bool isCooldownComplete = true;
  bool isSelected = false;
  int purchaseCost = 0;
  int rushCooldownCost = 0;
  platform::EventToken selectToken{}, rushToken{}, cooldownToken{};
  bool cooldownSubscribed = false;
  std::vector<std::function<void()>> onUnlocked;  // run when the unlock has played
  StoredValues stored;
  std::string cooldownId;  // the power's countdown name, made once per power shown
};

}  // namespace screens
