/*
 * Registers the recording test components so that scene JSON can create them by type name.
 */
#include "racers/racers_test_support.h"

#include "platform/engine/component_registry.h"

namespace racerstest {
SK_REGISTER_COMPONENT(TestRacer);
SK_REGISTER_COMPONENT(TestPathItem);
SK_REGISTER_COMPONENT(TestObstruction);
SK_REGISTER_COMPONENT(TestCollectible);
SK_REGISTER_COMPONENT(TestSpawnPoint);
}  // namespace racerstest
