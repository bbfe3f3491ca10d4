#pragma once
// What start-up needs of two managers that live in folders built on this one: the
// screen fader of the screen manager and the first scene load of the scene loader.
// They implement these; start-up finds them among the loaded managers.
#include "platform/engine/routine.h"

namespace core {

class IScreenFader {
 public:
  virtual ~IScreenFader() = default;
  // Covers or reveals the screen over `duration` seconds. Returns the fade's routine to
  // wait on, or an empty handle when the fader is not in a state to start that fade.
  virtual platform::RoutineHandle FadeDown(float duration) = 0;
  virtual platform::RoutineHandle FadeUp(float duration) = 0;
};

class IFirstSceneLoader {
 public:
  virtual ~IFirstSceneLoader() = default;
  // Loads the scene of the current race.
  virtual void LoadFirstScene() = 0;
};

}  // namespace core
