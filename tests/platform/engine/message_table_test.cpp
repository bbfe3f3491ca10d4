// Messages by name to the components of an object.
#include "platform/engine/message_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace messagetest {
using namespace platform;

// Handlers append here in the order they run, so one comparison checks targets, order and
// arguments. It is global and outlives a test, which is why the MessageTest constructor empties
// it.
std::vector<std::string> g_calls;

// A base whose handlers its subclasses inherit.
class Switch : public Component {
 public:
  // A template over the component type, so that a subclass can fill its own table with these
  // handlers: Lamp by inheriting this method, Speaker by calling it.
  template <class T>
  static void DescribeMessages(MessageTable<T>& m) {
    m.Add("On", &Switch::On).Add("Off", &Switch::Off);
  }
  void On() { g_calls.push_back(Name() + ".On"); }
  void Off() { g_calls.push_back(Name() + ".Off"); }
};

class Lamp : public Switch {};  // the base's handlers, nothing more
SK_REGISTER_COMPONENT(Lamp);

class Speaker : public Switch {
 public:
  static void DescribeMessages(MessageTable<Speaker>& m) {
    // The base's entries go in first, so that the later Add of "Off" replaces Switch's handler
    // while "On" stays inherited.
    Switch::DescribeMessages(m);
    m.Add("Off", &Speaker::Mute)  // replaces the base's
        .Add("Play", &Speaker::Play)
        .Add("Volume", &Speaker::Volume)
        .Add("Inspect", &Speaker::Inspect);
  }
  void Mute() { g_calls.push_back("Speaker.Mute"); }
  void Play(std::string_view sound) { g_calls.push_back("Speaker.Play " + std::string(sound)); }
  void Volume(float v) {
    // The cast cuts off the fraction, so 0.5f is logged as 50.
    g_calls.push_back("Speaker.Volume " + std::to_string(static_cast<int>(v * 100)));
  }
  void Inspect(const MessageArgs& args) {
    g_calls.push_back("Speaker.Inspect " + std::string(args.name) +
                      (args.sender == this ? " self" : ""));
  }
};
SK_REGISTER_COMPONENT(Speaker);

class Bomb : public Component {
 public:
  static void DescribeMessages(MessageTable<Bomb>& m) { m.Add("On", &Bomb::Explode); }
  void Explode() {
    g_calls.push_back("Bomb.Explode");
    // Destroys the object at once, while SendMessage is still going through its components.
    DestroyImmediate(&GetObject());
  }
};
SK_REGISTER_COMPONENT(Bomb);

// Inherits On and Off but has no SK_REGISTER_COMPONENT, and so gets no messages.
class Unregistered : public Switch {};

class MessageTest : public testsupport::EngineTest {
 protected:
  MessageTest() { g_calls.clear(); }
};

TEST_F(MessageTest, EveryComponentWithAHandlerOfThatNameIsCalledInOrder) {
  Object* o = Object::Create("Thing");
  auto* speaker = o->AddComponent<Speaker>();
  o->AddComponent<Lamp>();
  o->AddComponent<Unregistered>();
  Object* child = Object::Create("Child", &o->GetTransform());
  child->AddComponent<Lamp>();

  // Speaker and Lamp count. Both log "Thing.On", since Name() gives the object's name and not the
  // component's type.
  EXPECT_EQ(SendMessage(*o, "On"), 2);
  EXPECT_EQ(SendMessage(*o, "Off"), 2);
  EXPECT_EQ(SendMessage(*o, "Play", {.stringArgument = "Boing"}), 1);
  EXPECT_EQ(SendMessage(*o, "Volume", {.floatArgument = 0.5f}), 1);
  EXPECT_EQ(SendMessage(*o, "Inspect", {.sender = speaker}), 1);
  EXPECT_EQ(SendMessage(*o, "Nothing"), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Thing.On", "Thing.On", "Speaker.Mute", "Thing.Off",
                                               "Speaker.Play Boing", "Speaker.Volume 50",
                                               "Speaker.Inspect Inspect self"}))
      << "unregistered types and children are not reached";
}

TEST_F(MessageTest, AHandlerMayDestroyTheObject) {
  Object* o = Object::Create("Thing");
  o->AddComponent<Bomb>();
  o->AddComponent<Lamp>();
  // Bomb is counted although it destroyed the object; Lamp, next in order, is no longer called.
  EXPECT_EQ(SendMessage(*o, "On"), 1);
  EXPECT_EQ(g_calls, std::vector<std::string>{"Bomb.Explode"});
  EXPECT_EQ(engine->ObjectCount(), 0u);
}

TEST_F(MessageTest, ComponentsNotYetAwakeReceiveNothing) {
  Object* o = Object::Create("Thing");
  // Deactivated before Lamp is added, so Lamp wakes only at SetActive(true) below.
  o->SetActive(false);
  o->AddComponent<Lamp>();
  EXPECT_EQ(SendMessage(*o, "On"), 0);
  o->SetActive(true);
  EXPECT_EQ(SendMessage(*o, "On"), 1);
}

}  // namespace messagetest
