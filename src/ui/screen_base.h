#pragma once
// The base of every full screen: loaded into the screen manager's registry, enabled and
// disabled by it, updated every frame while enabled. Enabling shows the screen's canvas,
// takes its touches, sets the currency header's items, plays its sound and the entrance
// of its animators; disabling hides it and stops every running tween.
#include <vector>

#include "fx/audio_sound_relation_type.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "ui/header_flags.h"
#include "ui/screen_type.h"
#include "ui/ui_animator.h"

namespace ui {

class ScreenBase : public platform::Component {
 public:
  // A screen loaded into the registry with this one, and unloaded when it goes.
  struct SubScreen {
    static void DescribeFields(platform::FieldTable<SubScreen>& t) {
      t.Add("ScreenType", &SubScreen::ScreenType);
      t.Add("SubScreenToLoad", &SubScreen::SubScreenToLoad);
      t.Add("Parent", &SubScreen::Parent);
    }
    ui::ScreenType ScreenType = ui::ScreenType::None;  // the key to register under
    platform::TemplateRef SubScreenToLoad;
    platform::Ref<platform::Transform> Parent;  // empty: the default screen parent
  };

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("canvasGroup", &ScreenBase::canvasGroup);
    t.Add("disabledOnAwake", &ScreenBase::disabledOnAwake);
    t.Add("requireManualDisable", &ScreenBase::requireManualDisable);
    t.Add("subScreensToLoad", &ScreenBase::subScreensToLoad);
    t.Add("uiToAnimate", &ScreenBase::uiToAnimate);
    t.Add("visibleHeaderObjects", &ScreenBase::visibleHeaderObjects);
    t.Add("enableAudio", &ScreenBase::enableAudio);
  }

  bool IsEnabled() const { return isEnabled; }
  bool RequireManualDisable() const { return requireManualDisable; }
  bool HasLoadedSubScreens() const { return hasLoadedSubScreens; }

  // Does nothing when already enabled.
  virtual void Enable();
  virtual void Disable();

  // Loads the sub-screens into the screen manager's registry, once per screen.
  void LoadSubScreens();
  void UnloadSubScreens();

  platform::Canvas* GetCanvas() const { return canvas.Get(); }

  // Configured in content.
  platform::Ref<platform::CanvasGroup> canvasGroup;  // optional
  bool disabledOnAwake = true;
  // Stays enabled when another screen becomes active; only DisableScreen closes it.
  bool requireManualDisable = false;
  std::vector<SubScreen> subScreensToLoad;
  // Their "in" groups play, in order, when the screen is enabled.
  std::vector<platform::Ref<UIAnimator>> uiToAnimate;
  HeaderFlags visibleHeaderObjects = HeaderFlags::Both;
  fx::AudioSoundRelationType enableAudio = fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO;

 protected:
  // When created: finds the canvas and touch receiver on its object, then Initialise.
  void Awake() override;
  void OnDestroy() override { UnloadSubScreens(); }
  void Update() override {
    if (isEnabled) UpdateScreen();
  }

  // A screen with disabledOnAwake starts disabled; then the sub-screens load.
  virtual void Initialise();
  // Every frame while enabled.
  virtual void UpdateScreen() {}

 private:
  // Shows or hides the canvas, the touch receiver and the canvas group.
  void SetShown(bool shown);

  bool isEnabled = false;
  bool hasLoadedSubScreens = false;
  // Found on the screen's own object when it is created.
  platform::Ref<platform::Canvas> canvas;
  platform::Ref<platform::GraphicRaycaster> graphicRaycaster;
};

// The main menu frame, whose tabs are screens of their own (ScreenManager::EnableMainMenuScreen).
class MainMenuScreenBase : public ScreenBase {
 public:
  // Shows the tab of `screenType` (one of the tab screens) inside the menu.
  virtual void SetSubScreenActive(ScreenType screenType) = 0;
};

}  // namespace ui
