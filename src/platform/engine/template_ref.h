#pragma once
#include <string>

namespace platform {

// A template (prefab) named in content: "templates/<name>.json". An empty name is an
// empty slot. Scene files give the name as a string (or null for an empty slot); loading
// checks that the template exists.
struct TemplateRef {
  std::string name;
  bool Empty() const { return name.empty(); }
  // The last part of the name: "managers/ScreenManager" → "ScreenManager".
  std::string ShortName() const;
  bool operator==(const TemplateRef&) const = default;
};

}  // namespace platform
