#pragma once
// Selectable: the base of elements a touch works (buttons, toggles). It has three looks —
// normal, pressed (while a touch that went down on it is over it) and disabled (not
// interactable itself or through a canvas group) — each a colour given to its target
// graphic and, optionally, a sprite of that image's atlas; and a press scale, the local
// scale its object takes while pressed (1: no change).
//
// Button: raises onClick when a touch that went down on it ends over it, and sends each
// of `onClickMessages` (an object and a message name, message_table.h) so templates can
// wire buttons without code. Toggle: a click flips isOn, shows or hides its `graphic`
// (the check mark) and raises onValueChanged.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class UiImage;

// A message sent to an object's components (SendMessage) when something happens.
struct UiMessage {
  static void DescribeFields(FieldTable<UiMessage>& t) {
    t.Add("target", &UiMessage::target);
    t.Add("message", &UiMessage::message);
    t.Add("argument", &UiMessage::argument);
  }
  Ref<Object> target;
  std::string message;
  std::string argument;
  void Send() const;
};

class Selectable : public Component, public IPointerHandler {
 public:
  enum class State { Normal = 0, Pressed, Disabled };

  template <class T>
  static void DescribeFields(FieldTable<T>& t) {
    t.Add("interactable", &Selectable::interactable);
    t.Add("targetGraphic", &Selectable::targetGraphic);
    t.Add("normalColor", &Selectable::normalColor);
    t.Add("pressedColor", &Selectable::pressedColor);
    t.Add("disabledColor", &Selectable::disabledColor);
    t.Add("pressedSprite", &Selectable::pressedSprite);
    t.Add("disabledSprite", &Selectable::disabledSprite);
    t.Add("pressScale", &Selectable::pressScale).InRange(0, 10);
  }

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  // Interactable itself and through every canvas group above it.
  bool IsInteractable() const;
  State CurrentState() const;
  bool IsPressed() const { return pressed && pointerInside; }

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnPointerEnter(const PointerEventData& event) override;
  void OnPointerExit(const PointerEventData& event) override;

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::string pressedSprite;   // of the target image's atlas; "" keeps the normal one
  std::string disabledSprite;  // likewise
  float pressScale = 1.0f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Applies the look of the current state (colour, sprite, scale) when it changed.
  void LateUpdate() override;
  [[gnu::noinline]] void ApplyLook(bool force);

 private:
  bool pressed = false;
  bool pointerInside = false;
  State shown = State::Normal;
  bool lookApplied = false;
  std::string normalSprite;
  Vector3 restScale = Vector3::One();
  mutable GroupsAbove groups;  // asked every frame for the look
};

class Button : public Selectable {
 public:
  static void DescribeFields(FieldTable<Button>& t) {
    Selectable::DescribeFields(t);
    t.Add("onClickMessages", &Button::onClickMessages);
  }

  // Raised on each click of an interactable button.
  Event<> onClick;
  std::vector<UiMessage> onClickMessages;

  // What a click does: onClick, then the messages. Does nothing when not interactable.
  void Press();
  void OnPointerClick(const PointerEventData& event) override;
};

class Toggle : public Selectable {
 public:
  static void DescribeFields(FieldTable<Toggle>& t) {
    Selectable::DescribeFields(t);
    t.Add("isOn", &Toggle::isOn);
    t.Add("graphic", &Toggle::graphic);
    t.Add("onValueChangedMessages", &Toggle::onValueChangedMessages);
  }

  bool IsOn() const { return isOn; }
  // Raises onValueChanged (and sends the messages) when the value changes and `notify`.
  void SetIsOn(bool value, bool notify = true);

  Event<bool> onValueChanged;
  bool isOn = true;
  Ref<Graphic> graphic;  // shown while on
  std::vector<UiMessage> onValueChangedMessages;

  void OnPointerClick(const PointerEventData& event) override;

 protected:
  void Start() override;

 private:
  void ShowGraphic();
};

}  // namespace platform
