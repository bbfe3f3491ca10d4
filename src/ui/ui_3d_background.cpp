/*
 * Keeps at most one registered background, which can be shown, hidden and sent to a camera place;
 * notifier calls are dropped while none is registered.
 */
#include "ui/ui_3d_background.h"

#include "platform/engine/component_registry.h"

namespace ui {

SK_REGISTER_COMPONENT(UI3DBackground);
SK_REGISTER_COMPONENT(UI3DBackgroundNotifier);

UI3DBackground* UI3DBackground::instance = nullptr;

void UI3DBackground::Awake() {
  // The first to awake holds the slot until it is destroyed; OnDestroy therefore clears it for the
  // holder alone.
  if (!instance) instance = this;
  if (disableOnAwake) GetObject().SetActive(false);
}

void UI3DBackground::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UI3DBackground::ToggleVisibility(bool enabled) {
  if (platform::Object* container = backgroundContainer.Get()) container->SetActive(enabled);
  if (enabled)
    onBGEnabled.Invoke();
  else
    onBGDisabled.Invoke();
}

void UI3DBackground::SetLocation(int id) {
  location = id;
  if (platform::Animator* animator = cameraAnimator.Get()) animator->SetInteger("Location", id);
}

void UI3DBackgroundNotifier::SetLocation(int location) {
  if (UI3DBackground* background = UI3DBackground::Instance()) background->SetLocation(location);
}

}  // namespace ui
