/*
 * Runs the engine's frame and owns what lives in it: objects, components, scenes, delayed destroys
 * and pending loads. Components are registered once, in creation order, into a master list and
 * three step lists, and the order of those lists decides who runs first. While a phase walks a
 * list, slots are emptied rather than removed; CompactComponents closes the gaps later in Frame.
 * Destroy and LoadSceneAsync only queue work, which ProcessDestroys and ProcessSceneLoads carry
 * out after the steps, whereas the "Now" and "Immediate" calls act at once. Callbacks may re-enter
 * nearly all of this, hence the index loops and handles.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace platform {
namespace {
// The innermost engine. Each engine remembers the one before it and restores it when destroyed, so
// nested engines must be destroyed in reverse order of creation.
Engine* g_current = nullptr;
}

Engine::Engine() : previous(g_current) {
  g_current = this;
  // A scratch engine inside a running one (the validator) leaves the game's time alone.
  if (!previous) Time::Reset();
  ddolScene = std::make_unique<Scene>();
  ddolScene->name = "DontDestroyOnLoad";
  ddolScene->dontDestroyOnLoad = true;
}

Engine::~Engine() {
  // Everything still alive is destroyed with its callbacks, children before nothing:
  // roots in creation order, each with its subtree.
  while (!objects.empty()) {
    Object* root = nullptr;
    for (auto& o : objects) {
      if (!o->GetTransform().Parent()) {
        root = o.get();
        break;
      }
    }
    // With no root found, any object will do: each pass has to remove something or the loop would
    // not end.
    if (!root) root = objects.front().get();
    DestroyObjectNow(root, true);
  }
  // Routines still suspended are destroyed while this engine is still current, so destructors of
  // their locals can reach Engine::Current().
  for (auto& task : tasks) {
    if (task->root) task->root.destroy();
  }
  tasks.clear();
  g_current = previous;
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

// The phase's value is the index into the hooks, and a token belongs to the phase it was
// subscribed on: RemoveFrameHook needs the same phase.
EventToken Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  return hooks[static_cast<int>(phase)].Subscribe(std::move(hook));
}
void Engine::RemoveFrameHook(FramePhase phase, EventToken token) {
  hooks[static_cast<int>(phase)].Unsubscribe(token);
}

// ---- the frame ----

void Engine::Frame(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);
  hooks[static_cast<int>(FramePhase::Input)].Invoke();
  RunPendingStarts();
  RunFixedSteps();
  // A second pass, for components enabled during the fixed steps: they get Start before this
  // frame's Update instead of missing it.
  RunPendingStarts();

  RunPhase<Step::Update>();
  RunRoutines();
  hooks[static_cast<int>(FramePhase::Animation)].Invoke();
  RunPhase<Step::LateUpdate>();
  hooks[static_cast<int>(FramePhase::Tweens)].Invoke();
  // Destroys come after the last step and tween and before Render, so the render hooks do not meet
  // objects destroyed during the frame.
  ProcessDestroys();
  ProcessSceneLoads();
  // Closing gaps shifts indexes, so it waits until the step phases of this frame are over.
  CompactComponents();
  hooks[static_cast<int>(FramePhase::Render)].Invoke();
}

// Turns the frame's time into whole fixed steps and carries the rest over. With a step of 0.02 and
// a delta of 0.05, two steps run and 0.01 stays for the next frame.
void Engine::RunFixedSteps() {
  const float step = Time::FixedDeltaTime();
  // A step of zero would never use up the accumulator, and the loop below would not end on its
  // own.
  if (step <= 0.0f) return;
  fixedAccumulator += Time::DeltaTime();
  int steps = 0;
  // A small tolerance keeps float drift from skipping a step on exact multiples.
  while (fixedAccumulator + 1e-7 >= step) {
    // Still behind after the allowed number of steps: the backlog is dropped, so one slow frame
    // does not make the following ones slower too.
    if (steps == maxFixedSteps) {
      fixedAccumulator = 0.0;
      break;
    }
    fixedAccumulator -= step;
    ++steps;
    Time::BeginFixedStep();
    RunPhase<Step::FixedUpdate>();
    hooks[static_cast<int>(FramePhase::Physics)].Invoke();
    Time::EndFixedStep();
  }
}

// Walks one step list in registration order. Components that have no such step leave the list for
// good; inactive or disabled ones leave it until WakeInStepLists puts them back.
template <Engine::Step step>
void Engine::RunPhase() {
  // The step's list and flags, known at compile time: the loop calls the step directly.
  std::vector<Component*>& list = step == Step::Update       ? updates
                                  : step == Step::LateUpdate ? lateUpdates
                                                             : fixedUpdates;
  constexpr bool Component::*wants = step == Step::Update       ? &Component::wantsUpdate
                                     : step == Step::LateUpdate ? &Component::wantsLateUpdate
                                                                : &Component::wantsFixedUpdate;
  constexpr bool ComponentType::*lacks = step == Step::Update ? &ComponentType::lacksUpdate
                                         : step == Step::LateUpdate
                                             ? &ComponentType::lacksLateUpdate
                                             : &ComponentType::lacksFixedUpdate;
  // Saved here and restored at the end, so a phase started from inside a step leaves the outer
  // one's cursor as it was.
  const PhaseCursor outer = phase;
  // Components made during the phase wait for the next frame.
  phase = {&list, 0, list.size(), 0};
  // The cursor is a member and not a local because WakeInStepLists moves both index and end when
  // it inserts into the list being walked.
  for (; phase.index < phase.end; ++phase.index) {
    Component* c = list[phase.index];
    if (!c) continue;
    // A type's overrides are the same for all its components: once one of them ran the base
    // step, the others (inactive or not yet started ones too) have none either.
    if (c->type && c->type->*lacks) c->*wants = false;
    if (!(c->*wants)) {
      // Noted on the type, so its other components drop out without being called. No sleepsIn bit
      // is set here, so waking the component does not bring it back to this list.
      if (c->type) const_cast<ComponentType*>(c->type)->*lacks = true;  // a mutable member
      list[phase.index] = nullptr;
      componentsNeedCompact = true;
      continue;
    }
    if (c->destroyed) continue;
    if (!c->enabled || !c->object->activeInHierarchy) {
      list[phase.index] = nullptr;  // back through WakeInStepLists
      // One bit per list, set only when that list's phase meets the component. One disabled and
      // enabled again between two phases never loses its slot.
      c->sleepsIn |= static_cast<unsigned char>(step);
      componentsNeedCompact = true;
      continue;
    }
    // Start has not run yet. The slot is kept, and the steps begin once RunPendingStarts has
    // reached the component. One made during Update therefore gets no LateUpdate in that frame.
    if (!c->started) continue;
    // Kept apart from the slot, which the step may empty by destroying its own component;
    // WakeInStepLists compares against it.
    phase.order = c->registeredOrder;
    if constexpr (step == Step::Update)
      c->Update();
    else if constexpr (step == Step::LateUpdate)
      c->LateUpdate();
    else
      c->FixedUpdate();
  }
  phase = outer;
}

// Puts a component back into each list it was dropped from, at the place its registration order
// gives it, so sleeping does not change who runs first.
void Engine::WakeInStepLists(Component* c) {
  const std::pair<Step, std::vector<Component*>*> lists[] = {{Step::Update, &updates},
                                                             {Step::LateUpdate, &lateUpdates},
                                                             {Step::FixedUpdate, &fixedUpdates}};
  for (const auto& [step, list] : lists) {
    if (!(c->sleepsIn & static_cast<unsigned char>(step))) continue;
    // Its place: before the first listed component made after it (empty slots aside).
    size_t at = list->size();
    for (size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i] && (*list)[i]->registeredOrder > c->registeredOrder) {
        at = i;
        break;
      }
    }
    if (phase.list == list) {
      // Made before the one running: it would have been passed already.
      if (c->registeredOrder < phase.order) at = std::min(at, phase.index);
      // Suppose order 7 runs at index 3. Waking order 5 inserts at 3 or before, so index moves to
      // 4 to stay on the running component, and order 5 waits for the next pass. Waking order 9
      // inserts after index 3 and still runs in this pass, because end grows as well.
      if (at <= phase.index) ++phase.index;
      ++phase.end;
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), c);
  }
  c->sleepsIn = 0;
}

// Casts a component to the wanted type, doing the real cast once per concrete type. The distance
// between the two pointers is the same for all objects of one concrete type, so it is stored and
// added for later ones. If the wanted base lies 16 bytes in, 16 is stored; a failed cast is stored
// as kNotA. A component without a type is cast each time.
void* Engine::CastThrough(TypeMatches& m, Component* c, void* (*cast)(Component*)) {
  if (!c->type) return cast(c);
  const size_t index = c->type->index;
  // Listed types use their index into a flat array; unlisted ones have no index and go through the
  // map below.
  if (index != ComponentType::kUnlisted) {
    if (index >= m.offsetsByIndex.size()) m.offsetsByIndex.resize(index + 1, kUnknown);
    std::ptrdiff_t& offset = m.offsetsByIndex[index];
    if (offset == kUnknown) {
      void* t = cast(c);
      offset = t ? static_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
      return t;
    }
    return offset == kNotA ? nullptr : reinterpret_cast<char*>(c) + offset;
  }
  const auto [known, added] = m.offsets.try_emplace(c->type, kNotA);
  if (added) {
    void* t = cast(c);
    if (t) known->second = static_cast<char*>(t) - reinterpret_cast<char*>(c);
    return t;
  }
  return known->second == kNotA ? nullptr : reinterpret_cast<char*>(c) + known->second;
}

// Returns the components that cast to one type, in registration order, and brings the cached list
// up to date first. Only components added since the last call are cast.
const Engine::TypeMatches& Engine::MatchesOf(std::type_index type,
                                             void* (*cast)(Component*)) const {
  TypeMatches& m = typeMatches[type];
  if (m.epoch != componentsEpoch) {
    // Slots were emptied or closed up. The list only ever grows at its end, so it stays in
    // registration order: the matches kept are the ones still listed, found by their order
    // without casting anything again (a dropped match may be deleted: it is not read).
    size_t kept = 0;
    size_t k = 0;
    size_t i = 0;
    for (; i < components.size(); ++i) {
      const Component* c = components[i];
      if (!c) continue;
      // This one was registered after the last scan: there is nothing older left to keep, and the
      // loop below takes over from here.
      if (c->registeredOrder > m.lastScanned) break;
      while (k < m.orders.size() && m.orders[k] < c->registeredOrder) ++k;
      // Both lists are sorted by order, so one pass merges them. With cached orders 2, 5, 9 and
      // listed components 2, 9, 11, entries 2 and 9 are kept, 5 is dropped, and scanning resumes
      // at 11.
      if (k < m.orders.size() && m.orders[k] == c->registeredOrder) {
        m.components[kept] = m.components[k];
        m.casts[kept] = m.casts[k];
        m.orders[kept] = m.orders[k];
        ++kept;
        ++k;
      }
    }
    m.components.resize(kept);
    m.casts.resize(kept);
    m.orders.resize(kept);
    m.scanned = i;
    m.epoch = componentsEpoch;
  }
  for (; m.scanned < components.size(); ++m.scanned) {
    Component* c = components[m.scanned];
    if (!c) continue;
    // Recorded for non-matches too: it marks how far the scan got, not the last match.
    m.lastScanned = c->registeredOrder;
    if (void* t = CastThrough(m, c, cast)) {
      m.components.push_back(c);
      m.casts.push_back(t);
      m.orders.push_back(c->registeredOrder);
    }
  }
  return m;
}

void Engine::RunPendingStarts() {
  // By index, because a Start may queue more components. Those are appended and started in this
  // same pass.
  for (size_t i = 0; i < pendingStarts.size(); ++i) {
    Component* c = pendingStarts[i].Get();
    if (!c || c->started || c->destroyed) continue;
    // Cleared before the check below; otherwise QueueStart would refuse the component when it is
    // enabled later.
    c->startQueued = false;
    if (!c->IsActiveAndEnabled()) continue;  // queued again when next enabled
    c->started = true;
    c->Start();
  }
  pendingStarts.clear();
}

// ---- objects and components ----

Object* Engine::NewObject(std::string name, Transform* parent, Scene* scene, bool building) {
  // Builds the object with its Transform as the first component. The Transform is marked awoken
  // and started by hand and does not go through RegisterComponent, so it gets no Awake, Start or
  // step calls.
  auto object = std::unique_ptr<Object>(new Object(std::move(name)));
  Object* o = object.get();
  o->building = building;
  auto transform = std::make_unique<Transform>();
  transform->object = o;
  transform->awoken = transform->started = true;
  // Registered once for the whole process: looked up once, not for every object.
  static const ComponentType* transformType = nullptr;
  if (!transformType)
    transformType = ComponentRegistry::Instance().Find(std::type_index(typeid(Transform)));
  transform->type = transformType;
  o->transform = transform.get();
  o->components.reserve(4);  // most objects carry a few components: one allocation for them
  o->components.push_back(std::move(transform));
  objects.push_back(std::move(object));
  if (parent) {
    o->transform->parent = parent;
    parent->children.push_back(o->transform);
  } else {
    // Only roots are given a scene here; children belong to one through their root. With no active
    // scene, NewScene makes "Untitled" and makes it the active one.
    o->scene = scene ? scene : (activeScene ? activeScene : NewScene("Untitled"));
  }
  if (!building)
    o->activeInHierarchy = o->activeSelf && (!parent || parent->GetObject().ActiveInHierarchy());
  return o;
}

Object* Engine::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, nullptr, false);
}

// The order numbers only grow and all four lists are appended to together. WakeInStepLists and
// MatchesOf depend on the lists staying sorted by this number.
void Engine::RegisterComponent(Component* component) {
  if (component->isTransform) return;
  component->registeredOrder = ++componentsRegistered;
  components.push_back(component);
  updates.push_back(component);
  lateUpdates.push_back(component);
  fixedUpdates.push_back(component);
}

// Brings a component to life: Awake once, even when it is disabled, then OnEnable and a queued
// Start if it is enabled. Calling it again while enabled does nothing, since enableSent is already
// set.
void Engine::ActivateComponent(Component* c) {
  if (c->destroyed) return;
  if (!c->awoken) {
    c->awoken = true;
    c->Awake();
    // Awake may have destroyed the component or deactivated its object, in which case OnEnable
    // must not follow.
    if (c->destroyed || !c->object->ActiveInHierarchy()) return;
  }
  if (c->enabled && c->sleepsIn) WakeInStepLists(c);
  if (c->enabled && !c->enableSent) {
    c->enableSent = true;
    c->OnEnable();
    if (!c->started) QueueStart(c);
  }
}

// OnDisable is sent only to match an earlier OnEnable, but routines are stopped either way. The
// step lists are left alone: RunPhase drops the component when it next meets it.
void Engine::DeactivateComponent(Component* c) {
  if (c->enableSent) {
    c->enableSent = false;
    c->OnDisable();
  }
  StopRoutinesOf(c);
}

void Engine::QueueStart(Component* c) {
  if (c->startQueued || c->started) return;
  c->startQueued = true;
  pendingStarts.push_back(Ref<Component>(c));
}

// Queues the object for ProcessDestroys. A delayed request does not set destroyPending, so an
// earlier Destroy can still overtake it. Asked at time 10 with a delay of 2.5, it goes in the
// first ProcessDestroys at or after 12.5.
void Engine::Destroy(Object* object, float delay) {
  if (!object || object->destroyPending) return;
  if (delay > 0.0f) {
    delayedDestroys.push_back({Ref<Object>(object), {}, Time::TimeSinceStart() + delay});
    return;
  }
  object->destroyPending = true;
  objectsToDestroy.push_back(Ref<Object>(object));
}

void Engine::Destroy(Component* component, float delay) {
  if (!component || component->destroyPending) return;
  if (component->isTransform) {
    Log::Error("A Transform cannot be destroyed on its own; destroy its object instead.");
    return;
  }
  if (delay > 0.0f) {
    delayedDestroys.push_back({{}, Ref<Component>(component), Time::TimeSinceStart() + delay});
    return;
  }
  component->destroyPending = true;
  componentsToDestroy.push_back(Ref<Component>(component));
}

// Does not wait for the end of the frame: the object and its subtree are deleted before this
// returns, so pointers to them must not be used afterwards.
void Engine::DestroyImmediate(Object* object) {
  if (object) DestroyObjectNow(object, true);
}

void Engine::DestroyImmediate(Component* component) {
  if (!component) return;
  if (component->isTransform) {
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
  // UnloadScene picks roots by their scene, so moving the root is enough to keep its whole subtree
  // through a scene change.
  object->scene = ddolScene.get();
}

void Engine::ProcessDestroys() {
  const double now = Time::TimeSinceStart();
  for (size_t i = 0; i < delayedDestroys.size();) {
    auto& d = delayedDestroys[i];
    // The target was already destroyed some other way, so the request is dropped.
    if (!d.object && !d.component) {
      delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (now >= d.at) {
      // This only moves the target to the queues drained just below, so it still goes in this same
      // call.
      if (Object* o = d.object.Get()) Destroy(o);
      if (Component* c = d.component.Get()) Destroy(c);
      delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may ask for more destroys: loop until none are left.
  while (!componentsToDestroy.empty() || !objectsToDestroy.empty()) {
    // Each round takes the queue away first, so callbacks add to an empty one and do not disturb
    // the loop. Within a round, components go before objects.
    auto newComponents = std::move(componentsToDestroy);
    componentsToDestroy.clear();
    for (auto& ref : newComponents)
      if (Component* c = ref.Get()) DestroyComponentNow(c, true);
    auto newObjects = std::move(objectsToDestroy);
    objectsToDestroy.clear();
    for (auto& ref : newObjects)
      if (Object* o = ref.Get()) DestroyObjectNow(o, true);
  }
}

// Destroys one component and leaves its object alive. Erasing it from the object's list at the end
// deletes it, so the slots in the master and step lists have to be emptied before that.
void Engine::DestroyComponentNow(Component* c, bool runCallbacks) {
  if (c->destroyed) return;
  Object* o = c->object;
  // An object still being built has not been brought to life, so its components get no farewell
  // callbacks.
  if (runCallbacks && !o->building) {
    if (c->enableSent) {
      c->enableSent = false;
      c->OnDisable();
    }
    if (c->awoken) c->OnDestroy();
  }
  c->destroyed = true;
  TreeChanged();
  StopRoutinesOf(c);
  auto it = std::find(components.begin(), components.end(), c);
  if (it != components.end()) {
    *it = nullptr;
    componentsNeedCompact = true;
    ComponentSlotsChanged();
  }
  for (auto* list : {&updates, &lateUpdates, &fixedUpdates}) {
    auto slot = std::find(list->begin(), list->end(), c);
    if (slot != list->end()) *slot = nullptr;
  }
  auto& list = o->components;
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

// Destroys whole subtrees together. All OnDisable calls come before the first OnDestroy: for a
// root with one child the order is root disable, child disable, root destroy, child destroy.
void Engine::DestroyObjectsNow(const std::vector<Object*>& roots, bool runCallbacks) {
  if (roots.empty()) return;
  // The subtrees, parents before children.
  std::vector<Object*> subtree(roots);
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->GetTransform().Children())
      subtree.push_back(&child->GetObject());
  // From here on, Destroy on any of these objects returns at once. The slot sweep below also
  // relies on this mark.
  for (Object* o : subtree) o->destroyPending = true;

  if (runCallbacks) {
    for (Object* o : subtree) {
      if (o->building) continue;
      for (size_t i = 0; i < o->components.size(); ++i) {
        Component* c = o->components[i].get();
        if (c->destroyed) continue;
        if (c->enableSent) {
          c->enableSent = false;
          c->OnDisable();
        }
      }
    }
    for (Object* o : subtree) {
      if (o->building) continue;
      for (size_t i = 0; i < o->components.size(); ++i) {
        Component* c = o->components[i].get();
        if (c->destroyed) continue;
        if (c->awoken && !c->isTransform) c->OnDestroy();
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
    for (auto& c : o->components) {
      c->destroyed = true;
      StopRoutinesOf(c.get());
    }
  }
  // Null the update slots in one pass.
  for (auto* list : {&components, &updates, &lateUpdates, &fixedUpdates}) {
    for (Component*& slot : *list) {
      if (slot && slot->destroyed && slot->object->destroyPending) {
        slot = nullptr;
        componentsNeedCompact = true;
      }
    }
  }
  ComponentSlotsChanged();
  TreeChanged();
  // The roots are the first entries of the subtree list, so the same index finds their handles.
  // Only they can have a parent that survives and must forget them.
  for (size_t i = 0; i < roots.size(); ++i)
    if (Object* r = alive[i].Get()) r->GetTransform().DetachFromParent();
  // Unlink the tree first so no transform points at a deleted parent, then delete.
  for (auto& ref : alive) {
    Object* o = ref.Get();
    if (!o) continue;
    o->dead = true;
    for (Transform* child : o->GetTransform().children) child->parent = nullptr;
    o->GetTransform().children.clear();
  }
  std::erase_if(objects, [](const std::unique_ptr<Object>& o) { return o->dead; });
}

// Removes empty slots without changing the order of the rest. MatchesOf remembers a position in
// the master list, so it has to be told when that list shrinks.
void Engine::CompactComponents() {
  if (!componentsNeedCompact) return;
  if (std::erase(components, nullptr) > 0) ComponentSlotsChanged();
  for (auto* list : {&updates, &lateUpdates, &fixedUpdates}) std::erase(*list, nullptr);
  componentsNeedCompact = false;
}

// Reaches every awoken component, including disabled and inactive ones. The index loop allows the
// callback to add components; those already awake by the time it gets to them are called too.
template <class F>
void Engine::ForEachAwakeComponent(F&& f) {
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (c && c->awoken && !c->destroyed) f(c);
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
  // Reads the current engine's objects, so a scene of an outer engine gives an empty list while a
  // nested one runs. Roots come in creation order.
  for (const auto& o : Engine::Current().objects)
    if (o->scene == this && !o->GetTransform().Parent() && !o->dead) roots.push_back(o.get());
  return roots;
}

Scene* Engine::NewScene(const std::string& name) {
  auto scene = std::make_unique<Scene>();
  scene->name = name;
  Scene* s = scene.get();
  scenes.push_back(std::move(scene));
  if (!activeScene) activeScene = s;
  return s;
}

// The DontDestroyOnLoad scene is listed last and is there even when no other scene is loaded;
// FindScene does not search it.
std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes) out.push_back(s.get());
  out.push_back(ddolScene.get());
  return out;
}

Scene* Engine::FindScene(const std::string& name) const {
  for (const auto& s : scenes)
    if (s->name == name) return s.get();
  return nullptr;
}

// Destroys the scene's roots with their callbacks, then deletes the scene itself, so the pointer
// must not be used afterwards. Null and the DontDestroyOnLoad scene are ignored.
void Engine::UnloadScene(Scene* scene) {
  if (!scene || scene == ddolScene.get()) return;
  // The search starts over after each root, because destroying one changes the object list and its
  // callbacks may change it further.
  for (;;) {
    Object* root = nullptr;
    for (auto& o : objects) {
      if (!o->GetTransform().Parent() && o->scene == scene) {
        root = o.get();
        break;
      }
    }
    if (!root) break;
    DestroyObjectNow(root, true);
  }
  scene->loaded = false;
  auto it = std::find_if(scenes.begin(), scenes.end(),
                         [scene](const auto& p) { return p.get() == scene; });
  if (it != scenes.end()) scenes.erase(it);
  if (activeScene == scene) activeScene = scenes.empty() ? nullptr : scenes.back().get();
}

// Only records the request. The caller shares the operation and sees the result there once
// ProcessSceneLoads has run it.
std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name,
                                                           LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  op->mode = mode;
  op->requestFrame = Time::FrameCount();
  pendingLoads.push_back(op);
  return op;
}

// Loads a scene at once and returns the error, empty on success. An additive load leaves the
// active scene as it is, unless there was none and NewScene picked this one.
std::string Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  Scene* scene = NewScene(name);
  // The scenes it replaces go only once the new one is known to be good: a bad file
  // leaves the game where it was.
  std::string error = BuildScene(name, scene, [&] {
    if (mode != LoadSceneMode::Single) return;
    // Collected first, since UnloadScene erases from the list being read. The DontDestroyOnLoad
    // scene is not in that list and survives.
    std::vector<Scene*> old;
    for (const auto& s : scenes)
      if (s.get() != scene) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(s);
    activeScene = scene;
  });
  if (!error.empty()) {
    // Removes the new scene along with whatever was already built in it.
    UnloadScene(scene);
    Log::Error(error);
    return error;
  }
  return "";
}

void Engine::ProcessSceneLoads() {
  if (pendingLoads.empty()) return;
  const int64_t frame = Time::FrameCount();
  // Loads asked for in this frame complete in a later one.
  std::vector<std::shared_ptr<SceneLoadOperation>> ready;
  for (auto it = pendingLoads.begin(); it != pendingLoads.end();) {
    if ((*it)->requestFrame < frame) {
      ready.push_back(*it);
      it = pendingLoads.erase(it);
    } else {
      ++it;
    }
  }
  // The ready loads have left the pending list, so a handler may ask for another load without
  // disturbing this loop. A load asked for in frame 10 runs here in frame 11.
  for (auto& op : ready) {
    op->error = LoadSceneNow(op->sceneName, op->mode);
    op->scene = op->error.empty() ? FindScene(op->sceneName) : nullptr;
    // Set with the error and scene before any handler runs, so handlers see a finished operation.
    // A failed load raises SceneLoadFailed first and then Completed as well.
    op->done = true;
    if (op->Failed()) SceneLoadFailed.Invoke(op->error);
    op->Completed.Invoke(*op);
  }
}

}  // namespace platform
