#include "platform/engine/engine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace platform {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : previous_(g_current) {
  g_current = this;
  // A scratch engine inside a running one (the validator) leaves the game's time alone.
  if (!previous_) Time::Reset();
  ddolScene_ = std::make_unique<Scene>();
  ddolScene_->name_ = "DontDestroyOnLoad";
  ddolScene_->dontDestroyOnLoad_ = true;
}

Engine::~Engine() {
  // Everything still alive is destroyed with its callbacks, children before nothing:
  // roots in creation order, each with its subtree.
  while (!objects_.empty()) {
    Object* root = nullptr;
    for (auto& o : objects_) {
      if (!o->GetTransform().Parent()) {
        root = o.get();
        break;
      }
    }
    if (!root) root = objects_.front().get();
    DestroyObjectNow(root, true);
  }
  for (auto& task : tasks_) {
    if (task->root) task->root.destroy();
  }
  tasks_.clear();
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) {
    // Game code runs inside an engine; reaching here is a programming error.
    Log::Error("No engine is running.");
    std::terminate();
  }
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

EventToken Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  return hooks_[static_cast<int>(phase)].Subscribe(std::move(hook));
}
void Engine::RemoveFrameHook(FramePhase phase, EventToken token) {
  hooks_[static_cast<int>(phase)].Unsubscribe(token);
}

// ---- the frame ----

void Engine::Frame(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);
  hooks_[static_cast<int>(FramePhase::Input)].Invoke();
  RunPendingStarts();
  RunFixedSteps();
  RunPendingStarts();

  RunPhase(updates_, &Component::wantsUpdate_, &Component::Update);
  RunRoutines();
  hooks_[static_cast<int>(FramePhase::Animation)].Invoke();
  RunPhase(lateUpdates_, &Component::wantsLateUpdate_, &Component::LateUpdate);
  hooks_[static_cast<int>(FramePhase::Tweens)].Invoke();
  ProcessDestroys();
  ProcessSceneLoads();
  CompactComponents();
  hooks_[static_cast<int>(FramePhase::Render)].Invoke();
}

void Engine::RunFixedSteps() {
  const float step = Time::FixedDeltaTime();
  if (step <= 0.0f) return;
  fixedAccumulator_ += Time::DeltaTime();
  int steps = 0;
  // A small tolerance keeps float drift from skipping a step on exact multiples.
  while (fixedAccumulator_ + 1e-7 >= step) {
    if (steps == maxFixedSteps_) {
      fixedAccumulator_ = 0.0;
      break;
    }
    fixedAccumulator_ -= step;
    ++steps;
    Time::BeginFixedStep();
    RunPhase(fixedUpdates_, &Component::wantsFixedUpdate_, &Component::FixedUpdate);
    hooks_[static_cast<int>(FramePhase::Physics)].Invoke();
    Time::EndFixedStep();
  }
}

void Engine::RunPhase(std::vector<Component*>& list, bool Component::*wants,
                      void (Component::*step)()) {
  // Components made during the phase wait for the next frame.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    if (!(c->*wants)) {
      list[i] = nullptr;
      componentsNeedCompact_ = true;
      continue;
    }
    if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_)
      (c->*step)();
  }
}

const Engine::TypeMatches& Engine::MatchesOf(std::type_index type,
                                             void* (*cast)(Component*)) const {
  TypeMatches& m = typeMatches_[type];
  if (m.epoch != componentsEpoch_) {
    m.components.clear();
    m.casts.clear();
    m.scanned = 0;
    m.epoch = componentsEpoch_;
  }
  for (; m.scanned < components_.size(); ++m.scanned) {
    Component* c = components_[m.scanned];
    if (!c) continue;
    if (void* t = cast(c)) {
      m.components.push_back(c);
      m.casts.push_back(t);
    }
  }
  return m;
}

void Engine::RunPendingStarts() {
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].Get();
    if (!c || c->started_ || c->destroyed_) continue;
    c->startQueued_ = false;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when next enabled
    c->started_ = true;
    c->Start();
  }
  pendingStarts_.clear();
}

// ---- objects and components ----

Object* Engine::NewObject(std::string name, Transform* parent, Scene* scene, bool building) {
  auto object = std::unique_ptr<Object>(new Object(std::move(name)));
  Object* o = object.get();
  o->building_ = building;
  auto transform = std::make_unique<Transform>();
  transform->object_ = o;
  transform->awoken_ = transform->started_ = true;
  transform->type_ = ComponentRegistry::Instance().Find(std::type_index(typeid(Transform)));
  o->transform_ = transform.get();
  o->components_.push_back(std::move(transform));
  objects_.push_back(std::move(object));
  if (parent) {
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_);
  } else {
    o->scene_ = scene ? scene : (activeScene_ ? activeScene_ : NewScene("Untitled"));
  }
  if (!building)
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->GetObject().ActiveInHierarchy());
  return o;
}

