/*
 * Turns pointer events and the interactable state into one of three looks, and clicks into events
 * and messages. The pointer handlers only record whether a touch is down and whether it is inside;
 * CurrentState combines these with the canvas groups, and ApplyLook writes colour, sprite and
 * scale when the outcome differs from what is shown. Button and Toggle add what a click does.
 */
#include "platform/ui/selectable.h"

#include <cstdio>

#include "platform/engine/component_registry.h"
#include "platform/engine/message_table.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_image.h"

namespace platform {

SK_REGISTER_COMPONENT(Button);
SK_REGISTER_COMPONENT(Toggle);

void UiMessage::Send() const {
  if (!target || message.empty()) return;
  MessageArgs args;
  args.stringArgument = argument;
  float number = 0.0f;
  // The text is passed on as it is, and a number at its start is passed as well: "2.5" and "2.5 s"
  // both give 2.5.
  if (!argument.empty() && std::sscanf(argument.c_str(), "%f", &number) == 1)
    args.floatArgument = number;
  SendMessage(*target, message, args);
}

// ---- Selectable ----

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  // Must be read before a look is applied, since ApplyLook overwrites the image's sprite.
  if (auto* image = dynamic_cast<UiImage*>(targetGraphic.Get())) normalSprite = image->sprite;
  restScale = GetTransform().LocalScale();
}

void Selectable::OnEnable() { ApplyLook(true); }

void Selectable::OnDisable() {
  pressed = false;
  pointerInside = false;
  // Forced, so an element disabled in mid-press gets its resting scale and colour back; LateUpdate
  // need not run for that.
  ApplyLook(true);
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  if (!value) pressed = false;
}

bool Selectable::IsInteractable() const { return interactable && groups.Interactable(GetObject()); }

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  return IsPressed() ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed = true;
  pointerInside = true;
  ApplyLook(false);
}
void Selectable::OnPointerUp(const PointerEventData&) {
  pressed = false;
  ApplyLook(false);
}
void Selectable::OnPointerEnter(const PointerEventData&) {
  pointerInside = true;
  ApplyLook(false);
}
void Selectable::OnPointerExit(const PointerEventData&) {
  // `pressed` stays set, so a touch that slides back in shows the pressed look again.
  pointerInside = false;
  ApplyLook(false);
}

// Catches changes that come with no pointer event, such as SetInteractable or a canvas group
// above.
void Selectable::LateUpdate() {
  // Asked of every button every frame; the look rarely changes, so only the state is
  // worked out here.
  if (lookApplied && CurrentState() == shown) return;
  ApplyLook(false);
}

void Selectable::ApplyLook(bool force) {
  const State state = CurrentState();
  if (!force && lookApplied && state == shown) return;
  // Read before `shown` is overwritten. The scale changes only on entering or leaving the pressed
  // state, so a forced call during a press does not shrink the object twice.
  const bool wasPressed = lookApplied && shown == State::Pressed;
  shown = state;
  lookApplied = true;
  if (Graphic* g = targetGraphic.Get()) {
    g->SetColor(state == State::Normal    ? normalColor
                : state == State::Pressed ? pressedColor
                                          : disabledColor);
    if (auto* image = dynamic_cast<UiImage*>(g)) {
      const std::string& look = state == State::Pressed    ? pressedSprite
                                : state == State::Disabled ? disabledSprite
                                                           : normalSprite;
      image->sprite = look.empty() ? normalSprite : look;
    }
  }
  if (pressScale != 1.0f) {
    Transform& t = GetTransform();
    // The scale it had before the press; a tween may have changed it since.
    if (state == State::Pressed && !wasPressed) {
      restScale = t.LocalScale();
      t.SetLocalScale(restScale * pressScale);
    } else if (state != State::Pressed && wasPressed) {
      t.SetLocalScale(restScale);
    }
  }
}

// ---- Button ----

void Button::Press() {
  if (!IsInteractable() || !IsActiveAndEnabled()) return;
  onClick.Invoke();
  for (const UiMessage& m : onClickMessages) m.Send();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

// ---- Toggle ----

void Toggle::Start() { ShowGraphic(); }

void Toggle::SetIsOn(bool value, bool notify) {
  if (value == isOn) return;
  isOn = value;
  // The value and the graphic are up to date before listeners hear of the change. The messages
  // carry their own fixed argument, not the new value.
  ShowGraphic();
  if (!notify) return;
  onValueChanged.Invoke(isOn);
  for (const UiMessage& m : onValueChangedMessages) m.Send();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace platform
