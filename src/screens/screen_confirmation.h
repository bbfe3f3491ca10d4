#pragma once
// ScreenConfirmation: a yes/no question over every screen (the energy refill, buying a
// super power). The screen manager forwards its requests here (EnableConfirmationScreen);
// the answer goes once to the request's callback, then the pop-up closes. While one is
// open a second request is ignored.
//
// The content shows a simple picture or, for super powers, a coloured one. Its template
// is content/templates/screens/ScreenConfirmation.json; the yes button is its default
// button (Enter answers yes on the desktop).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fx/audio_sound_relation_type.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_image.h"
#include "screens/popup_common.h"
#include "ui/header_flags.h"
#include "ui/popup_screens.h"
#include "ui/ui_animator.h"

namespace screens {

class ScreenConfirmation : public ui::ConfirmationScreenBase {
 public:
  static void DescribeFields(platform::FieldTable<ScreenConfirmation>& t) {
    t.Add("canvasGroup", &ScreenConfirmation::canvasGroup)
        .Add("uiToAnimate", &ScreenConfirmation::uiToAnimate)
        .Add("headerText", &ScreenConfirmation::headerText)
        .Add("descriptionText", &ScreenConfirmation::descriptionText)
        .Add("enableAudio", &ScreenConfirmation::enableAudio)
        .Add("simpleContent", &ScreenConfirmation::simpleContent)
        .Add("simpleImage", &ScreenConfirmation::simpleImage)
        .Add("simpleAnimator", &ScreenConfirmation::simpleAnimator)
        .Add("superPowerContent", &ScreenConfirmation::superPowerContent)
        .Add("superPowerImage", &ScreenConfirmation::superPowerImage)
        .Add("superPowerAnimator", &ScreenConfirmation::superPowerAnimator)
        .Add("backgroundImage", &ScreenConfirmation::backgroundImage)
        .Add("backgroundEdgeImage", &ScreenConfirmation::backgroundEdgeImage)
        .Add("yesButtonObject", &ScreenConfirmation::yesButtonObject)
        .Add("noButtonObject", &ScreenConfirmation::noButtonObject);
  }

  platform::Ref<platform::CanvasGroup> canvasGroup;
  std::vector<platform::Ref<ui::UIAnimator>> uiToAnimate;
  platform::Ref<localisation::UILocLabelBase> headerText;
  platform::Ref<localisation::UILocLabelBase> descriptionText;
  fx::AudioSoundRelationType enableAudio = fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO;
  platform::Ref<platform::Object> simpleContent;
  platform::Ref<platform::UiImage> simpleImage;
  platform::Ref<ui::UIAnimator> simpleAnimator;
  platform::Ref<platform::Object> superPowerContent;
  platform::Ref<platform::UiImage> superPowerImage;
  platform::Ref<ui::UIAnimator> superPowerAnimator;
  platform::Ref<platform::UiImage> backgroundImage;
  platform::Ref<platform::UiImage> backgroundEdgeImage;
  // The answers' buttons: yes answers true, no false.
  platform::Ref<platform::Object> yesButtonObject;
  platform::Ref<platform::Object> noButtonObject;

  std::function<void(bool)> OnOptionSelected;
  ui::HeaderFlags previousHeaderFlags = ui::HeaderFlags::Both;

  bool IsEnabled() const override { return isEnabled; }
  void Enable(std::function<void(bool)> optionChosen, localisation::LocIDs header,
              const std::string& headerSubString, localisation::LocIDs description,
              const std::string& descriptionSubString, const ui::SpriteRef* icon,
              bool showSuperPowerContent, std::optional<platform::Color> backgroundColor,
              std::optional<platform::Color> backgroundEdgeColor) override;
  virtual void Disable();
  // Runs the answer callback once with `isAccepted`, then closes.
  void ButtonEvent_ChooseAndClose(bool isAccepted);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool isEnabled = false;
  popup::ClickHook yesClick, noClick;
};

}  // namespace screens
