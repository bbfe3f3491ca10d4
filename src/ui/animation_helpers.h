#pragma once
// Small helpers designers put on animated objects:
//   AnimationStart — starts a clip at a random point and speed, with start parameters, so
//     identical props do not move in step (its own random numbers: never a race's);
//   AnimationSelect — plays a chosen state before the first update;
//   AnimationEventRelay — a clip's events (by index) passed on as messages and a callback;
//   SavedAnimCurve — a curve kept as a data asset.
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/math/animation_curve.h"
#include "platform/ui/selectable.h"

namespace ui {

class AnimationStart : public platform::Component {
 public:
  struct AnimFloat {
    static void DescribeFields(platform::FieldTable<AnimFloat>& t) {
      t.Add("name", &AnimFloat::name)
          .Add("minValue", &AnimFloat::minValue)
          .Add("maxValue", &AnimFloat::maxValue);
    }
    std::string name;
    float minValue = 0.0f, maxValue = 0.0f;
  };
  static void DescribeFields(platform::FieldTable<AnimationStart>& t);

  platform::Ref<platform::Animator> targetAnimator;
  std::string defaultAnimName;
  float minNormStart = 0.0f, maxNormStart = 0.5f;
  float minSpeed = 1.0f, maxSpeed = 1.0f;
  std::vector<std::string> startBools;
  std::vector<AnimFloat> startFloats;

  // The cosmetic random numbers (tests seed them).
  static platform::RandomGenerator& Numbers();

 protected:
  void OnEnable() override;
};

class AnimationSelect : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<AnimationSelect>& t) {
    t.Add("selectedStartAnim", &AnimationSelect::selectedStartAnim)
        .Add("animator", &AnimationSelect::animator);
  }
  std::string selectedStartAnim;
  platform::Ref<platform::Animator> animator;  // empty: the one on the same object

 protected:
  void Start() override;
};

class AnimationEventRelay : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<AnimationEventRelay>& t) {
    t.Add("eventRelays", &AnimationEventRelay::eventRelays);
  }
  // One message per event index.
  std::vector<platform::UiMessage> eventRelays;
  std::function<void(int)> onTriggered;

  // Called by a clip's event: the callback, then the event's message (a warning past the
  // list's end).
  void RelayEvent(int index);
};

struct SavedAnimCurve {
  static void DescribeFields(platform::FieldTable<SavedAnimCurve>& t) {
    t.Add("curve", &SavedAnimCurve::curve).Add("averageValue", &SavedAnimCurve::averageValue);
  }
  platform::AnimationCurve curve;
  float averageValue = 0.0f;  // kept for content; nothing reads it

  float Evaluate(float time) const { return curve.Evaluate(time); }
  // The last key not after `time` (the last key when none is later; 0 without keys).
  int GetLastKey(float time) const;
  bool IsTimePastEnd(float time) const { return curve.Length() > 0 && time > curve.LastTime(); }
};

}  // namespace ui
