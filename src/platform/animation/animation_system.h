#pragma once
// The animation system: one per engine, made when the engine's first Animator is enabled
// and gone with its last one. It joins the engine's Animation phase
// (Engine::AddFrameHook) and, every frame, steps each enabled Animator on an active
// object, in the order they were enabled, by the frame's scaled delta time (unscaled for
// animators that ask for it). Nothing needs setting up: any engine, a test's included,
// animates as soon as it has an animator.
#include <cstddef>
#include <vector>

#include "platform/engine/event.h"

namespace platform {

class Animator;
class Engine;

class AnimationSystem {
 public:
  // The running engine's system, or nullptr while it has no enabled animator.
  static AnimationSystem* ForCurrentEngine();
  size_t AnimatorCount() const;
  // One animation phase: what the frame hook runs.
  void Step();

  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;
  ~AnimationSystem();

 private:
  friend class Animator;
  explicit AnimationSystem(Engine& engine);
  // The running engine's system, made and hooked into the frame if needed.
  static AnimationSystem& Join();
  void Add(Animator* animator);
  void Remove(Animator* animator);
  // Unhooks and deletes this system if no animator is left (not while stepping).
  void RetireIfEmpty();

  Engine* engine;
  EventToken hook;
  std::vector<Animator*> animators;  // a slot is null once removed during a step
  bool stepping = false;
  bool holes = false;
};

}  // namespace platform