Object* Engine::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, nullptr, false);
}

void Engine::RegisterComponent(Component* component) {
  if (dynamic_cast<Transform*>(component)) return;
  components_.push_back(component);
  updates_.push_back(component);
  lateUpdates_.push_back(component);
  fixedUpdates_.push_back(component);
}

void Engine::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (c->destroyed_ || !c->object_->ActiveInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableSent_) {
    c->enableSent_ = true;
    c->OnEnable();
    if (!c->started_) QueueStart(c);
  }
}

void Engine::DeactivateComponent(Component* c) {
  if (c->enableSent_) {
    c->enableSent_ = false;
    c->OnDisable();
  }
  StopRoutinesOf(c);
}

void Engine::QueueStart(Component* c) {
  if (c->startQueued_ || c->started_) return;
  c->startQueued_ = true;
  pendingStarts_.push_back(Ref<Component>(c));
}

void Engine::Destroy(Object* object, float delay) {
  if (!object || object->destroyPending_) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back({Ref<Object>(object), {}, Time::TimeSinceStart() + delay});
    return;
  }
  object->destroyPending_ = true;
  objectsToDestroy_.push_back(Ref<Object>(object));
}

void Engine::Destroy(Component* component, float delay) {
  if (!component || component->destroyPending_) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("A Transform cannot be destroyed on its own; destroy its object instead.");
    return;
  }
  if (delay > 0.0f) {
    delayedDestroys_.push_back({{}, Ref<Component>(component), Time::TimeSinceStart() + delay});
    return;
  }
  component->destroyPending_ = true;
  componentsToDestroy_.push_back(Ref<Component>(component));
}

void Engine::DestroyImmediate(Object* object) {
  if (object) DestroyObjectNow(object, true);
}

void Engine::DestroyImmediate(Component* component) {
  if (!component) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("A Transform cannot be destroyed on its own; destroy its object instead.");
    return;
  }
  DestroyComponentNow(component, true);
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  if (object->GetTransform().Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: \"" +
                 detail::ObjectPathOf(*object) + "\"");
    return;
  }
  object->scene_ = ddolScene_.get();
}

void Engine::ProcessDestroys() {
  const double now = Time::TimeSinceStart();
  for (size_t i = 0; i < delayedDestroys_.size();) {
    auto& d = delayedDestroys_[i];
    if (!d.object && !d.component) {
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (now >= d.at) {
      if (Object* o = d.object.Get()) Destroy(o);
      if (Component* c = d.component.Get()) Destroy(c);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may ask for more destroys: loop until none are left.
  while (!componentsToDestroy_.empty() || !objectsToDestroy_.empty()) {
    auto components = std::move(componentsToDestroy_);
    componentsToDestroy_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(c, true);
    auto objects = std::move(objectsToDestroy_);
    objectsToDestroy_.clear();
    for (auto& ref : objects)
      if (Object* o = ref.Get()) DestroyObjectNow(o, true);
  }
}

void Engine::DestroyComponentNow(Component* c, bool runCallbacks) {
  if (c->destroyed_) return;
  Object* o = c->object_;
  if (runCallbacks && !o->building_) {
    if (c->enableSent_) {
      c->enableSent_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  }
  c->destroyed_ = true;
  StopRoutinesOf(c);
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) {
    *it = nullptr;
    componentsNeedCompact_ = true;
    ComponentSlotsChanged();
  }
  for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_}) {
    auto slot = std::find(list->begin(), list->end(), c);
    if (slot != list->end()) *slot = nullptr;
  }
  auto& list = o->components_;
  for (auto cit = list.begin(); cit != list.end(); ++cit) {
    if (cit->get() == c) {
      list.erase(cit);
      break;
    }
  }
}

void Engine::DestroyObjectNow(Object* root, bool runCallbacks) {
  DestroyObjectsNow({root}, runCallbacks);
}

void Engine::DestroyObjectsNow(const std::vector<Object*>& roots, bool runCallbacks) {
  if (roots.empty()) return;
  // The subtrees, parents before children.
  std::vector<Object*> subtree(roots);
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->GetTransform().Children())
      subtree.push_back(&child->GetObject());
  for (Object* o : subtree) o->destroyPending_ = true;

  if (runCallbacks) {
    for (Object* o : subtree) {
      if (o->building_) continue;
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (c->enableSent_) {
          c->enableSent_ = false;
          c->OnDisable();
        }
      }
    }
    for (Object* o : subtree) {
      if (o->building_) continue;
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (c->awoken_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
      }
    }
  }
  // Callbacks may have destroyed parts of the subtree already: go by handles.
  std::vector<Ref<Object>> alive;
  alive.reserve(subtree.size());
  for (Object* o : subtree) alive.emplace_back(o);

  for (auto& ref : alive) {
    Object* o = ref.Get();
    if (!o) continue;
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      StopRoutinesOf(c.get());
    }
  }
  // Null the update slots in one pass.
  for (auto* list : {&components_, &updates_, &lateUpdates_, &fixedUpdates_}) {
    for (Component*& slot : *list) {
      if (slot && slot->destroyed_ && slot->object_->destroyPending_) {
        slot = nullptr;
        componentsNeedCompact_ = true;
      }
    }
  }
  ComponentSlotsChanged();
  for (size_t i = 0; i < roots.size(); ++i)
    if (Object* r = alive[i].Get()) r->GetTransform().DetachFromParent();
  // Unlink the tree first so no transform points at a deleted parent, then delete.
  for (auto& ref : alive) {
    Object* o = ref.Get();
    if (!o) continue;
    o->dead_ = true;
    for (Transform* child : o->GetTransform().children_) child->parent_ = nullptr;
    o->GetTransform().children_.clear();
  }
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->dead_; });
}

