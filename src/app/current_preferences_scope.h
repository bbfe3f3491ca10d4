#pragma once
// Makes a command's store the game's current preferences for as long as the scope lives,
// and clears it on every way out of the command. Declare it after the store it names.
#include "platform/storage/preferences_store.h"

namespace app {

class CurrentPreferencesScope {
 public:
  explicit CurrentPreferencesScope(platform::PreferencesStore& store) {
    platform::SetCurrentPreferences(&store);
  }
  ~CurrentPreferencesScope() { platform::SetCurrentPreferences(nullptr); }
  CurrentPreferencesScope(const CurrentPreferencesScope&) = delete;
  CurrentPreferencesScope& operator=(const CurrentPreferencesScope&) = delete;
};

}  // namespace app
