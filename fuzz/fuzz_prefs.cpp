// Fuzzes the preferences file: any bytes must load (or be set aside) and save again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/storage/preferences_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Log::SetConsoleLevel(platform::LogLevel::Off);
  static const auto dir = std::filesystem::temp_directory_path() / "skedaddle-fuzz-prefs";
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::PreferencesStore store(file);
  store.SetInt("fuzz", static_cast<int32_t>(size));
  store.Flush();
  platform::PreferencesStore again(file);
  if (again.GetInt("fuzz", -1) != static_cast<int32_t>(size))
    __builtin_trap();  // a save must read back
  return 0;
}
