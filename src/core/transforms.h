#pragma once
// Names of places in the object tree, and the small components that pin transforms.
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"

namespace core {

namespace Transforms {
// The names of the transform and its parents from the root down, joined with "/".
std::string GetFullName(const platform::Transform& transform);
std::string GetFullName(const platform::Object& object);
std::string GetFullName(const platform::Component& component);
}  // namespace Transforms

// The camera that faces-the-camera objects turn to: the level sets its game camera here.
namespace GameCamera {
platform::Transform* Current();
void Set(platform::Transform* camera);
}  // namespace GameCamera

// Keeps the object `weight` of the way from its parent's world placement to
// `targetParent`'s (position, and Euler angles component by component).
class TW_ParentConstraint : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<TW_ParentConstraint>& t) {
    t.Add("isEnabled", &TW_ParentConstraint::isEnabled);
    t.Add("weight", &TW_ParentConstraint::weight);
    t.Add("targetParent", &TW_ParentConstraint::targetParent);
  }
  bool isEnabled = true;
  float weight = 0.0f;
  platform::Ref<platform::Transform> targetParent;

 protected:
  void Update() override;

 private:
  platform::Ref<platform::Transform> parent;
  platform::Ref<platform::Transform> t;
  platform::Vector3 targetPos;
  platform::Vector3 targetRot;
  bool found = false;
};

// When created, moves the object under `targetParent`: keeping its world placement with
// `maintainOffset`, else at the parent's origin.
class ChildToTransform : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<ChildToTransform>& t) {
    t.Add("maintainOffset", &ChildToTransform::maintainOffset);
    t.Add("targetParent", &ChildToTransform::targetParent);
  }
  bool maintainOffset = false;
  platform::Ref<platform::Transform> targetParent;

 protected:
  void Awake() override;
};

// Turns the object to look along the game camera's forward, with the camera's up.
class AlwaysFaceCamera : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<AlwaysFaceCamera>& t) {
    t.Add("camera", &AlwaysFaceCamera::camera);
  }
  platform::Ref<platform::Transform> camera;

 protected:
  void Start() override;
  void Update() override;
};

// Objects used only while developing: deactivated whenever they are enabled.
class DisableInFinal : public platform::Component {
 protected:
  void OnEnable() override { GetObject().SetActive(false); }
};

}  // namespace core
