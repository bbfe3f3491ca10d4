#pragma once
// ScreenPreStartOfRound: before the countdown — the race's title ("Race 3"), the super
// power cards and the start button. The cards (SuperPowerSORElement) are the bean's own
// power (shown when the bean worn, or the trial bean, has one) and the other powers, each
// locked until its race. The start button raises Continue_OnPress, which the race flow
// binds to the countdown, and hands every equipped card's power to the HUD. Enabling it
// restarts the gameplay music from its beginning. At most one card offers a use for an
// advert: the first whose power is unlocked, owned by none and unused for three races.
// During the power introduction the player wears Numpty (whose power it teaches), a cover
// (ftueBlocker) dims all but the bean's card, which opens with its unlock animation and a
// pop-up; start works again once that card is equipped (CompleteFTUE).
//
// Its template is content/templates/screens/ScreenPreStartOfRound.json; its default
// button (PreStartDefaultButton) is the first owned card not yet equipped, then start.
#include <vector>

#include "localisation/ui_loc_label_base.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_image.h"
#include "race/race_flow_screens.h"
#include "screens/default_button.h"
#include "screens/popup_common.h"
#include "screens/super_power_sor_element.h"
#include "ui/screen_base.h"
#include "ui/ui_animator.h"

namespace screens {

class ScreenPreStartOfRound : public ui::ScreenBase, public race::IPreStartOfRoundScreen {
 public:
  // Races without using a power after which its card offers it for an advert.
  static constexpr int RacesUntilAdOffer = 3;

  static void DescribeFields(platform::FieldTable<ScreenPreStartOfRound>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("titleText", &ScreenPreStartOfRound::titleText)
        .Add("defaultBeanSuperPowerElement", &ScreenPreStartOfRound::defaultBeanSuperPowerElement)
        .Add("superPowerElements", &ScreenPreStartOfRound::superPowerElements)
        .Add("continueButton", &ScreenPreStartOfRound::continueButton)
        .Add("ftueBlocker", &ScreenPreStartOfRound::ftueBlocker)
        .Add("unlockAnimation", &ScreenPreStartOfRound::unlockAnimation)
        .Add("recommendedSuperPowerIcons", &ScreenPreStartOfRound::recommendedSuperPowerIcons);
  }

  platform::Ref<localisation::UILocLabelBase> titleText;
  // The card of the bean's own power.
  platform::Ref<SuperPowerSORElement> defaultBeanSuperPowerElement;
  // The other powers' cards.
  std::vector<platform::Ref<SuperPowerSORElement>> superPowerElements;
  platform::Ref<platform::Object> continueButton;
  // The introduction's cover: dims everything but the bean's card and points at it.
  platform::Ref<platform::Object> ftueBlocker;
  // Played as the introduction opens the bean's card.
  platform::Ref<ui::UIAnimator> unlockAnimation;
  // Image slots for the super power icons of the beans the race recommends; a slot's
  // parent object is shown only while it has an icon.
  std::vector<platform::Ref<platform::UiImage>> recommendedSuperPowerIcons;
  // The recommended beans last shown (Bean flags).
  int recommendedBeanFlags = 0;

  void Enable() override;
  // The powers offered on the cards, in card order (the bean's own card is not one).
  std::vector<powers::SuperPowerType> GetSuperPowerElementTypes() const override;
  // The unlock race of the card showing `type`; 0 when no card shows it.
  int GetUnlockLevelForSuperPower(powers::SuperPowerType type) const;
  // Shows the bean's own power on its card, or hides the card when it has none.
  void AssignBeansDefaultSuperPower();
  // Every card's state again, and which one offers an advert.
  void RefreshSuperPowers();
  void RefreshPurchaseableSuperPowers();
  // Shows the super power icons of the beans in `beans` (Bean flags, or -1 for every bean),
  // in bean order, one a slot; the slots left over are hidden.
  void AssignRecommendedBeans(const std::vector<int>& beans);
  // Pays for one use of `power` in its currency and adds it; false (the level sent to the
  // store) when the player cannot pay.
  bool BuySuperPower(const powers::SuperPowersData& power);
  // The start button: raises Continue_OnPress, then equips the chosen cards' powers on the
  // HUD.
  void ContinueToCountdown();
  // The card a default press should press now: the first shown, owned, unequipped one.
  SuperPowerSORElement* CardToEquip() const;
  // A shown card is playing its unlock.
  bool IsUnlocking() const;
  // The introduction's step on this screen is done (a card was equipped): the cover goes
  // and the start button works again.
  void CompleteFTUE();
  bool IsPrimaryFTUEActive() const { return isPrimaryFTUEActive; }
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void OnDestroy() override;

 private:
  std::vector<SuperPowerSORElement*> Cards() const;
  // The three refreshes of the cards on entering (bean card, states, advert offer).
  void RefreshCards();
  // Before the introduction: the player wears the bean whose power it teaches; false when
  // a pop-up about the change is showing (it refreshes the cards when dismissed).
  bool WearIntroductionBean();
  void SetCoverShown(bool shown);
  popup::ClickHook continueClick;
  bool isPrimaryFTUEActive = false;
};

// On the pre-start screen: the first owned card not yet equipped, then `button` (start).
class PreStartDefaultButton : public DefaultButton {
 public:
  static void DescribeFields(platform::FieldTable<PreStartDefaultButton>& t) {
    t.Add("button", &DefaultButton::button);
  }
  platform::Button* Target() const override;
};

}  // namespace screens
