#pragma once
// Messages: named calls delivered to whichever components of an object handle them
// (animation events, "ActivateKillZone", "Footstep", ...). A component type lists its
// handlers once, in a static function beside DescribeFields:
//
//   class KillZone : public platform::Component {
//    public:
//     static void DescribeMessages(platform::MessageTable<KillZone>& m) {
//       m.Add("ActivateKillZone", &KillZone::ActivateKillZone);      // no argument
//       m.Add("PlaySound", &KillZone::PlaySound);                    // std::string_view
//       m.Add("Shake", &KillZone::Shake);                            // float
//       m.Add("Anything", &KillZone::OnAnything);                    // const MessageArgs&
//     }
//     void ActivateKillZone();
//     ...
//   };
//   SK_REGISTER_COMPONENT(KillZone);   // registration picks the table up
//
// A base class shares its handlers the way it shares fields: a template
// `template <class T> static void DescribeMessages(platform::MessageTable<T>& m)`, which a
// subclass with handlers of its own calls first.
//
// SendMessage(object, name, args) calls the handler of that name on every component of
// the object that has one (registered types only), in component order. Delivering looks
// names up in each type's small list: it never allocates.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Component;
class Object;

// What a message carries. SendMessage fills in `name`; animation events fill the
// argument written in the clip (a text or a number) and name the animator that sent them.
struct MessageArgs {
  std::string_view name = {};
  std::string_view stringArgument = {};
  float floatArgument = 0.0f;
  const Component* sender = nullptr;
};

class MessageTableBase {
 public:
  using Call = std::function<void(Component&, const MessageArgs&)>;
  struct Handler {
    std::string name;
    Call call;
  };

  const std::vector<Handler>& Handlers() const { return handlers; }
  // The handler of that name, or nullptr.
  const Handler* Find(std::string_view name) const {
    for (const auto& h : handlers)
      if (h.name == name) return &h;
    return nullptr;
  }

 protected:
  void AddHandler(std::string name, Call call);
  std::vector<Handler> handlers;
};

template <class Owner>
class MessageTable : public MessageTableBase {
 public:
  // A handler taking nothing, the message's arguments, its text argument, or its number.
  template <class Base>
  MessageTable& Add(std::string name, void (Base::*handler)()) {
    static_assert(std::is_base_of_v<Base, Owner>);
    AddHandler(std::move(name),
               [handler](Component& c, const MessageArgs&) { (Self(c).*handler)(); });
    return *this;
  }
  template <class Base>
  MessageTable& Add(std::string name, void (Base::*handler)(const MessageArgs&)) {
    static_assert(std::is_base_of_v<Base, Owner>);
    AddHandler(std::move(name),
               [handler](Component& c, const MessageArgs& a) { (Self(c).*handler)(a); });
    return *this;
  }
  template <class Base>
  MessageTable& Add(std::string name, void (Base::*handler)(std::string_view)) {
    static_assert(std::is_base_of_v<Base, Owner>);
    AddHandler(std::move(name), [handler](Component& c, const MessageArgs& a) {
      (Self(c).*handler)(a.stringArgument);
    });
    return *this;
  }
  template <class Base>
  MessageTable& Add(std::string name, void (Base::*handler)(float)) {
    static_assert(std::is_base_of_v<Base, Owner>);
    AddHandler(std::move(name), [handler](Component& c, const MessageArgs& a) {
      (Self(c).*handler)(a.floatArgument);
    });
    return *this;
  }

 private:
  // The table is only ever used with components of exactly the registered type Owner.
  static Owner& Self(Component& c) { return static_cast<Owner&>(c); }
};

template <class T>
concept HasDescribeMessages = requires(MessageTable<T>& m) {
  T::DescribeMessages(m);
};

template <HasDescribeMessages T>
const MessageTableBase& MessageTableOf() {
  static const MessageTable<T> table = [] {
    MessageTable<T> m;
    T::DescribeMessages(m);
    return m;
  }();
  return table;
}

// Calls the handler named `name` on every awake component of `object` that has one.
// Returns how many handlers ran (0: nobody handles it, which is not an error).
int SendMessage(Object& object, std::string_view name, const MessageArgs& args = {});

}  // namespace platform
