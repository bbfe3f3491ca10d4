#pragma once
// ScreenTextPopup: a message over every screen — a header, a description, an optional
// icon — closed by its button (the failed-advert message, the tutorials' notes). The
// screen manager forwards its requests here (EnableTextPopupScreen). While one is open a
// second request is ignored and the first one's dismiss callback is kept.
//
// Its template is content/templates/screens/ScreenTextPopup.json; the close button is its
// default button (Enter closes it on the desktop).
#include <functional>
#include <optional>
#include <string>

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

class ScreenTextPopup : public ui::TextPopupScreenBase {
 public:
  static void DescribeFields(platform::FieldTable<ScreenTextPopup>& t) {
    t.Add("canvasGroup", &ScreenTextPopup::canvasGroup)
        .Add("headerText", &ScreenTextPopup::headerText)
        .Add("descriptionText", &ScreenTextPopup::descriptionText)
        .Add("closeButtonObject", &ScreenTextPopup::closeButtonObject)
        .Add("uiToAnimate", &ScreenTextPopup::uiToAnimate)
        .Add("beanBackground", &ScreenTextPopup::beanBackground)
        .Add("enableAudio", &ScreenTextPopup::enableAudio)
        .Add("iconObject", &ScreenTextPopup::iconObject)
        .Add("iconImage", &ScreenTextPopup::iconImage)
        .Add("iconAnimation", &ScreenTextPopup::iconAnimation)
        .Add("backgroundImage", &ScreenTextPopup::backgroundImage)
        .Add("backgroundEdgeImage", &ScreenTextPopup::backgroundEdgeImage);
  }

  platform::Ref<platform::CanvasGroup> canvasGroup;
  platform::Ref<localisation::UILocLabelBase> headerText;
  platform::Ref<localisation::UILocLabelBase> descriptionText;
  // The close button's object (a Button on it closes the pop-up).
  platform::Ref<platform::Object> closeButtonObject;
  platform::Ref<ui::UIAnimator> uiToAnimate;
  platform::Ref<platform::UiImage> beanBackground;
  fx::AudioSoundRelationType enableAudio = fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO;
  platform::Ref<platform::Object> iconObject;
  platform::Ref<platform::UiImage> iconImage;
  platform::Ref<ui::UIAnimator> iconAnimation;
  platform::Ref<platform::UiImage> backgroundImage;
  platform::Ref<platform::UiImage> backgroundEdgeImage;

  std::function<void()> OnDismiss;
  ui::HeaderFlags previousHeaderFlags = ui::HeaderFlags::Both;

  bool IsEnabled() const override { return isEnabled; }
  void Enable(std::function<void()> onDismissCallback, localisation::LocIDs header,
              const std::string& headerSubString, localisation::LocIDs description,
              const std::string& descriptionSubString, const ui::SpriteRef* icon,
              bool showSuperPowerContent, std::optional<platform::Color> backgroundColor,
              std::optional<platform::Color> backgroundEdgeColor) override;
  void EnableWithManualDismiss(std::function<void()> onDismissCallback, localisation::LocIDs header,
                               const std::string& headerSubString, localisation::LocIDs description,
                               const std::string& descriptionSubString) override;
  virtual void Disable();
  void ButtonEvent_Dismiss() override;
  // The bean picture behind the message: a sprite of the image's atlas.
  void SetBeanBackground(const std::string& beanIcon);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Steps shared by both ways of opening; false when already open.
  bool Open(std::function<void()> onDismissCallback, localisation::LocIDs header,
            const std::string& headerSubString, localisation::LocIDs description,
            const std::string& descriptionSubString, bool closeButtonShown);

  bool isEnabled = false;
  popup::ClickHook closeClick;
};

}  // namespace screens
