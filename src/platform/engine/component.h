#pragma once
// Component: behaviour attached to an Object. The engine calls the virtual steps below;
// a component overrides those it needs.
//
// Lifecycle, in order:
//   Awake      the creation step: once, when the object is first active in the hierarchy
//              (at once for objects created active; for scene files after every object
//              of the file exists and its fields and references are set).
//   OnEnable   each time the component becomes enabled on an active object.
//   Start      once, before the component's first Update or FixedUpdate.
//   FixedUpdate  every physics step (0.02 s of scaled time) while enabled and active.
//   Update     every frame while enabled and active, in creation order.
//   LateUpdate every frame after all updates, routines and animation.
//   OnDisable  when disabled, when the object leaves the active hierarchy, before destroy.
//   OnDestroy  once, when destroyed (only if Awake ran).
// and the application messages OnApplicationPause/Focus/Quit, sent to every awake one.
// Contact callbacks (physics/): OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit,
// sent after a physics step to the enabled components of a collider's object and of its
// rigid body's object.
// The engine's own Update, LateUpdate and FixedUpdate tell it that the component has no
// such step, so it is not called again: an override never calls the base version.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {

class Object;
class Transform;
class Collider;
struct Collision;
struct ComponentType;

class Component : public EngineObject {
 public:
  ~Component() override;

  Object& GetObject() const { return *object; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  // The `enabled` flag of the component itself.
  bool Enabled() const { return enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // The registered type name ("GameManager"), or "" for unregistered types.
  std::string_view TypeName() const;
  const ComponentType* Type() const { return type; }
  // Destroyed (its object may still hold it until the frame's destroys are done).
  bool IsDestroyed() const { return destroyed; }

  // Routines run on this component and stop when it is destroyed or its object
  // leaves the active hierarchy.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  // Content checks beyond field types (the validator and scene loading call it once the
  // component's fields and references are set): appends one line per problem, saying
  // which field and what is wrong. The location (file, object, component) is added by
  // the caller.
  virtual void CheckConfiguration(std::vector<std::string>& problems) const { (void)problems; }

  bool HasAwoken() const { return awoken; }
  bool HasStarted() const { return started; }
  bool IsDestroyPending() const { return destroyPending; }

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { wantsUpdate = false; }
  virtual void LateUpdate() { wantsLateUpdate = false; }
  virtual void FixedUpdate() { wantsFixedUpdate = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 private:
  friend class Object;
  friend class PhysicsWorld;
  friend class Engine;
  friend class ComponentRegistry;
  friend class SceneBuilder;
  friend class SceneBuilderImpl;
  friend class Transform;

  Object* object = nullptr;
  const ComponentType* type = nullptr;
  // When the engine listed it: later components have higher numbers (0: never listed).
  uint64_t registeredOrder = 0;
  bool isTransform = false;  // told without a cast: the engine asks often
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool startQueued = false;
  bool enableSent = false;  // OnEnable ran without a matching OnDisable yet
  bool destroyPending = false;
  bool destroyed = false;
  bool wantsUpdate = true;
  bool wantsLateUpdate = true;
  bool wantsFixedUpdate = true;
  // The step lists it was taken out of while disabled or inactive (bits of Engine::Step).
  unsigned char sleepsIn = 0;
};

}  // namespace platform
