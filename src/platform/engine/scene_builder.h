#pragma once
// Reads scene and template files into objects.
//
// A scene file is {"objects": [object, ...]}; a template file is one object. An object:
//   {"name": "Spinner", "id": "spinner", "active": true, "layer": 0,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Spinner", "id": "spin", "enabled": true,
//                    "fields": {"speed": 90, "target": "other"}}],
//    "children": [object, ...]}
// or an instance of a template, with changes:
//   {"template": "sections/Straight", "id": "s1", "name": "First", "position": [0, 0, 10],
//    "overrides": [{"object": "Path", "component": "Spinner", "fields": {...}}],
//    "children": [object, ...]}
// References are ids within the file; inside an instance the template's own ids are
// reached as "<instance id>/<id>". Loading is in two phases: every object, component and
// field is made first, then references are resolved; only a file with no problem at all
// becomes live (Awake, OnEnable). Every problem is reported with the file, the object
// path and the field.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class SceneBuilder {
 public:
  // Every problem in the file, without running anything (the validator).
  // `sceneChecks`, when given, runs while the file's objects exist (in a scratch engine,
  // which is then the current one) and may add problems of the scene as a whole.
  static std::vector<std::string> CheckScene(
      const std::string& sceneName,
      const std::function<void(std::vector<std::string>&)>& sceneChecks = {});
  static std::vector<std::string> CheckTemplate(const std::string& templateName);
};

}  // namespace platform
