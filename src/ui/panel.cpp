/*
 * Switches an interface panel on and off and carries other panels, sounds and events along with
 * it. Init prepares the panel hidden; Transition then handles both directions, taking any state
 * name other than offTransitionName as switching on. Switching off only plays the off state there:
 * the canvas stays enabled until DisablePanel or another call to SetPanelActive turns it off.
 * Whether the panel is active is read from its canvas, and work on other panels goes through the
 * PanelManager.
 */
#include "ui/panel.h"

#include "core/service_slot.h"
#include "fx/sound_relation_player.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "ui/canvas_group_extension.h"
#include "ui/panel_manager.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(Panel);

void Panel::DescribeFields(FieldTable<Panel>& t) {
  t.Add("canvas", &Panel::canvas);
  t.Add("graphicRaycaster", &Panel::graphicRaycaster);
  t.Add("canvasGroup", &Panel::canvasGroup);
  t.Add("animator", &Panel::animator);
  t.Add("id", &Panel::id);
  t.Add("sendAnalyticsOnVisit", &Panel::sendAnalyticsOnVisit);
  t.Add("addToNavigationHistory", &Panel::addToNavigationHistory);
  t.Add("enableObjectsOnEnable", &Panel::enableObjectsOnEnable);
  t.Add("otherPanelsToShow", &Panel::otherPanelsToShow);
  t.Add("otherPanelsToNotShow", &Panel::otherPanelsToNotShow);
  t.Add("audioToPlayOnEnable", &Panel::audioToPlayOnEnable);
  t.Add("audioToStopOnEnable", &Panel::audioToStopOnEnable);
  t.Add("otherPanelsToDisableWithThis", &Panel::otherPanelsToDisableWithThis);
  t.Add("audioToPlayOnDisable", &Panel::audioToPlayOnDisable);
  t.Add("audioToStopOnDisable", &Panel::audioToStopOnDisable);
  t.Add("anim", &Panel::anim);
}

namespace {
void PlayAndStop(const std::vector<fx::AudioSoundRelationType>& stop,
                 const std::vector<fx::AudioSoundRelationType>& play) {
  // Stops go first, so a relation named in both lists is started again after its stop. Without a
  // player in the slot nothing happens.
  fx::ISoundRelationPlayer* audio = core::ServiceSlot<fx::ISoundRelationPlayer>::Current();
  if (!audio) return;
  for (auto relation : stop) audio->StopAudio(relation);
  for (auto relation : play) audio->PlayAudio(relation);
}
}  // namespace

bool Panel::EnsureAnimator() {
  // An animator found on the same object is kept in `anim`, so the search is repeated only while
  // there is none.
  if (!anim) anim = GetComponent<Animator>();
  if (anim) return true;
  Log::Error("Could not find Animator component on '" + GetObject().Name() + "'");
  return false;
}

bool Panel::Init() {
  if (!EnsureAnimator()) return false;
  startupComplete = false;
  // EnablePanel puts a prefix on the object's name; this copy lets DisablePanel restore it.
  cachedPanelName = GetObject().Name();
  if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
  if (!canvasGroup) {
    Log::Error("Could not find Canvas Group component on '" + GetObject().Name() + "'");
    return false;
  }
  SetPanelActive(false);
  // The object itself stays active while the panel is hidden, because Transition plays no state on
  // an object that is inactive in the hierarchy.
  if (!GetObject().ActiveSelf()) GetObject().SetActive(true);
  return true;
}

bool Panel::IsPanelActive() const {
  const Canvas* c = canvas.Get();
  return c && c->Enabled();
}

void Panel::SetPanelActive(bool enabled) {
  // When the canvas already matches, the raycaster, group, extra animator and listed objects are
  // left as they are.
  if (IsPanelActive() == enabled) return;
  if (Canvas* c = canvas.Get()) c->SetEnabled(enabled);
  if (GraphicRaycaster* raycaster = graphicRaycaster.Get()) raycaster->SetEnabled(enabled);
  if (CanvasGroup* group = canvasGroup.Get()) SetCanvasGroupActive(*group, enabled);
  if (Animator* extra = animator.Get()) extra->SetEnabled(enabled);
  for (const auto& ref : enableObjectsOnEnable) {
    Object* o = ref.Get();
    if (o && o->ActiveSelf() != enabled) o->SetActive(enabled);
  }
}

void Panel::EnablePanel() {
  GetObject().SetName("[ENABLED]" + cachedPanelName);
  SetPanelActive(true);
}

void Panel::DisablePanel() {
  if (disableCallback) {
    // The callback is handed to the manager for the next frame instead of being run here, before
    // the panel is hidden; without a manager it is not called.
    if (PanelManager* manager = PanelManager::Instance()) manager->CallOnNextFrame(disableCallback);
  }
  GetObject().SetName(cachedPanelName);
  SetPanelActive(false);
}

void Panel::OnStartupComplete() {
  // Transition raises the same flag, so a panel that was switched on before this call is not
  // hidden by it.
  if (startupComplete) return;
  startupComplete = true;
  SetPanelActive(false);
}

void Panel::Transition(const std::string& name) {
  if (!EnsureAnimator()) return;
  startupComplete = true;
  PanelManager* manager = PanelManager::Instance();
  if (name != offTransitionName) {
    const CanvasGroup* group = canvasGroup.Get();
    // A group that already shows is not enabled again, but the history, other panels, event and
    // sounds below are still handled.
    if (!group || !IsCanvasGroupActive(*group)) EnablePanel();
    if (manager) {
      if (addToNavigationHistory) manager->AddScreenToNavHistory(id);
      for (PanelID other : otherPanelsToShow)
        if (!manager->IsScreenEnabled(other)) manager->EnableScreen(other);
      // Disabling comes after showing, so a panel named in both lists gets the disable request
      // last.
      for (PanelID other : otherPanelsToNotShow) manager->DisableScreen(other);
    }
    onTransitionOn.Invoke();
    PlayAndStop(audioToStopOnEnable, audioToPlayOnEnable);
  } else {
    // Already switching off: nothing more.
    if (IsPanelActive() && anim->GetCurrentStateName(0) == name) return;
    if (manager)
      for (PanelID other : otherPanelsToDisableWithThis) manager->DisableScreen(other);
    onTransitionOff.Invoke();
    PlayAndStop(audioToStopOnDisable, audioToPlayOnDisable);
  }
  // Restarts the state from its beginning on layer 0. For an inactive object only this step is
  // skipped; the panels, events and sounds above have already been handled.
  if (GetObject().ActiveInHierarchy()) anim->Play(name, 0, 0.0f);
}

void Panel::NavigateBack() {
  if (PanelManager* manager = PanelManager::Instance()) manager->NavigateBack();
}

void Panel::ReturnToScreen(PanelID panelId) {
  if (PanelManager* manager = PanelManager::Instance()) manager->ReturnToScreen(panelId);
}

}  // namespace ui
