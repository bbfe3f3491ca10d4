#pragma once
// Engine: owns every object, scene and routine, and runs the frame.
//
// Frame order (Frame):
//   input hooks → fixed steps (as many 0.02 s steps as scaled time allows: FixedUpdate,
//   physics hooks) → Update of every active component in creation order → routines →
//   animation hooks → LateUpdate → tween hooks → deferred destroys and finished scene
//   loads → render hooks.
// Subsystems of the engine layer (physics, animation, tweens, input, renderer) plug into
// the frame through hooks; the engine itself knows none of them.
//
// One engine is current at a time (the program's, or a test's); the free functions at
// the end of this header act on it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/template_ref.h"

namespace platform {

enum class FramePhase { Input = 0, Physics, Animation, Tweens, Render, Count };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame of `unscaledDelta` seconds.
  void Frame(float unscaledDelta);
  EventToken AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(FramePhase phase, EventToken token);
  // At most this many fixed steps run in one frame; the rest of the time is dropped.
  void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps = steps; }

  // Objects.
  Object* CreateObject(std::string name, Transform* parent = nullptr);
  // Destroyed at the end of the frame (or once `delay` seconds of scaled time passed).
  void Destroy(Object* object, float delay = 0.0f);
  void Destroy(Component* component, float delay = 0.0f);
  void DestroyImmediate(Object* object);
  void DestroyImmediate(Component* component);
  // Marks a root object (and so its subtree) to survive scene loads.
  void DontDestroyOnLoad(Object* object);
  size_t ObjectCount() const { return objects.size(); }
  // Every live component in creation order (transforms excluded).
  const std::vector<Component*>& AllComponents() const { return components; }

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    const TypeMatches& m = MatchesOf(typeid(T), &CastTo<T>);
    for (size_t i = 0; i < m.components.size(); ++i) {
      const Component* c = m.components[i];
      if (!c->destroyed && (includeInactive || c->object->ActiveInHierarchy()))
        out.push_back(static_cast<T*>(m.casts[i]));
    }
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    const TypeMatches& m = MatchesOf(typeid(T), &CastTo<T>);
    for (size_t i = 0; i < m.components.size(); ++i) {
      const Component* c = m.components[i];
      if (!c->destroyed && (includeInactive || c->object->ActiveInHierarchy()))
        return static_cast<T*>(m.casts[i]);
    }
    return nullptr;
  }

  // Templates. Returns the new root object, or nullptr (with the error logged) when the
  // template is missing or bad. The object goes under `parent`, or into the active scene.
  Object* Instantiate(const TemplateRef& ref, Transform* parent = nullptr);

  // Scenes.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                     LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once (tools and tests). Returns "" or the error.
  std::string LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  void UnloadScene(Scene* scene);
  Scene* ActiveScene() const { return activeScene; }
  Scene* DontDestroyOnLoadScene() const { return ddolScene.get(); }
  std::vector<Scene*> LoadedScenes() const;
  Scene* FindScene(const std::string& name) const;
  bool IsLoadingScene() const { return !pendingLoads.empty(); }
  // Raised with the error when an asynchronous load fails (the game stays where it was).
  Event<const std::string&> SceneLoadFailed;
  // Raised with the error when a template fails to instantiate (nothing of it is made).
  Event<const std::string&> InstantiateFailed;

  // Routines.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component* owner);
  bool IsRoutineRunning(RoutineHandle handle) const;
  size_t RunningRoutineCount() const;

  // Application messages, sent to every awake component.
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }

  // Changes whenever an object changes parent or a component is added or destroyed: what
  // is worked out from an object's ancestors and their components holds while it stays.
  uint64_t TreeEpoch() const { return treeEpoch; }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  friend class SceneBuilder;
  friend class SceneBuilderImpl;
  friend class Scene;
  friend RoutineTask* detail::CurrentTask();

  Object* NewObject(std::string name, Transform* parent, Scene* scene, bool building);
  void RegisterComponent(Component* component);
  void ActivateComponent(Component* component);
  void DeactivateComponent(Component* component);
  void QueueStart(Component* component);
  void RunPendingStarts();
  void RunFixedSteps();
  void RunRoutines();
  void ResumeTask(RoutineTask& task);
  void CollectFinishedRoutines();
  void ProcessDestroys();
  void ProcessSceneLoads();
  void DestroyObjectNow(Object* object, bool runCallbacks);
  // Several subtrees in one pass over the engine's lists (a discarded scene file).
  void DestroyObjectsNow(const std::vector<Object*>& roots, bool runCallbacks);
  void DestroyComponentNow(Component* component, bool runCallbacks);
  void CompactComponents();
  Scene* NewScene(const std::string& name);
  // Reads the scene file into `scene`; runs `beforeActivate` once it is known to be good.
  std::string BuildScene(const std::string& name, Scene* scene,
                         const std::function<void()>& beforeActivate);
  template <class F>
  void ForEachAwakeComponent(F&& f);
  // One of the component steps, for the components in `list` that may have it; the slot
  // of one whose base version ran (it has no such step) is dropped. A disabled or inactive
  // component leaves the list until it is enabled on an active object again (most of the
  // interface sleeps through a race).
  enum class Step : unsigned char { Update = 1, LateUpdate = 2, FixedUpdate = 4 };
  template <Step step>
  void RunPhase();
  // Puts a component that woke back into the step lists it left, at its place in creation
  // order; the phase under way runs it when its place is still ahead.
  void WakeInStepLists(Component* c);
  // The phase under way: its list, the slot being run and the end of what it runs.
  struct PhaseCursor {
    std::vector<Component*>* list = nullptr;
    size_t index = 0;
    size_t end = 0;
    uint64_t order = 0;  // the registeredOrder of the component being run
  };
  PhaseCursor phase;
  // The components of one type, in creation order: what the Find functions look through.
  // Kept from call to call: a new component is looked at once, and a destroyed one makes
  // the next call look through them all again.
  struct TypeMatches {
    std::vector<Component*> components;
    std::vector<void*> casts;      // each as the type asked for
    std::vector<uint64_t> orders;  // each one's registeredOrder
    size_t scanned = 0;            // components looked at so far
    uint64_t lastScanned = 0;      // the registeredOrder of the last one looked at
    // Per component type, where the type asked for sits in it (kNotA: it is none): one cast
    // per type, as the place is the same in every component of one C++ class.
    // By the type's registry index (kUnknown: not cast yet); the map holds unlisted types.
    std::vector<std::ptrdiff_t> offsetsByIndex;
    std::unordered_map<const ComponentType*, std::ptrdiff_t> offsets;
    uint64_t epoch = 0;
  };
  template <class T>
  static void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
  }
  const TypeMatches& MatchesOf(std::type_index type, void* (*cast)(Component*)) const;
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN + 1;
  static void* CastThrough(TypeMatches& m, Component* c, void* (*cast)(Component*));
  // A slot of components emptied or moved: the type matches are looked for again.
  void ComponentSlotsChanged() { ++componentsEpoch; }
  void TreeChanged() { ++treeEpoch; }

  std::vector<std::unique_ptr<Object>> objects;
  std::vector<Component*> components;
  // The components that may have an Update, LateUpdate or FixedUpdate, in creation order.
  std::vector<Component*> updates, lateUpdates, fixedUpdates;
  bool componentsNeedCompact = false;
  uint64_t componentsEpoch = 1;
  uint64_t componentsRegistered = 0;
  uint64_t treeEpoch = 1;
  mutable std::unordered_map<std::type_index, TypeMatches> typeMatches;
  std::vector<Ref<Component>> pendingStarts;
  struct DelayedDestroy {
    Ref<Object> object;
    Ref<Component> component;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<Ref<Object>> objectsToDestroy;
  std::vector<Ref<Component>> componentsToDestroy;

  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> ddolScene;
  Scene* activeScene = nullptr;
  std::vector<std::shared_ptr<SceneLoadOperation>> pendingLoads;

  std::vector<std::unique_ptr<RoutineTask>> tasks;
  uint64_t nextRoutineId = 1;
  RoutineTask* currentTask = nullptr;
  bool inRoutineStep = false;

  Event<> hooks[static_cast<int>(FramePhase::Count)];
  double fixedAccumulator = 0.0;
  int maxFixedSteps = 8;
  bool quitRequested = false;
  Engine* previous = nullptr;
};

// The engine's static operations, on the current engine.
inline void Destroy(Object* object, float delay = 0.0f) {
  Engine::Current().Destroy(object, delay);
}
inline void Destroy(Component* component, float delay = 0.0f) {
  Engine::Current().Destroy(component, delay);
}
inline void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
inline void DestroyImmediate(Component* component) {
  Engine::Current().DestroyImmediate(component);
}
inline void DontDestroyOnLoad(Object* object) { Engine::Current().DontDestroyOnLoad(object); }
inline Object* Instantiate(const TemplateRef& ref, Transform* parent = nullptr) {
  return Engine::Current().Instantiate(ref, parent);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace platform
