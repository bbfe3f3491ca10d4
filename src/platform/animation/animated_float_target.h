#pragma once
// What a clip's named float channels ("floats") drive: any component of the target
// object that implements this, e.g. a renderer's material with float properties.
#include <string_view>

namespace platform {

class IAnimatedFloatTarget {
 public:
  virtual ~IAnimatedFloatTarget() = default;
  // Called every frame the channel is animated, with the property name from the clip.
  virtual void SetAnimatedFloat(std::string_view name, float value) = 0;
  // The value before any animation: what a state that does not key this channel shows,
  // and what cross-fades start from. Read when the animator binds; 0 when unknown.
  virtual float GetAnimatedFloat(std::string_view name) const {
    (void)name;
    return 0.0f;
  }
};

}  // namespace platform
