#include "platform/animation/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace platform {

namespace {
// One system per engine that has enabled animators. Every system leaves this list
// (unhooked) when its last animator is disabled, which an engine's destruction also
// does, so no entry outlives its engine.
std::vector<std::unique_ptr<AnimationSystem>>& Systems() {
  static std::vector<std::unique_ptr<AnimationSystem>> systems;
  return systems;
}
}  // namespace

AnimationSystem::AnimationSystem(Engine& newEngine) : engine(&newEngine) {
  hook = newEngine.AddFrameHook(FramePhase::Animation, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() { engine->RemoveFrameHook(FramePhase::Animation, hook); }

AnimationSystem* AnimationSystem::ForCurrentEngine() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine* engine = &Engine::Current();
  for (auto& s : Systems())
    if (s->engine == engine) return s.get();
  return nullptr;
}

AnimationSystem& AnimationSystem::Join() {
  if (AnimationSystem* s = ForCurrentEngine()) return *s;
  Systems().push_back(std::unique_ptr<AnimationSystem>(new AnimationSystem(Engine::Current())));
  return *Systems().back();
}

size_t AnimationSystem::AnimatorCount() const {
  return static_cast<size_t>(
      std::count_if(animators.begin(), animators.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Add(Animator* animator) {
  if (std::find(animators.begin(), animators.end(), animator) == animators.end())
    animators.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  auto it = std::find(animators.begin(), animators.end(), animator);
  if (it == animators.end()) return;
  if (stepping) {
    *it = nullptr;
    holes = true;
    return;
  }
  animators.erase(it);
  RetireIfEmpty();
}

void AnimationSystem::Step() {
  stepping = true;
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  // Animators enabled by an event or an activation track start on the next frame.
  for (size_t i = 0, n = animators.size(); i < n; ++i) {
    if (Animator* a = animators[i]) a->Step(a->UsesUnscaledTime() ? unscaled : scaled);
  }
  stepping = false;
  if (holes) {
    std::erase(animators, nullptr);
    holes = false;
  }
  RetireIfEmpty();  // last: it may delete this system
}

void AnimationSystem::RetireIfEmpty() {
  if (stepping || !animators.empty()) return;
  auto& systems = Systems();
  for (auto it = systems.begin(); it != systems.end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      systems.erase(it);
      return;  // `self` deletes this system here
    }
  }
}

}  // namespace platform
