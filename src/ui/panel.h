#pragma once
// Panel: one panel of the panel layer, switched on and off through its animator's states
// "On", "OnIdle", "Off" and "OffIdle". The "On" clip is expected to end by calling
// EnablePanel (or the panel enables itself at once), the "Off" clip by calling
// DisablePanel; TransitionComplete and OnStartupComplete are for the clips too.
#include <functional>
#include <string>
#include <vector>

#include "fx/audio_sound_relation_type.h"
#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "ui/panel_id.h"

namespace ui {

class Panel : public platform::Component {
 public:
  static constexpr const char* onTransitionName = "On";
  static constexpr const char* onIdleTransitionName = "OnIdle";
  static constexpr const char* offTransitionName = "Off";
  static constexpr const char* offIdleTransitionName = "OffIdle";

  static void DescribeFields(platform::FieldTable<Panel>& t);

  // Finds its animator and canvas group, remembers its name and starts switched off
  // (present: an inactive object is activated). False, with an error, when the animator
  // or the canvas group is missing: the panel is then unusable.
  bool Init();
  // Plays the named state; any name but "Off" switches the panel on (navigation history,
  // other panels, events, sounds) first.
  virtual void Transition(const std::string& name);
  virtual void EnablePanel();
  virtual void DisablePanel();
  virtual void TransitionComplete() {}
  void SetPanelActive(bool enabled);
  // The first call only: the panel switches off.
  void OnStartupComplete();
  void PerformDefaultOnTransition() { Transition(onTransitionName); }
  void PerformDefaultOffTransition() { Transition(offTransitionName); }
  bool IsAllowedToTransition() const { return true; }
  void NavigateBack();
  void ReturnToScreen(PanelID panelId);
  void SetPanelDisableCallback(std::function<void()> callback) {
    disableCallback = std::move(callback);
  }

  // The canvas exists and is enabled.
  bool IsPanelActive() const;
  PanelID Id() const { return id; }
  platform::Animator* Anim() const { return anim.Get(); }
  const std::function<void()>& DisableCallback() const { return disableCallback; }
  const std::string& CachedPanelName() const { return cachedPanelName; }
  bool StartupComplete() const { return startupComplete; }

  // Configured in content.
  platform::Ref<platform::Canvas> canvas;
  platform::Ref<platform::GraphicRaycaster> graphicRaycaster;
  platform::Ref<platform::CanvasGroup> canvasGroup;
  platform::Ref<platform::Animator> animator;  // an extra animator switched with the panel
  PanelID id = PanelID::Popups;
  bool sendAnalyticsOnVisit = false;
  bool addToNavigationHistory = true;
  std::vector<platform::Ref<platform::Object>> enableObjectsOnEnable;
  std::vector<PanelID> otherPanelsToShow;
  std::vector<PanelID> otherPanelsToNotShow;
  platform::Event<> onTransitionOn;
  std::vector<fx::AudioSoundRelationType> audioToPlayOnEnable;
  std::vector<fx::AudioSoundRelationType> audioToStopOnEnable;
  std::vector<PanelID> otherPanelsToDisableWithThis;
  platform::Event<> onTransitionOff;
  std::vector<fx::AudioSoundRelationType> audioToPlayOnDisable;
  std::vector<fx::AudioSoundRelationType> audioToStopOnDisable;
  platform::Ref<platform::Animator> anim;  // the panel's own; found on its object if unset

 private:
  // Finds the animator on the panel's object when none is set; false, with the error,
  // when there is none.
  bool EnsureAnimator();

  std::string cachedPanelName;
  std::function<void()> disableCallback;
  bool startupComplete = false;
};

}  // namespace ui
