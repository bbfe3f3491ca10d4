/*
 * Implements the recording components and the helpers that the animation tests share. A test
 * writes its JSON, MakeAnimated loads it onto an object that also carries an EventRecorder, and
 * FrameEvents runs the engine for one frame and returns what that recorder received. Events arrive
 * through the message tables, so an event name missing from a component's table never reaches it.
 */
#include "animation_fixture.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace animtest {
using namespace platform;

void EventRecorder::DescribeMessages(MessageTable<EventRecorder>& m) {
  for (const char* name : {"A", "B", "Start", "End", "Hit", "Say", "ActivateKillZone",
                           "DeactivateKillZone", "IdleTick", "RunStart"})
    m.Add(name, &EventRecorder::Record);
  m.Add("Call", &EventRecorder::Call);
}

// A string argument wins over a float one. Floats are cut to four characters, so 0.25 becomes
// "0.250000" and then "(0.25)"; a float argument of 0 is recorded as if there were none.
void EventRecorder::Record(const MessageArgs& args) {
  std::string entry(args.name);
  if (!args.stringArgument.empty())
    entry += "(" + std::string(args.stringArgument) + ")";
  else if (args.floatArgument != 0.0f)
    entry += "(" + std::to_string(args.floatArgument).substr(0, 4) + ")";
  received.push_back(entry);
}
SK_REGISTER_COMPONENT(EventRecorder);

void OtherReceiver::DescribeMessages(MessageTable<OtherReceiver>& m) {
  m.Add("A", &OtherReceiver::OnA);
}
SK_REGISTER_COMPONENT(OtherReceiver);
SK_REGISTER_COMPONENT(FloatProbe);

DataRef<AnimatorController> AnimationTest::LoadController(const std::string& name) {
  std::vector<std::string> errors;
  auto ref = DataRef<AnimatorController>::Load("animation/" + name, errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  return ref;
}

// Unlike LoadController, this returns the errors instead of failing the test, and a clean load
// gives an empty string.
std::string AnimationTest::ControllerErrors(const std::string& name) {
  std::vector<std::string> errors;
  DataRef<AnimatorController>::Load("animation/" + name, errors);
  std::string out;
  for (const auto& e : errors) out += e + "\n";
  return out;
}

Animator* AnimationTest::MakeAnimated(const std::string& controller, Object* object) {
  if (!object) object = Object::Create("Rig");
  // Keeps a recorder the object already has, so events are not recorded twice.
  if (!object->GetComponent<EventRecorder>()) object->AddComponent<EventRecorder>();
  auto* animator = object->AddComponent<Animator>();
  animator->SetController(LoadController(controller));
  return animator;
}

std::string AnimationTest::FrameEvents(Animator* a, float dt) {
  EventRecorder* r = Recorder(a);
  // Drops events left from earlier frames, so the result covers this frame alone.
  r->received.clear();
  engine->Frame(dt);
  std::string out;
  for (const auto& e : r->received) out += (out.empty() ? "" : " ") + e;
  return out;
}

}  // namespace animtest
