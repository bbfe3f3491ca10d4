#pragma once
// An engine with its own content folder, a fresh in-memory preferences store and an
// empty value store: the ground for tests of game components.
#include "core/perform_behaviours_with_stack_trace.h"
#include "core/prefs_value_handler.h"
#include "platform/storage/preferences_store.h"
#include "support/engine_fixture.h"

namespace testsupport {

class GameTest : public EngineTest {
 protected:
  GameTest() {
    core::PrefsValueHandler::ResetForTests();
    platform::SetCurrentPreferences(&store);
  }
  ~GameTest() override {
    // The engine goes first: components may still read values while being destroyed.
    loop.reset();
    engine.reset();
    core::PrefsValueHandler::ResetForTests();
    platform::SetCurrentPreferences(nullptr);
  }

  platform::PreferencesStore store;
};

}  // namespace testsupport
