/*
 * Runs one question at a time. Enable saves the header flags, shows the pop-up and fills it in; a
 * button press goes to ButtonEvent_ChooseAndClose, which calls the stored callback and then
 * Disable, and that puts the header back. isEnabled stays true until Disable, so a request made
 * from inside the callback is ignored too.
 */
#include "screens/screen_confirmation.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenConfirmation);

void ScreenConfirmation::Awake() {
  yesClick.Hook(yesButtonObject.Get(), [this] { ButtonEvent_ChooseAndClose(true); });
  noClick.Hook(noButtonObject.Get(), [this] { ButtonEvent_ChooseAndClose(false); });
  // Hides the pop-up directly rather than through Disable, which would also set the header.
  isEnabled = false;
  popup::SetShown(GetObject(), canvasGroup.Get(), false);
}

void ScreenConfirmation::OnDestroy() {
  yesClick.Release();
  noClick.Release();
}

void ScreenConfirmation::Enable(std::function<void(bool)> optionChosen, localisation::LocIDs header,
                                const std::string& headerSubString,
                                localisation::LocIDs description,
                                const std::string& descriptionSubString, const ui::SpriteRef* icon,
                                bool showSuperPowerContent,
                                std::optional<platform::Color> backgroundColor,
                                std::optional<platform::Color> backgroundEdgeColor) {
  // A second pass would save the header this pop-up set itself as previousHeaderFlags and lose the
  // one to restore.
  if (isEnabled) return;
  isEnabled = true;
  // The question shows the hard currency and the energy it is about.
  previousHeaderFlags = popup::SwapHeader(ui::HeaderFlags::Both);
  popup::PlaySound(enableAudio);
  popup::SetShown(GetObject(), canvasGroup.Get(), true);
  for (const auto& animator : uiToAnimate)
    if (ui::UIAnimator* a = animator.Get()) a->PlayInAnimation();
  popup::ShowLine(headerText.Get(), header, headerSubString);
  popup::ShowLine(descriptionText.Get(), description, descriptionSubString);

  // A null icon and one whose Get yields nothing both count as no picture, and the picture's
  // object is then hidden.
  const bool hasIcon = icon && icon->Get();
  if (showSuperPowerContent) {
    // A colour left out keeps what the image has now, which may come from an earlier request.
    if (backgroundColor && backgroundImage) backgroundImage->SetColor(*backgroundColor);
    if (backgroundEdgeColor && backgroundEdgeImage)
      backgroundEdgeImage->SetColor(*backgroundEdgeColor);
    if (platform::UiImage* image = superPowerImage.Get()) {
      image->GetObject().SetActive(hasIcon);
      if (hasIcon) icon->ApplyTo(*image);
    }
    if (simpleContent) {
      if (platform::Object* content = superPowerContent.Get()) content->SetActive(true);
      simpleContent->SetActive(false);
      if (ui::UIAnimator* a = superPowerAnimator.Get()) a->PlayInAnimation();
    }
  } else {
    if (platform::Object* content = simpleContent.Get()) {
      content->SetActive(hasIcon);
      if (hasIcon && simpleImage) icon->ApplyTo(*simpleImage);
      if (platform::Object* other = superPowerContent.Get()) other->SetActive(false);
      if (ui::UIAnimator* a = simpleAnimator.Get()) a->PlayInAnimation();
    }
  }
  if (optionChosen) OnOptionSelected = std::move(optionChosen);
}

void ScreenConfirmation::Disable() {
  isEnabled = false;
  popup::RestoreHeader(previousHeaderFlags);
  popup::SetShown(GetObject(), canvasGroup.Get(), false);
}

void ScreenConfirmation::ButtonEvent_ChooseAndClose(bool isAccepted) {
  // Moved out and cleared before the call, so the callback runs at most once per request even if
  // it leads back here.
  std::function<void(bool)> callback = std::move(OnOptionSelected);
  OnOptionSelected = nullptr;
  if (callback) callback(isAccepted);
  Disable();
}

}  // namespace screens
