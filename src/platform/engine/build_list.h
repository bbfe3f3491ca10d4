#pragma once
// A scene or template file turned into the steps that build it, so that later builds of the
// same file neither walk its JSON nor look up names again.
//
// A build list is recorded while the checking builder builds the file, and only kept when
// that build had no problem at all. Replaying it makes the same objects, components and
// fields in the same order; the references' targets are listed by the position of what they
// name. It stays valid while every file the build read (the file itself and the templates
// inside it) still reads as the same document.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/fields.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

struct ComponentType;

struct BuildStep {
  enum class Kind : std::uint8_t {
    MakeObject,    // object (named `text`) under `parent`
    Position,      // `vector`
    Rotation,      // `rotation`
    Scale,         // `vector`
    Active,        // `flag`
    Layer,         // `number`
    Name,          // `text`
    AddComponent,  // `type` on `object`
    Enabled,       // `flag` on `component`
    Field,         // `field` of `component`
  };
  Kind kind = Kind::MakeObject;
  bool flag = false;
  int object = -1;     // the object acted on, by the order objects were made
  int parent = -1;     // MakeObject: the parent among the objects made; -1 is the build's parent
  int component = -1;  // Enabled, Field: by the order components were made
  int number = 0;
  Vector3 vector;
  Quaternion rotation;
  std::string text;
  const ComponentType* type = nullptr;
  FieldRead field;
};

// What a reference names: an object made by the build, and one of its components or none.
struct BuiltTarget {
  int object = -1;
  int component = -1;
};

struct BuildList {
  // Every file the build read, with the document it read; the documents also keep alive the
  // values the Field steps point into.
  std::vector<std::pair<std::filesystem::path, std::shared_ptr<const nlohmann::json>>> files;
  std::vector<BuildStep> steps;
  std::vector<BuiltTarget> references;  // in the order the build adds them
  int objects = 0;
  int components = 0;

  // True while every file still reads as the document the list was made from.
  bool StillCurrent() const;
};

// The build lists of the process, shared by every engine, by the path of the scene or
// template file they build.
class BuildLists {
 public:
  // The list for the file if one is kept and still current; a stale one is dropped.
  static std::shared_ptr<const BuildList> Find(const std::filesystem::path& file);
  static void Keep(const std::filesystem::path& file, std::shared_ptr<const BuildList> list);
  static void Forget(const std::filesystem::path& file);
};

}  // namespace platform
