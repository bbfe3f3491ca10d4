/*
 * Gives each instance its own folder under the system's temporary directory, with helpers to write
 * and read files by relative path.
 */
#pragma once
// A fresh folder for one test, removed afterwards.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace testsupport {

class TempDir {
 public:
  TempDir() {
    // The process id separates test programs running at once; the counter separates folders within
    // one process.
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("skedaddle-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A killed run may have left a folder behind under a process id now in use again.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    // The overload with an error code does not throw on a failed removal, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // A copy would remove the folder while the other object still used it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::string& rel) const { return path / rel; }

  // Writes a file under the folder, making its parent folders.
  void Write(const std::string& rel, const std::string& text) const {
    const auto file = path / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string Read(const std::string& rel) const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path;
};

}  // namespace testsupport
