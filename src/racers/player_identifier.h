#pragma once
// PlayerIdentifier: the marker over a racer — an arrow over the player, and a podium
// label with the racer's current place. It lives on its own object (usually a child of
// the racer), which it shows and hides as a whole.
//
// The label's text and its "PositionChange" animation join the marker with the interface
// toolkit and the animation layer; until then PositionChanged stands in for the animation
// trigger and podiumPositionText holds what the label would show.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace racers {

class PlayerIdentifier : public platform::Component {
 public:
  static constexpr const char* ANIM_TRIGGER_POSITION_CHANGED = "PositionChange";

  static void DescribeFields(platform::FieldTable<PlayerIdentifier>& t) {
    t.Add("identifierObject", &PlayerIdentifier::identifierObject)
        .Add("podiumCanvasGroup", &PlayerIdentifier::podiumCanvasGroup);
  }

  // Shows or hides the whole marker; only acts when the state changes.
  void SetObjectActive(bool active);
  // Shows or hides the arrow only; only acts when the state changes.
  void SetIdentifierActive(bool active);
  // The racer's place: the podium group appears on first use; a new number is stored
  // and raises PositionChanged (the podium animation's "PositionChange" trigger).
  void SetPodiumPosition(int newPosition);
  // Writes the stored place into the label; the podium animation calls it mid-change.
  void UpdateText();

  int PodiumPosition() const { return podiumPosition; }
  bool IsPodiumGroupActive() const { return isPodiumGroupActive; }
  const std::string& PodiumPositionText() const { return podiumPositionText; }

  // Raised when the place changes.
  platform::Event<> PositionChanged;

  // The arrow object, and the object holding the podium label.
  platform::Ref<platform::Object> identifierObject;
  platform::Ref<platform::Object> podiumCanvasGroup;

 protected:
  // Before its first update the podium group is hidden.
  void Start() override;

 private:
  void SetPodiumGroupActive(bool active);

  bool isPodiumGroupActive = false;
  int podiumPosition = 0;
  std::string podiumPositionText;
};

}  // namespace racers