void Engine::CompactComponents() {
  if (!componentsNeedCompact_) return;
  if (std::erase(components_, nullptr) > 0) ComponentSlotsChanged();
  for (auto* list : {&updates_, &lateUpdates_, &fixedUpdates_}) std::erase(*list, nullptr);
  componentsNeedCompact_ = false;
}

template <class F>
void Engine::ForEachAwakeComponent(F&& f) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroyed_) f(c);
  }
}

void Engine::SendApplicationFocus(bool hasFocus) {
  ForEachAwakeComponent([hasFocus](Component* c) { c->OnApplicationFocus(hasFocus); });
}
void Engine::SendApplicationPause(bool paused) {
  ForEachAwakeComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SendApplicationQuit() {
  ForEachAwakeComponent([](Component* c) { c->OnApplicationQuit(); });
}

// ---- scenes ----

std::vector<Object*> Scene::RootObjects() const {
  std::vector<Object*> roots;
  for (const auto& o : Engine::Current().objects_)
    if (o->scene_ == this && !o->GetTransform().Parent() && !o->dead_) roots.push_back(o.get());
  return roots;
}

Scene* Engine::NewScene(const std::string& name) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = name;
  Scene* s = scene.get();
  scenes_.push_back(std::move(scene));
  if (!activeScene_) activeScene_ = s;
  return s;
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  out.push_back(ddolScene_.get());
  return out;
}

Scene* Engine::FindScene(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

void Engine::UnloadScene(Scene* scene) {
  if (!scene || scene == ddolScene_.get()) return;
  for (;;) {
    Object* root = nullptr;
    for (auto& o : objects_) {
      if (!o->GetTransform().Parent() && o->scene_ == scene) {
        root = o.get();
        break;
      }
    }
    if (!root) break;
    DestroyObjectNow(root, true);
  }
  scene->loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [scene](const auto& p) { return p.get() == scene; });
  if (it != scenes_.end()) scenes_.erase(it);
  if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.back().get();
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name,
                                                           LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName_ = name;
  op->mode_ = mode;
  op->requestFrame_ = Time::FrameCount();
  pendingLoads_.push_back(op);
  return op;
}

std::string Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  Scene* scene = NewScene(name);
  // The scenes it replaces go only once the new one is known to be good: a bad file
  // leaves the game where it was.
  std::string error = BuildScene(name, scene, [&] {
    if (mode != LoadSceneMode::Single) return;
    std::vector<Scene*> old;
    for (const auto& s : scenes_)
      if (s.get() != scene) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(s);
    activeScene_ = scene;
  });
  if (!error.empty()) {
    UnloadScene(scene);
    Log::Error(error);
    return error;
  }
  return "";
}

void Engine::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  const int64_t frame = Time::FrameCount();
  // Loads asked for in this frame complete in a later one.
  std::vector<std::shared_ptr<SceneLoadOperation>> ready;
  for (auto it = pendingLoads_.begin(); it != pendingLoads_.end();) {
    if ((*it)->requestFrame_ < frame) {
      ready.push_back(*it);
      it = pendingLoads_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& op : ready) {
    op->error_ = LoadSceneNow(op->sceneName_, op->mode_);
    op->scene_ = op->error_.empty() ? FindScene(op->sceneName_) : nullptr;
    op->done_ = true;
    if (op->Failed()) SceneLoadFailed.Invoke(op->error_);
    op->Completed.Invoke(*op);
  }
}

}  // namespace platform
