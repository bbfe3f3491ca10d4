#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"

namespace platform {

class Object;

// A loaded scene: a named set of root objects. Destroying a scene's last reference is the
// engine's job; game code reads scenes, it does not own them.
class Scene {
 public:
  const std::string& Name() const { return name; }
  bool IsLoaded() const { return loaded; }
  // Root objects in creation order (those not yet destroyed).
  std::vector<Object*> RootObjects() const;
  // The scene that holds the objects marked to survive scene loads.
  bool IsDontDestroyOnLoad() const { return dontDestroyOnLoad; }

 private:
  friend class Engine;
  std::string name;
  bool loaded = true;
  bool dontDestroyOnLoad = false;
};

enum class LoadSceneMode { Single, Additive };

// The progress of one asynchronous scene load. Completes on a later frame than the one
// that asked for it, in the frame's scene-load step; then Completed is raised once.
class SceneLoadOperation {
 public:
  const std::string& SceneName() const { return sceneName; }
  bool IsDone() const { return done; }
  bool Failed() const { return !error.empty(); }
  // What went wrong (file, object path, field), or "" on success.
  const std::string& Error() const { return error; }
  Scene* GetScene() const { return scene; }
  Event<SceneLoadOperation&> Completed;

 private:
  friend class Engine;
  std::string sceneName;
  LoadSceneMode mode = LoadSceneMode::Single;
  long long requestFrame = 0;
  bool done = false;
  std::string error;
  Scene* scene = nullptr;
};

}  // namespace platform
