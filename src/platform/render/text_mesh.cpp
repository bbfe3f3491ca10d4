/*
 * Registers TextMesh with the component registry; nothing else is defined here.
 */
#include "platform/render/text_mesh.h"

#include "platform/engine/component_registry.h"

namespace platform {

SK_REGISTER_COMPONENT(TextMesh);

}  // namespace platform
