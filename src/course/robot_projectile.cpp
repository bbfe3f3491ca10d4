/*
 * Registers RobotProjectile and ties its four content fields to the names content uses, so
 * renaming a string here breaks the link to stored values.
 */
#include "course/robot_projectile.h"

#include "platform/engine/component_registry.h"

namespace course {

SK_REGISTER_COMPONENT(RobotProjectile);

void RobotProjectile::DescribeFields(platform::FieldTable<RobotProjectile>& t) {
  t.Add("projectileSpawnPoint", &RobotProjectile::projectileSpawnPoint);
  t.Add("projectileSprite", &RobotProjectile::projectileSprite);
  t.Add("hitEffect", &RobotProjectile::hitEffect);
  t.Add("effectLocation", &RobotProjectile::effectLocation);
}

}  // namespace course
