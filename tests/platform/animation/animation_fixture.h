#pragma once
// Shared by the animation tests: an engine with its own content folder, controllers and
// clips written as data files, and components that record the messages they receive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animated_float_target.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/message_table.h"
#include "support/engine_fixture.h"

namespace animtest {

// Records the events it handles as "Name" or "Name(argument)"; "Call" runs onCall.
class EventRecorder : public platform::Component {
 public:
  static void DescribeMessages(platform::MessageTable<EventRecorder>& m);
  std::vector<std::string> received;
  std::function<void()> onCall;

 private:
  void Record(const platform::MessageArgs& args);
  void Call() {
    if (onCall) onCall();
  }
};

// Handles "A" only.
class OtherReceiver : public platform::Component {
 public:
  static void DescribeMessages(platform::MessageTable<OtherReceiver>& m);
  void OnA() { ++count; }
  int count = 0;
};

// A float target, as a material would be.
class FloatProbe : public platform::Component, public platform::IAnimatedFloatTarget {
 public:
  void SetAnimatedFloat(std::string_view name, float value) override {
    if (name == "Glow") glow = value;
  }
  float GetAnimatedFloat(std::string_view name) const override {
    return name == "Glow" ? restGlow : 0.0f;
  }
  float glow = -1.0f;
  float restGlow = 0.25f;
};

class AnimationTest : public testsupport::EngineTest {
 protected:
  AnimationTest() { ClearAssets(); }
  ~AnimationTest() override { ClearAssets(); }
  static void ClearAssets() {
    platform::DataRef<platform::AnimatorController>::ClearCache();
    platform::DataRef<platform::AnimationClip>::ClearCache();
  }

  // Writes content/data/animation/<name>.json.
  void WriteAnimation(const std::string& name, const std::string& json) {
    content.Write("data/animation/" + name + ".json", json);
  }
  // Loads "animation/<name>" as a controller; fails the test on load errors.
  platform::DataRef<platform::AnimatorController> LoadController(const std::string& name);
  // The errors of loading "animation/<name>", one per line.
  std::string ControllerErrors(const std::string& name);

  // A root object with an Animator playing the controller and an EventRecorder.
  platform::Animator* MakeAnimated(const std::string& controller,
                                   platform::Object* object = nullptr);
  EventRecorder* Recorder(platform::Animator* a) {
    return a->GetObject().GetComponent<EventRecorder>();
  }

  // One frame of `dt` seconds; returns the events recorded during it, space-separated.
  std::string FrameEvents(platform::Animator* a, float dt);
};

}  // namespace animtest
