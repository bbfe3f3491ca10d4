#pragma once
// The component registry: the component types scene files may name, how to make each,
// its field table and its message handlers (message_table.h).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/message_table.h"

namespace platform {

struct ComponentType {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  const FieldTableBase* fields = nullptr;
  const MessageTableBase* messages = nullptr;  // from T::DescribeMessages, when it has one
  // Its place among the registered types (0, 1, 2...): lets per-type tables be plain
  // arrays. kUnlisted for a type that is not in the registry.
  static constexpr size_t kUnlisted = static_cast<size_t>(-1);
  size_t index = kUnlisted;
  // Learned while frames run: the base step ran for a component of this type, so the type has
  // no such step of its own, and its components still waiting to start leave the step lists.
  mutable bool lacksUpdate = false;
  mutable bool lacksLateUpdate = false;
  mutable bool lacksFixedUpdate = false;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <class T>
  bool Register(std::string_view name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType t;
    t.name = std::string(name);
    t.type = std::type_index(typeid(T));
    t.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (HasDescribeFields<T>) t.fields = &FieldTableOf<T>();
    // An inherited DescribeMessages(MessageTable<Base>&) would silently give no handlers.
    static_assert(
        HasDescribeMessages<T> || !requires { &T::DescribeMessages; },
        "DescribeMessages must take MessageTable<T>& of the registered type; a base class declares "
        "it "
        "as a template over T");
    if constexpr (HasDescribeMessages<T>) t.messages = &MessageTableOf<T>();
    return Add(std::move(t));
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<const ComponentType*> All() const;

 private:
  friend int SendMessage(Object& object, std::string_view name, const MessageArgs& args);
  // Awake has run and the component is not destroyed: it may receive messages.
  static bool CanReceive(const Component& c);
  bool Add(ComponentType type);
  std::vector<std::unique_ptr<ComponentType>> types;
  std::unordered_map<std::string, ComponentType*> byName;
  std::unordered_map<std::type_index, ComponentType*> byType;
};

}  // namespace platform

#define SK_CONCAT_INNER(a, b) a##b
#define SK_CONCAT(a, b) SK_CONCAT_INNER(a, b)
// Registers a component type under its unqualified name. Use in the type's namespace.
#define SK_REGISTER_COMPONENT(T)                                           \
  [[maybe_unused]] static const bool SK_CONCAT(sk_registered_, __LINE__) = \
      ::platform::ComponentRegistry::Instance().Register<T>(#T)
