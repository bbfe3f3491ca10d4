/*
 * Passes the body's collisions on to the racer wearing it; a contact is dropped when no racer is
 * assigned or still alive, or when the collision carries no collider.
 */
#include "racers/player_body.h"

#include "platform/engine/component_registry.h"
#include "platform/physics/collider.h"
#include "racers/path_follower.h"

namespace racers {

SK_REGISTER_COMPONENT(PlayerBody);

void PlayerBody::AssignPathFollower(PathFollower* owner) { pathFollower = owner; }

PathFollower* PlayerBody::Owner() const { return pathFollower.Get(); }

void PlayerBody::OnCollisionEnter(const platform::Collision& collision) {
  PathFollower* owner = pathFollower.Get();
  if (owner && collision.collider) owner->OnBodyContact(*collision.collider);
}

}  // namespace racers
