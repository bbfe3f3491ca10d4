#pragma once
// Saves in the browser. The page mounts the browser's lasting storage (IndexedDB, through
// emscripten's IDBFS) on the folder the data folder lies in and fills it from there
// before the program starts (web/skedaddle_pre.js). Files written there live in memory
// until they are copied back, so Install has every durable write of the preferences store
// (a flush, a damaged file set aside) copied at once; the page copies again when it is
// hidden or closed (pagehide). Under node and in native builds these do nothing.
namespace platform {

class WebSaves {
 public:
  // Makes each durable write of a PreferencesStore copy the saves to the browser.
  static void Install();
  // Copies the saves to the browser's storage now. One copy runs at a time; a call while
  // one runs has another run after it, so the last write is always copied.
  static void Sync();
};

}  // namespace platform
