/*
 * Registers SimpleAnimatorObstruction with the component registry; its behaviour is inline in the
 * header.
 */
#include "course/simple_animator_obstruction.h"

#include "platform/engine/component_registry.h"

namespace course {

SK_REGISTER_COMPONENT(SimpleAnimatorObstruction);

}  // namespace course
