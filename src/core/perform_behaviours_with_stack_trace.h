#pragma once
// Destroy wrappers that remember who destroyed an object: each keeps the call stack at
// the time of the destroy, so "why is this gone?" can be answered later.
#include <string>

namespace platform {
class Object;
class Component;
}  // namespace platform

namespace core {

class PerformBehavioursWithStackTrace {
 public:
  PerformBehavioursWithStackTrace() = delete;

  static void Destroy(platform::Object* object);
  static void Destroy(platform::Object* object, float delay);
  static void Destroy(platform::Component* component);
  static void Destroy(platform::Component* component, float delay);
  static void DestroyImmediate(platform::Object* object);
  // Assets are never destroyed at run time here; the flag is accepted for symmetry.
  static void DestroyImmediate(platform::Object* object, bool allowDestroyingAssets);
  static void DestroyImmediate(platform::Component* component);

  // The stack stored for the component, else for its object, else "". Safe to call with
  // a component that was destroyed since (it is only used as a key).
  static std::string GetDestroyedStackTrace(const platform::Component* component);
  static std::string GetDestroyedStackTrace(const platform::Object* object);

  static void ClearForTests();
};

}  // namespace core
