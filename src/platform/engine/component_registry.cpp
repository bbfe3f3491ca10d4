#include "platform/engine/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::Add(ComponentType type) {
  if (byName_.count(type.name)) {
    Log::Error("Component type \"" + type.name + "\" is registered twice.");
    return false;
  }
  auto owned = std::make_unique<ComponentType>(std::move(type));
  byName_[owned->name] = owned.get();
  byType_[owned->type] = owned.get();
  types_.push_back(std::move(owned));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

namespace detail {
std::string TypeNameOf(const std::type_info& type) {
  if (const ComponentType* t = ComponentRegistry::Instance().Find(std::type_index(type))) return t->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // "platform::Transform" reads better as "Transform".
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}
}  // namespace detail

SK_REGISTER_COMPONENT(Transform);

}  // namespace platform
