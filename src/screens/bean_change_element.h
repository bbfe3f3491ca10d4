#pragma once
// BeanChangeElement: one recommended bean on the result screen's strip (BeanChange). It
// shows the bean's icon and name and, by state: Locked (the race that unlocks it),
// Unlocked (its price when it is neither owned nor triable) or Selected (a tick). After
// two losses in a row a bean the player does not own can be tried for a rewarded advert
// (the trial group shows it): the race restarts with that bean. Pressing an owned bean
// selects it for the restart; an unlocked one not owned asks to buy it (a price the player
// cannot pay sends the level to the store tab).
#include <string>

#include "core/state_machine.h"
#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/bean.h"
#include "progression/bean_data.h"

namespace screens {
enum class BeanChangeElementState { Locked = 0, Unlocked = 1, Selected = 2 };
}  // namespace screens

#define SK_BEAN_CHANGE_STATE(V) SK_ENUM_VALUE(screens::BeanChangeElementState, V)
SK_ENUM_NAMES(screens::BeanChangeElementState, SK_BEAN_CHANGE_STATE(Locked),
              SK_BEAN_CHANGE_STATE(Unlocked), SK_BEAN_CHANGE_STATE(Selected));
#undef SK_BEAN_CHANGE_STATE

namespace screens {

class BeanChange;

class BeanChangeElement : public platform::Component {
 public:
  using State = BeanChangeElementState;

  static void DescribeFields(platform::FieldTable<BeanChangeElement>& t) {
    t.Add("button", &BeanChangeElement::button)
        .Add("selectionImage", &BeanChangeElement::selectionImage)
        .Add("beanIcon", &BeanChangeElement::beanIcon)
        .Add("nameText", &BeanChangeElement::nameText)
        .Add("unlockLevelText", &BeanChangeElement::unlockLevelText)
        .Add("lockedGroup", &BeanChangeElement::lockedGroup)
        .Add("unlockedGroup", &BeanChangeElement::unlockedGroup)
        .Add("tick", &BeanChangeElement::tick)
        .Add("trialGroup", &BeanChangeElement::trialGroup)
        .Add("lockedColor", &BeanChangeElement::lockedColor)
        .Add("unlockedColor", &BeanChangeElement::unlockedColor)
        .Add("selectedColor", &BeanChangeElement::selectedColor);
  }

  platform::Ref<platform::Button> button;
  platform::Ref<platform::UiImage> selectionImage, beanIcon;
  platform::Ref<platform::UiText> nameText, unlockLevelText;
  platform::Ref<platform::Object> lockedGroup, unlockedGroup, tick, trialGroup;
  platform::Color lockedColor{0.8f, 0.82f, 0.88f, 1.0f};
  platform::Color unlockedColor = platform::Color::White();
  platform::Color selectedColor{0.96f, 0.71f, 0.11f, 1.0f};

  // Shows `bean`; false (with an error) for a bean the bean list does not know.
  bool Initialise(progression::Bean bean, BeanChange& owner);
  void SetSelected(bool selected);
  // Two losses in a row and the bean not owned: it can be tried for an advert.
  void CheckForConsecutiveLoses();
  void ButtonEvent_SelectBean();
  // The confirmation's answer.
  void PurchaseBean(bool purchased);

  progression::Bean Bean() const { return bean; }
  const progression::BeanData* Data() const { return beanData; }
  State CurrentState() const { return states.CurrentValue(); }
  bool IsSelected() const { return isSelected; }
  bool CanTrialBean() const { return canTrialBean; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BuildStates();
  void EnterLocked();
  void EnterUnlocked();
  void EnterSelected();
  void ExitSelected();
  void Show(const platform::Ref<platform::Object>& object, bool shown) const;

  core::KeyedStateMachine<State> states{"BeanChangeElement", State::Locked};
  progression::Bean bean = progression::Bean::None;
  const progression::BeanData* beanData = nullptr;
  platform::Ref<BeanChange> beanChange;
  bool isUnlocked = false;
  bool isOwned = false;
  bool isSelected = false;
  bool canTrialBean = false;
  platform::EventToken clickToken;
};

}  // namespace screens
