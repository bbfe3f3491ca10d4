#pragma once
// Object: an engine object with a name, an active flag, a layer, a Transform and the
// components attached to it. Objects are owned by the engine and live in a scene; make
// them with Object::Create, Instantiate or a scene file, end them with Destroy.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/transform.h"

namespace platform {

class Scene;

class Object final : public EngineObject {
 public:
  // A new empty object, active, in the active scene (or under `parent`, in its scene).
  static Object* Create(std::string name, Transform* parent = nullptr);

  const std::string& Name() const { return name; }
  void SetName(std::string newName) { name = std::move(newName); }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Activating runs Awake (first time), OnEnable and queues Start for the components of
  // every object that becomes active in the hierarchy; deactivating runs OnDisable and
  // stops their routines.
  void SetActive(bool active);

  int Layer() const { return layer; }
  void SetLayer(int newLayer) { layer = newLayer; }

  Transform& GetTransform() { return *transform; }
  const Transform& GetTransform() const { return *transform; }
  // The scene of the object's root.
  Scene* GetScene() const;

  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) out.push_back(t);
    return out;
  }
  // Depth-first from this object; inactive objects only when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same components in the same order, each given to `visit` instead of listed: for
  // code that must not allocate (a racer's respawn). `visit` must not change the tree.
  template <class T, class F>
  void ForEachComponentInChildren(F&& visit, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  bool IsDestroyPending() const { return destroyPending; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class SceneBuilder;
  friend class SceneBuilderImpl;
  explicit Object(std::string name);

  // Recomputes activeInHierarchy for this subtree and runs the enable/disable steps.
  void RefreshActiveInHierarchy(bool parentActive);

  std::string name;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  int layer = 0;
  Scene* scene = nullptr;  // set on roots; children use their root's
  Transform* transform = nullptr;
  std::vector<std::unique_ptr<Component>> components;
  bool destroyPending = false;
  bool building = false;  // being read from a file: no lifecycle steps yet
  bool dead = false;      // deleted at the end of the current destroy
};

template <class T>
T* Component::GetComponent() const {
  return object->GetComponent<T>();
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform->Children())
    if (T* t = child->GetObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T, class F>
void Object::ForEachComponentInChildren(F&& visit, bool includeInactive) const {
  auto walk = [&](auto&& self, const Object& o) -> void {
    if (!includeInactive && !o.activeInHierarchy) return;
    for (const auto& c : o.components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) visit(t);
    for (Transform* child : o.transform->Children()) self(self, child->GetObject());
  };
  walk(walk, *this);
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachComponentInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Transform* t = transform; t; t = t->Parent())
    if (T* c = t->GetObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace platform
