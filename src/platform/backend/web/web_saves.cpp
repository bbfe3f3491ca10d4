/*
 * Hooks Sync into the preferences store; in the browser it calls the page's sync function if the
 * page defined one.
 */
#include "platform/backend/web/web_saves.h"

#include "platform/storage/preferences_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void WebSaves::Install() { PreferencesStore::SetSyncHook(&WebSaves::Sync); }

void WebSaves::Sync() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module['skedaddleSaves']) Module['skedaddleSaves'].sync();
  });
#endif
}

}  // namespace platform
