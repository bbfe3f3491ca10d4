#pragma once
// RobotProjectile: what a course robot would shoot with: where the shot starts, its
// sprite, the effect played on a hit and where that effect appears. Robots do not shoot
// yet, so FireProjectile does nothing.
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "platform/engine/transform.h"

namespace course {

class RobotProjectile : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<RobotProjectile>& t);

  // Fires nothing (robots do not shoot yet).
  void FireProjectile() {}

  // Configured in content.
  platform::Ref<platform::Transform> projectileSpawnPoint;
  platform::Ref<platform::Object> projectileSprite;
  platform::TemplateRef hitEffect;
  platform::Ref<platform::Transform> effectLocation;
};

}  // namespace course
