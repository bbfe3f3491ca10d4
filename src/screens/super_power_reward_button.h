#pragma once
// SuperPowerRewardButton: after a race won without a power, the result screen offers one use
// of a power the player has not used for a while for a rewarded advert. Pressing it hides
// it and plays the advert; a watched advert adds the use, then the button's callback runs;
// a failed one shows the advert-failure pop-up, whose closing runs the callback.
#include <functional>

#include "localisation/ui_loc_label_base.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "powers/super_power_type.h"

namespace screens {

class SuperPowerRewardButton : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<SuperPowerRewardButton>& t) {
    t.Add("superPowerText", &SuperPowerRewardButton::superPowerText)
        .Add("superPowerIcon", &SuperPowerRewardButton::superPowerIcon)
        .Add("button", &SuperPowerRewardButton::button);
  }

  platform::Ref<localisation::UILocLabelBase> superPowerText;
  platform::Ref<platform::UiImage> superPowerIcon;
  platform::Ref<platform::Button> button;

  // The power offered after this race: none when a power was used in it, the introduction
  // is not done, or no unlocked power lies unowned; else the unlocked one unused longest.
  static powers::SuperPowerType ChooseOfferedPower();
  // Shows the offer of `type` (nothing, and hidden, when the catalogue lacks it).
  void InitialiseSuperPowerButton(powers::SuperPowerType type, std::function<void()> onAdWatched);
  void ButtonEvent_OnPress();
  powers::SuperPowerType Offered() const { return offered; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  powers::SuperPowerType offered = powers::SuperPowerType::NONE;
  std::function<void()> onAdWatchedCallback;
  platform::EventToken clickToken{};
  platform::Ref<platform::Button> subscribed;
};

}  // namespace screens
