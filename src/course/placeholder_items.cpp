/*
 * Registers the five placeholder components with the engine's component registry; their classes
 * are written entirely in the header.
 */
#include "course/placeholder_items.h"

#include "platform/engine/component_registry.h"

namespace course {

SK_REGISTER_COMPONENT(PlaceholderObstruction);
SK_REGISTER_COMPONENT(PlaceholderPathItem);
SK_REGISTER_COMPONENT(PlaceholderCollectible);
SK_REGISTER_COMPONENT(PlaceholderSpawnPoint);
SK_REGISTER_COMPONENT(PlaceholderAnimationChangePoint);

}  // namespace course
