#pragma once
// The preferences store: 32-bit integers, 32-bit floats and strings under string keys,
// kept in memory and written to one JSON file only when flushed.
//
// Writing is atomic: the contents go to "<file>.tmp", which is fsynced and renamed over
// the file, so a crash at any moment leaves either the old or the new complete file.
// A missing file is an empty store. A "<file>.tmp" left behind by a crash is removed on load.
//
// The file keeps each type in its own section, so a float 1.0 never reads back as an int:
//   {"floats": {"volume": 0.5}, "ints": {"coins": 120}, "strings": {"name": "Bean"}}
// A missing section is empty. Floats are written with enough digits to read back bit for
// bit; the non-finite floats are written as the strings "NaN", "Infinity" and "-Infinity".
//
// Damaged files lose as little as possible, and the damaged text is always kept:
// - A file that is not a JSON object at all (empty, not JSON, an array, ...) is moved aside
//   and the store starts empty.
// - In a JSON object every entry that reads is kept. Left out, each with an error naming
//   the file and the entry: a member other than the three sections, a section that is not
//   an object, a value of the wrong JSON type, an int outside 32 bits, a float outside the
//   float range, and the second of a key found in two sections (sections are read in the
//   order floats, ints, strings). A copy of the file as it was is kept aside; the file
//   itself is rewritten, without those entries, at the next flush.
// "Aside" is the first free name of "<file>.corrupt", "<file>.corrupt.1", "<file>.corrupt.2",
// ...: an earlier backup is never replaced (one that holds the same text is reused).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class PreferencesStore {
 public:
  // A store with no file: Flush keeps nothing (used by tests and tools).
  PreferencesStore() = default;
  // Loads the file at once (see above for missing and unreadable files).
  explicit PreferencesStore(std::filesystem::path file);

  const std::filesystem::path& File() const { return file; }

  bool HasKey(const std::string& key) const;
  // A key that holds another type reads as the default.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  // Setting a key replaces whatever it held, whatever its type.
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every value to the file. Returns false, with an error logged, when the file
  // could not be written; the values stay in memory either way.
  bool Flush();
  // How many times Flush was called (whether or not it had a file to write).
  int FlushCount() const { return flushCount; }

  // Called after every change the store has made durable on disk: a flush that wrote its
  // file, a damaged file moved or copied aside. A front-end whose files live in memory
  // (the browser's) copies them to lasting storage from here. nullptr: none.
  using SyncHook = void (*)();
  static void SetSyncHook(SyncHook hook);

  size_t Size() const { return values.size(); }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void LoadFile();
  // Moves an unreadable file aside (its contents were `text`) and logs why.
  void SetAsideCorruptFile(const std::string& text, const std::string& reason);
  // Logs each entry left out of a partly readable file and keeps a copy of its `text`.
  void KeepCopyOfPartlyReadFile(const std::string& text, const std::vector<std::string>& leftOut);

  std::filesystem::path file;
  std::map<std::string, Value> values;
  int flushCount = 0;
};

}  // namespace platform

namespace platform {
// The store the game reads and writes: the program opens it in the data folder and sets
// it here. Until one is set (and after it is cleared) an in-memory store without a file.
PreferencesStore& CurrentPreferences();
void SetCurrentPreferences(PreferencesStore* store);
}  // namespace platform
