/*
 * Stores the component types and delivers named messages to an object's components through them.
 * Registration fills one owning list and two lookup maps, by name and by C++ type. SendMessage
 * follows each component's type pointer to its handler table, passing over components that have
 * neither.
 */
#include "platform/engine/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace platform {

// Built on first use, so registrations running during static initialisation find it ready whatever
// order the source files start in.
ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::Add(ComponentType type) {
  if (byName.count(type.name)) {
    Log::Error("Component type \"" + type.name + "\" is registered twice.");
    return false;
  }
  // Each type has its own heap allocation, so the pointers in both maps stay valid when the vector
  // grows.
  auto owned = std::make_unique<ComponentType>(std::move(type));
  owned->index = types.size();
  byName[owned->name] = owned.get();
  byType[owned->type] = owned.get();
  types.push_back(std::move(owned));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName.find(std::string(name));
  return it == byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& t : types) out.push_back(t.get());
  return out;
}

bool ComponentRegistry::CanReceive(const Component& c) { return c.awoken && !c.destroyed; }

// ---- messages ----

void MessageTableBase::AddHandler(std::string name, Call call) {
  // A subclass that names a handler of its base again replaces it.
  for (auto& h : handlers) {
    if (h.name == name) {
      h.call = std::move(call);
      return;
    }
  }
  handlers.push_back({std::move(name), std::move(call)});
}

int SendMessage(Object& object, std::string_view name, const MessageArgs& args) {
  int delivered = 0;
  MessageArgs message = args;
  message.name = name;
  const Handle self = object.GetHandle();
  const auto& components = object.Components();
  // Components added by a handler wait for the next message; a component destroyed at
  // once by a handler is simply gone from the list; an object destroyed at once ends it.
  const size_t count = components.size();
  // The size is read again on each pass: if a handler removes one of three components at once, the
  // loop ends at index 2 instead of reading past the end.
  for (size_t i = 0; i < count && i < components.size(); ++i) {
    Component& c = *components[i];
    if (!ComponentRegistry::CanReceive(c)) continue;
    const ComponentType* type = c.Type();
    if (!type || !type->messages) continue;
    if (const MessageTableBase::Handler* h = type->messages->Find(name)) {
      h->call(c, message);
      ++delivered;
      // Must come before the loop condition runs again: `components` refers into the object and
      // would dangle once it is gone.
      if (!Handles::IsAlive(self)) break;
    }
  }
  return delivered;
}

namespace detail {
std::string TypeNameOf(const std::type_info& type) {
  if (const ComponentType* t = ComponentRegistry::Instance().Find(std::type_index(type)))
    return t->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangled buffer comes from malloc and was copied above; free accepts the null a failure
  // leaves.
  std::free(demangled);
  // "platform::Transform" reads better as "Transform".
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}
}  // namespace detail

SK_REGISTER_COMPONENT(Transform);

}  // namespace platform
