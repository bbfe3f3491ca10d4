/*
 * Registers the component; its behaviour is all inline in the header.
 */
#include "course/interactable_animation_mod_point_on_path.h"

#include "platform/engine/component_registry.h"

namespace course {

SK_REGISTER_COMPONENT(InteractableAnimationModPointOnPath);

}  // namespace course
