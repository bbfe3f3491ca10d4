#pragma once
// Helpers shared by the fuzz targets: a scratch content folder per target, writing the
// input to a file there, and a trap for broken invariants (libFuzzer reports it as a crash).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace fuzz {

// A fresh folder for one process (parallel fuzzing jobs do not share files), removed when
// the process ends normally. Call once, keep the path. It is in memory (/dev/shm) where
// there is one: every input is written to a file, and a disk busy with builds makes
// that the slowest part of a run.
inline std::filesystem::path ScratchDir(const std::string& target) {
  static const std::filesystem::path base = [] {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return std::filesystem::path("/dev/shm");
    return std::filesystem::temp_directory_path();
  }();
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static Folder folder{base / ("skedaddle-fuzz-" + target + "-" + std::to_string(::getpid()))};
  std::filesystem::create_directories(folder.path);
  return folder.path;
}

inline void WriteFile(const std::filesystem::path& file, const void* data, size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}
inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
  WriteFile(file, text.data(), text.size());
}

inline void Quiet() { platform::Log::SetConsoleLevel(platform::LogLevel::Off); }

// A loader broke its own promise (say, a NaN got through): stop with a message.
#define FUZZ_CHECK(cond)                                                                  \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      __builtin_trap();                                                                   \
    }                                                                                     \
  } while (0)

}  // namespace fuzz
