#pragma once
// BeanSelector: one bean's card on the bean select screen. It shows the bean's icon and
// name and, by state, its lock and the race that unlocks it, its price, or that it is
// worn. Pressing an unlocked card asks to buy the bean (a confirmation pop-up), or selects
// an owned one: the player wears it ("SelectedBean", "CurrentBeanIndex"). A price the
// player cannot pay removes nothing and opens the store tab instead.
#include <string>

#include "platform/engine/message_table.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/bean.h"
#include "progression/bean_data.h"
#include "ui/ui_animator.h"

namespace progression {

class ScreenBeanSelect;

class BeanSelector : public platform::Component {
 public:
  enum class UnlockState {
    FTUE = 0,
    Uninteractable = 1,
    Locked = 2,
    Unlocked = 3,
    Owned = 4,
    Equipped = 5
  };

  static void DescribeFields(platform::FieldTable<BeanSelector>& t);
  static void DescribeMessages(platform::MessageTable<BeanSelector>& m) {
    m.Add("ButtonEvent_SelectBean", &BeanSelector::ButtonEvent_SelectBeanMessage);
  }

  // Configured.
  Bean character = Bean::Botch;
  int index = 0;  // the bean's index in the bean list (what the card's button sends)
  platform::Ref<platform::UiText> beanNameText, costText, unlockAtText;
  platform::Ref<platform::UiImage> costTypeImage, beanIcon, background, superPowerIcon;
  platform::Color selectedColor = platform::Color::White();
  platform::Color lockedColor = platform::Color::White();
  platform::Color unlockedColor = platform::Color::White();
  platform::Ref<platform::Button> selectionButton;
  platform::Ref<platform::Object> characterModel;  // shown while worn
  platform::Ref<ui::UIAnimator> ftueAnimator;
  platform::Ref<platform::Object> lockedObject, unlockedObject, equippedObject;
  platform::Ref<ScreenBeanSelect> screen;

  void Initialise(const BeanData* beanData);
  void SetState(UnlockState newState);
  void RefreshState();
  void ActivateFTUE(bool isFTUEFocusedBean);
  void SelectBean(int beanIndex);
  void ButtonEvent_SelectBean(int beanIndex);
  // The confirmation's answer: pays and selects, or sends the player to the store.
  void PurchaseBean(bool purchased);
  void DeselectBean();

  Bean Character() const { return character; }
  const BeanData* GetBeanData() const { return beanData; }
  UnlockState State() const { return state; }
  bool IsSelected() const { return isSelected; }
  bool IsUnlocked() const { return isUnlocked; }
  bool IsOwned() const { return isOwned; }
  bool IsInteractable() const;

 private:
  void ButtonEvent_SelectBeanMessage() { ButtonEvent_SelectBean(index); }
  void SetInteractable(bool interactable);
  void SetBackground(const platform::Color& colour);
  static void SetShown(const platform::Ref<platform::Object>& object, bool shown);

  const BeanData* beanData = nullptr;
  UnlockState state = UnlockState::Locked;
  bool isUnlocked = false, isSelected = false, isOwned = false;
};

}  // namespace progression

#define SK_BEAN_CARD(V) SK_ENUM_VALUE(progression::BeanSelector::UnlockState, V)
SK_ENUM_NAMES(progression::BeanSelector::UnlockState, SK_BEAN_CARD(FTUE),
              SK_BEAN_CARD(Uninteractable), SK_BEAN_CARD(Locked), SK_BEAN_CARD(Unlocked),
              SK_BEAN_CARD(Owned), SK_BEAN_CARD(Equipped));
#undef SK_BEAN_CARD
