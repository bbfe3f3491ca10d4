#include "racers/player_body.h"

#include "platform/engine/component_registry.h"
#include "racers/path_follower.h"

namespace racers {

SK_REGISTER_COMPONENT(PlayerBody);

void PlayerBody::AssignPathFollower(PathFollower* owner) { pathFollower = owner; }

PathFollower* PlayerBody::Owner() const { return pathFollower.Get(); }

}  // namespace racers
