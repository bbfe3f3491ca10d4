/*
 * Records the current call stack under the address of an object or component, then passes the
 * destroy on to the engine. Two maps are shared by the whole class: one leads from an address to
 * its stack, the other from a component to the object it belonged to. A lookup tries the
 * component's own stack first and its object's second. Entries stay until ClearForTests, and a
 * later destroy at the same address replaces the stack.
 */
#include "core/perform_behaviours_with_stack_trace.h"

#include <map>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define SK_HAS_BACKTRACE 1
#endif

#include <cstdlib>

#include "platform/engine/engine.h"

namespace core {
namespace {
std::map<const void*, std::string>& Traces() {
  static std::map<const void*, std::string> traces;
  return traces;
}
// The object each destroyed component belonged to, so a component's lookup can fall back
// to its object's entry without touching the (maybe destroyed) component.
std::map<const void*, const void*>& Owners() {
  static std::map<const void*, const void*> owners;
  return owners;
}

std::string CurrentStack() {
#ifdef SK_HAS_BACKTRACE
  void* frames[48];
  const int count = backtrace(frames, 48);
  // The array and its strings come as one malloc'd block, so the single free below releases
  // everything. On failure the result is null, and each frame then becomes a "?" line.
  char** symbols = backtrace_symbols(frames, count);
  std::string text;
  // Frame 0 is this function and frame 1 the wrapper: start at the caller.
  for (int i = 2; i < count; ++i) {
    text += symbols ? symbols[i] : "?";
    text += '\n';
  }
  std::free(symbols);
  return text;
#else
  return "(no stack available on this platform)";
#endif
}

void Remember(const platform::Object* object) {
  if (!object) return;
  Traces()[object] = CurrentStack();
  // Its components (and its children's) go with it: remember whose they were.
  std::vector<const platform::Object*> subtree{object};
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (const auto& c : subtree[i]->Components()) Owners().emplace(c.get(), subtree[i]);
    for (const platform::Transform* child : subtree[i]->GetTransform().Children())
      subtree.push_back(&child->GetObject());
  }
}
void Remember(const platform::Component* component) {
  if (!component) return;
  Traces()[component] = CurrentStack();
  Owners()[component] = &component->GetObject();
}
}  // namespace

void PerformBehavioursWithStackTrace::Destroy(platform::Object* object) {
  if (!object) return;
  // Has to come before the destroy, because collecting the subtree reads the object's components
  // and children.
  Remember(object);
  platform::Destroy(object);
}
void PerformBehavioursWithStackTrace::Destroy(platform::Object* object, float delay) {
  if (!object) return;
  // The stack is taken at the call, not when the delay runs out, so it shows who asked for the
  // destroy.
  Remember(object);
  platform::Destroy(object, delay);
}
void PerformBehavioursWithStackTrace::Destroy(platform::Component* component) {
  if (!component) return;
  Remember(component);
  platform::Destroy(component);
}
void PerformBehavioursWithStackTrace::Destroy(platform::Component* component, float delay) {
  if (!component) return;
  Remember(component);
  platform::Destroy(component, delay);
}
void PerformBehavioursWithStackTrace::DestroyImmediate(platform::Object* object) {
  if (!object) return;
  Remember(object);
  platform::DestroyImmediate(object);
}
void PerformBehavioursWithStackTrace::DestroyImmediate(platform::Object* object, bool) {
  DestroyImmediate(object);
}
void PerformBehavioursWithStackTrace::DestroyImmediate(platform::Component* component) {
  if (!component) return;
  Remember(component);
  platform::DestroyImmediate(component);
}

std::string PerformBehavioursWithStackTrace::GetDestroyedStackTrace(
    const platform::Component* component) {
  if (!component) return "";
  if (auto it = Traces().find(component); it != Traces().end()) return it->second;
  auto owner = Owners().find(component);
  const void* object = owner != Owners().end() ? owner->second : nullptr;
  if (!object) {
    // Neither it nor its object went through these wrappers, so it is still alive.
    object = &component->GetObject();
  }
  // An object whose delayed destroy is still pending already has an entry, so a non-empty result
  // does not prove that it is gone.
  if (auto it = Traces().find(object); it != Traces().end()) return it->second;
  return "";
}

std::string PerformBehavioursWithStackTrace::GetDestroyedStackTrace(
    const platform::Object* object) {
  if (!object) return "";
  auto it = Traces().find(object);
  return it == Traces().end() ? "" : it->second;
}

void PerformBehavioursWithStackTrace::ClearForTests() {
  // Addresses can be reused, so an entry left over from one test could answer for an object of the
  // next.
  Traces().clear();
  Owners().clear();
}

}  // namespace core
