/*
 * Shows one message at a time over the screens. Both ways of opening go through Open, which
 * refuses while isEnabled is set, hides the header, plays the sound and fills the two lines.
 * Enable then adds icon, colours and bean picture. The close button leads to ButtonEvent_Dismiss,
 * which takes OnDismiss, closes through Disable and runs the callback last.
 */
#include "screens/screen_text_popup.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "progression/bean_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenTextPopup);

void ScreenTextPopup::Awake() {
  closeClick.Hook(closeButtonObject.Get(), [this] { ButtonEvent_Dismiss(); });
  // Hidden directly and not through Disable, which would restore header flags that no Open has
  // saved yet.
  isEnabled = false;
  popup::SetShown(GetObject(), canvasGroup.Get(), false);
}

void ScreenTextPopup::OnDestroy() { closeClick.Release(); }

bool ScreenTextPopup::Open(std::function<void()> onDismissCallback, localisation::LocIDs header,
                           const std::string& headerSubString, localisation::LocIDs description,
                           const std::string& descriptionSubString, bool closeButtonShown) {
  // The flag is set before any other step, so a request made while the message shows changes
  // nothing, neither text nor callback.
  if (isEnabled) return false;
  isEnabled = true;
  // SwapHeader hands back the flags it replaces; Disable needs them to put the header back.
  previousHeaderFlags = popup::SwapHeader(ui::HeaderFlags::None);
  popup::PlaySound(enableAudio);
  if (platform::Object* close = closeButtonObject.Get()) close->SetActive(closeButtonShown);
  popup::SetShown(GetObject(), canvasGroup.Get(), true);
  if (ui::UIAnimator* animator = uiToAnimate.Get()) animator->PlayInAnimation();
  popup::ShowLine(headerText.Get(), header, headerSubString);
  popup::ShowLine(descriptionText.Get(), description, descriptionSubString);
  // A null callback leaves OnDismiss alone, which lets Enable pass null here and store its own at
  // the end.
  if (onDismissCallback) OnDismiss = std::move(onDismissCallback);
  return true;
}

void ScreenTextPopup::Enable(std::function<void()> onDismissCallback, localisation::LocIDs header,
                             const std::string& headerSubString, localisation::LocIDs description,
                             const std::string& descriptionSubString, const ui::SpriteRef* icon,
                             bool showSuperPowerContent,
                             std::optional<platform::Color> backgroundColor,
                             std::optional<platform::Color> backgroundEdgeColor) {
  if (isEnabled) return;
  // The callback is taken last, as the pop-up's final step.
  if (!Open(nullptr, header, headerSubString, description, descriptionSubString, true)) return;
  // A null pointer and a reference that holds no sprite both count as no icon, and the holder is
  // then switched off.
  const bool hasIcon = icon && icon->Get();
  if (showSuperPowerContent) {
    if (backgroundColor && backgroundImage) backgroundImage->SetColor(*backgroundColor);
    if (backgroundEdgeColor && backgroundEdgeImage)
      backgroundEdgeImage->SetColor(*backgroundEdgeColor);
  }
  if (platform::Object* iconHolder = iconObject.Get()) {
    iconHolder->SetActive(hasIcon);
    if (hasIcon) {
      if (iconImage) icon->ApplyTo(*iconImage);
      if (ui::UIAnimator* animator = iconAnimation.Get()) animator->PlayInAnimation();
    }
  }
  if (beanBackground && progression::BeanManager::HasInstance())
    if (const progression::BeanData* bean =
            progression::BeanManager::Instance()->GetPlayerBeanData())
      SetBeanBackground(bean->icon);
  if (onDismissCallback) OnDismiss = std::move(onDismissCallback);
}

// Opens without a close button, so the caller must end the message itself, through
// ButtonEvent_Dismiss if the callback is to run.
void ScreenTextPopup::EnableWithManualDismiss(std::function<void()> onDismissCallback,
                                              localisation::LocIDs header,
                                              const std::string& headerSubString,
                                              localisation::LocIDs description,
                                              const std::string& descriptionSubString) {
  Open(std::move(onDismissCallback), header, headerSubString, description, descriptionSubString,
       false);
}

void ScreenTextPopup::Disable() {
  isEnabled = false;
  popup::RestoreHeader(previousHeaderFlags);
  popup::SetShown(GetObject(), canvasGroup.Get(), false);
}

void ScreenTextPopup::ButtonEvent_Dismiss() {
  // Moved out and cleared first, because the callback may open another message that stores its own
  // OnDismiss.
  std::function<void()> callback = std::move(OnDismiss);
  OnDismiss = nullptr;
  // Closed before the callback runs, so a callback may open the next pop-up.
  Disable();
  if (callback) callback();
}

void ScreenTextPopup::SetBeanBackground(const ui::SpriteRef& beanIcon) {
  if (platform::UiImage* image = beanBackground.Get()) beanIcon.ApplyTo(*image);
}

}  // namespace screens
