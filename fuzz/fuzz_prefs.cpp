// Fuzzes the preferences file: any bytes must load (or be set aside) and save again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/storage/preferences_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const auto file = fuzz::ScratchDir("prefs") / "prefs.json";
  fuzz::WriteFile(file, data, size);
  platform::PreferencesStore store(file);
  store.SetInt("fuzz", static_cast<int32_t>(size));
  store.Flush();
  platform::PreferencesStore again(file);
  if (again.GetInt("fuzz", -1) != static_cast<int32_t>(size))
    __builtin_trap();  // a save must read back
  return 0;
}
