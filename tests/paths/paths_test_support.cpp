/*
 * Registers the test item so scene files can create it by type name.
 */
#include "paths/paths_test_support.h"

#include "platform/engine/component_registry.h"

namespace pathstest {
SK_REGISTER_COMPONENT(PathsTestItem);
}  // namespace pathstest
