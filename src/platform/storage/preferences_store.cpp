/*
 * Keeps typed values in a map and moves them to and from a JSON file. Constructing a store with a
 * path reads the whole text and parses it entry by entry; when some or all of it cannot be used,
 * the loader tries to keep a copy under a backup name. Getters and setters touch only the map.
 * Flush turns the map into text and takes it through a temporary file, a sync, a rename and a
 * folder sync, in that order. The sync hook and the current store are globals shared by all
 * stores.
 */
#include "platform/storage/preferences_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;
using StoreValues = std::map<std::string, std::variant<int32_t, float, std::string>>;

// SectionNamed matches these names on load and Serialise writes them, so changing one makes the
// section in existing files unknown.
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// Appends to the full name instead of replacing the extension: "a/prefs.json" with ".tmp" gives
// "a/prefs.json.tmp", which stays in the same folder.
fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

enum class ReadResult { Ok, Missing, Failed };

// Reads the whole file into `out`; on failure `err` holds the errno.
ReadResult ReadWholeFile(const fs::path& path, std::string& out, int& err) {
  // Text is appended to `out`, so callers pass an empty string. After a failed read it may hold
  // the part read so far.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    err = errno;
    // ENOTDIR: some parent is not a folder, so there is no file here either.
    return (err == ENOENT || err == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
  }
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before the close, which may change errno.
      err = errno;
      ::close(fd);
      return ReadResult::Failed;
    }
    // A read of zero bytes is the end of the file; a short read just goes round the loop again.
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

// Strips nlohmann's "[json.exception.parse_error.101] " prefix from an exception text.
std::string JsonErrorText(const std::exception& e) {
  std::string text = e.what();
  if (!text.empty() && text[0] == '[') {
    size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

enum class Section { Ints, Floats, Strings };

const char* SectionName(Section section) {
  switch (section) {
    case Section::Ints:
      return kInts;
    case Section::Floats:
      return kFloats;
    case Section::Strings:
      return kStrings;
  }
  // Reached only by a value outside the enum.
  return "?";
}

std::optional<Section> SectionNamed(const std::string& name) {
  if (name == kInts) return Section::Ints;
  if (name == kFloats) return Section::Floats;
  if (name == kStrings) return Section::Strings;
  return std::nullopt;
}

std::string Where(Section section, const std::string& key) {
  return Quoted(std::string(SectionName(section))) + "/" + Quoted(key);
}

// Reads one section's value into `out`; returns the reason when it does not fit the section.
std::string ReadValue(Section section, const std::string& key, const Json& value,
                      std::variant<int32_t, float, std::string>& out) {
  if (section == Section::Ints) {
    // nlohmann parses a non-negative integer as unsigned, and is_number_integer is true for those
    // too, so this test comes first. That way a number above the int64 range is compared as it is:
    // 3000000000 exceeds 2147483647 and is refused.
    if (value.is_number_unsigned()) {
      uint64_t v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return Where(section, key) + " is outside the 32-bit range";
      out = static_cast<int32_t>(v);
      return {};
    }
    if (value.is_number_integer()) {
      int64_t v = value.get<int64_t>();
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return Where(section, key) + " is outside the 32-bit range";
      out = static_cast<int32_t>(v);
      return {};
    }
    // A number written with a fraction or exponent lands here too: 1.0 is a float to the parser
    // and is refused in "ints".
    return Where(section, key) + " is not an integer";
  }
  if (section == Section::Floats) {
    // Strings are accepted only for the three non-finite values that Serialise writes; text such
    // as "0.5" is refused.
    if (value.is_string()) {
      const auto& text = value.get_ref<const std::string&>();
      if (text == kNaN)
        out = std::numeric_limits<float>::quiet_NaN();
      else if (text == kInfinity)
        out = std::numeric_limits<float>::infinity();
      else if (text == kMinusInfinity)
        out = -std::numeric_limits<float>::infinity();
      else
        return Where(section, key) + " is not a number";
      return {};
    }
    // Integers pass as well, so a hand-written 1 in "floats" reads as 1.0.
    if (!value.is_number()) return Where(section, key) + " is not a number";
    double v = value.get<double>();
    // The range is checked while the value is still a double, because converting one beyond the
    // float range is undefined: 1e39 is above the largest float, about 3.4e38, and is refused. The
    // negated comparison would also refuse a NaN.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
      return Where(section, key) + " is outside the float range";
    out = static_cast<float>(v);
    return {};
  }
  if (!value.is_string()) return Where(section, key) + " is not a string";
  out = value.get<std::string>();
  return {};
}

// What reading a file's text found.
struct ParseOutcome {
  // Why the file as a whole cannot be read (nothing of it was taken); empty when it can.
  std::string unreadable;
  // The entries left out of a readable file, each with why.
  std::vector<std::string> leftOut;
};

// Parses the file's text into `values`, keeping every entry that reads and listing the
// ones that do not.
ParseOutcome ParseStore(const std::string& text, StoreValues& values) {
  // Each return that sets `unreadable` happens before `values` is touched. Once the top level is
  // known to be an object, problems only add to `leftOut` and the loop goes on.
  ParseOutcome outcome;
  if (text.empty()) {
    outcome.unreadable = "the file is empty";
    return outcome;
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const std::exception& e) {
    outcome.unreadable = "not valid JSON: " + JsonErrorText(e);
    return outcome;
  }
  if (!root.is_object()) {
    outcome.unreadable = "the top level is not a JSON object";
    return outcome;
  }
  std::map<std::string, Section> sectionOf;  // key → the section whose value was kept
  for (const auto& [name, section] : root.items()) {
    std::optional<Section> sectionName = SectionNamed(name);
    if (!sectionName) {
      outcome.leftOut.push_back("unknown section " + Quoted(name) +
                                " (expected \"ints\", \"floats\" or \"strings\")");
      continue;
    }
    if (!section.is_object()) {
      outcome.leftOut.push_back(Quoted(name) + " is not a JSON object");
      continue;
    }
    for (const auto& [key, value] : section.items()) {
      std::variant<int32_t, float, std::string> parsed;
      std::string reason = ReadValue(*sectionName, key, value, parsed);
      // A refused value never enters `sectionOf`, so a bad entry under "floats" does not stop a
      // good one with the same key under "ints" from being kept.
      if (!reason.empty()) {
        outcome.leftOut.push_back(std::move(reason));
        continue;
      }
      // Sections are read in name order, so the same one wins every time.
      auto [it, inserted] = sectionOf.emplace(key, *sectionName);
      // emplace leaves an existing entry alone, so `it->second` names the section that came first.
      // With "coins" in both "floats" and "ints", the float is kept, since "floats" sorts before
      // "ints".
      if (!inserted) {
        outcome.leftOut.push_back(
            Quoted(key) + " is in both " + Quoted(std::string(SectionName(it->second))) + " and " +
            Quoted(name) + "; kept the " + Quoted(std::string(SectionName(it->second))) + " value");
        continue;
      }
      values[key] = std::move(parsed);
    }
  }
  return outcome;
}

// The file's text: every section present (empty ones too), keys in order.
std::string Serialise(const StoreValues& values, const fs::path& file) {
  // Each inner pair begins with a string, so nlohmann builds an object from this list and not an
  // array.
  Json root = {{kFloats, Json::object()}, {kInts, Json::object()}, {kStrings, Json::object()}};
  // All three members exist by now, so these references stay valid while entries are added beneath
  // them.
  Json& ints = root[kInts];
  Json& floats = root[kFloats];
  Json& strings = root[kStrings];
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      ints[key] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      // JSON has no literal for these values and nlohmann would print them as null, which
      // ReadValue refuses; the strings are the form it accepts.
      if (std::isnan(*f))
        floats[key] = kNaN;
      else if (std::isinf(*f))
        floats[key] = *f > 0 ? kInfinity : kMinusInfinity;
      // A float widened to double prints with the double's shortest exact digits, so it
      // reads back as the same float.
      else
        floats[key] = static_cast<double>(*f);
    } else {
      strings[key] = std::get<std::string>(value);
    }
  }
  // The strict dump throws on text that is not valid UTF-8. Keys and strings come from callers
  // unchecked, so this can happen with values set in memory.
  try {
    return root.dump(2) + "\n";
  } catch (const Json::type_error&) {
    Log::Warning("Preferences file " + Quoted(file) +
                 ": a key or string is not valid UTF-8; its invalid bytes are saved as U+FFFD");
    // The fill and escaping arguments repeat the defaults, so only the treatment of invalid bytes
    // differs from the first dump.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  }
}

// A single write may take only part of the text: if 6 of 10 bytes go out, the next call starts 6
// bytes further on with 4 left. On failure errno is left for the caller to read.
bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// `mode` matters only when the flags include O_CREAT. A signal arriving during the open causes
// another try instead of an error.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Syncs a folder so the names just made or removed in it are durable; false on failure.
bool SyncFolder(const fs::path& folder) {
  int dirFd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return false;
  const bool synced = ::fsync(dirFd) == 0;
  ::close(dirFd);
  return synced;
}

// A plain function pointer shared by every store, so setting it replaces the hook for all of them.
PreferencesStore::SyncHook g_syncHook = nullptr;

void AfterDurableWrite() {
  if (g_syncHook) g_syncHook();
}

// Enough numbered backups for any real history of damaged files.
constexpr int kMaxCorruptCopies = 1000;

// Writes `text` (the file's contents as read) to the first free name of "<file>.corrupt",
// "<file>.corrupt.1", "<file>.corrupt.2", ...; an existing backup is never replaced. A
// backup that already holds exactly `text` (the same damaged file loaded again before a
// flush rewrote it) is used instead of a new one. Returns the name, or nullopt with `err`.
std::optional<fs::path> WriteCorruptCopy(const fs::path& file, const std::string& text, int& err) {
  for (int n = 0; n < kMaxCorruptCopies; ++n) {
    fs::path aside = WithSuffix(file, ".corrupt");
    // The first try has no number: n = 0 gives "prefs.json.corrupt" and n = 2 gives
    // "prefs.json.corrupt.2".
    if (n > 0) aside += "." + std::to_string(n);
    // O_EXCL makes the check for a free name and the creation one step, so an existing backup is
    // never opened for writing.
    int fd = OpenRetrying(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno != EEXIST) {
        err = errno;
        return std::nullopt;
      }
      std::string existing;
      int readErr = 0;
      // A taken name whose contents differ or cannot be read just moves the search on to the next
      // number.
      if (ReadWholeFile(aside, existing, readErr) == ReadResult::Ok && existing == text)
        return aside;
      continue;
    }
    // The copy must be fully written and synced before its name is returned, because
    // SetAsideCorruptFile deletes the original on the strength of it. A copy that fails is
    // unlinked, so that a partial one does not stay behind as a backup.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
      err = errno;
      ::close(fd);
      ::unlink(aside.c_str());
      return std::nullopt;
    }
    if (::close(fd) != 0) {
      err = errno;
      ::unlink(aside.c_str());
      return std::nullopt;
    }
    const fs::path parent = file.parent_path();
    // A bare file name has an empty parent path, which cannot be opened; "." names the same
    // folder.
    SyncFolder(parent.empty() ? fs::path(".") : parent);
    return aside;
  }
  // All the names are taken by other contents. Setting EEXIST gives the caller's message a cause
  // to print.
  err = EEXIST;
  return std::nullopt;
}

// Not owned: the store must outlive its time here, or be replaced or cleared with nullptr before
// it is destroyed.
PreferencesStore* g_currentPreferences = nullptr;
}  // namespace

void PreferencesStore::SetSyncHook(SyncHook hook) { g_syncHook = hook; }

PreferencesStore::PreferencesStore(std::filesystem::path newFile) : file(std::move(newFile)) {
  // An empty path gives the same in-memory store as the default constructor.
  if (!file.empty()) LoadFile();
}

void PreferencesStore::LoadFile() {
  // A temporary file is only ever a half-finished write; the file itself is complete.
  std::error_code ignored;
  // The error-code overload does not throw on a filesystem error; loading goes on whether or not
  // the removal worked.
  fs::remove(WithSuffix(file, ".tmp"), ignored);

  std::string text;
  int err = 0;
  // A missing file returns without a log line, being the normal first start. A file that exists
  // but cannot be read is logged, and no backup is tried because there is no complete text to
  // copy.
  switch (ReadWholeFile(file, text, err)) {
    case ReadResult::Missing:
      return;
    case ReadResult::Failed:
      Log::Error("Could not read preferences file " + Quoted(file) + " (" + std::strerror(err) +
                 "); starting from defaults");
      return;
    case ReadResult::Ok:
      break;
  }
  StoreValues loaded;
  ParseOutcome outcome = ParseStore(text, loaded);
  if (!outcome.unreadable.empty()) {
    SetAsideCorruptFile(text, outcome.unreadable);
    return;
  }
  // Must come before the call below, which counts `values` for its message.
  values = std::move(loaded);
  if (!outcome.leftOut.empty()) KeepCopyOfPartlyReadFile(text, outcome.leftOut);
}

void PreferencesStore::SetAsideCorruptFile(const std::string& text, const std::string& reason) {
  int err = 0;
  std::optional<fs::path> aside = WriteCorruptCopy(file, text, err);
  // The order of the two conditions matters: the original is unlinked only once a synced copy
  // exists.
  if (aside && ::unlink(file.c_str()) == 0) {
    AfterDurableWrite();
    Log::Error("Preferences file " + Quoted(file) + " is unreadable (" + reason +
               "); moved it to " + Quoted(*aside) + " and starting from defaults");
    return;
  }
  if (aside) {
    // The copy is safe; the file stays until the next flush replaces it.
    AfterDurableWrite();
    Log::Error("Preferences file " + Quoted(file) + " is unreadable (" + reason +
               "); copied it to " + Quoted(*aside) + " and starting from defaults");
    return;
  }
  // Only a failed copy gets here, so `err` holds the cause set by WriteCorruptCopy. The original
  // file has not been touched.
  Log::Error("Preferences file " + Quoted(file) + " is unreadable (" + reason +
             ") and could not be moved aside to " + Quoted(WithSuffix(file, ".corrupt")) + " (" +
             std::strerror(err) + "); starting from defaults");
}

void PreferencesStore::KeepCopyOfPartlyReadFile(const std::string& text,
                                                const std::vector<std::string>& leftOut) {
  for (const std::string& reason : leftOut)
    Log::Error("Preferences file " + Quoted(file) + ": " + reason + "; left it out");
  int err = 0;
  // Words the count for both messages: "1 readable value", but "0 readable values" and "2 readable
  // values".
  const std::string kept =
      std::to_string(values.size()) + " readable value" + (values.size() == 1 ? "" : "s");
  if (std::optional<fs::path> aside = WriteCorruptCopy(file, text, err)) {
    AfterDurableWrite();
    Log::Error("Preferences file " + Quoted(file) + ": loaded the " + kept +
               "; the file as it was is kept in " + Quoted(*aside));
  } else {
    Log::Error("Preferences file " + Quoted(file) + ": loaded the " + kept +
               "; could not keep a copy of the file as it was (" + std::strerror(err) + ")");
  }
}

// True for a value of any type, so a key can exist here while GetInt still returns its default
// because the key holds a string.
bool PreferencesStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

int32_t PreferencesStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // get_if yields null when the key holds another type. Nothing is converted: a stored float 3.0
  // read as an int gives the default, not 3. The other getters work the same way.
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

// Assigning to the variant changes its type along with its value, so a key has one type at a time
// and Serialise writes it to one section. Like the other setters, this reaches the disk only at
// the next Flush.
void PreferencesStore::SetInt(const std::string& key, int32_t value) { values[key] = value; }
void PreferencesStore::SetFloat(const std::string& key, float value) { values[key] = value; }
void PreferencesStore::SetString(const std::string& key, const std::string& value) {
  values[key] = value;
}
void PreferencesStore::DeleteKey(const std::string& key) { values.erase(key); }
void PreferencesStore::DeleteAll() { values.clear(); }

bool PreferencesStore::Flush() {
  ++flushCount;
  // Counts as success, but the sync hook is not called, since nothing was written.
  if (file.empty()) return true;

  const fs::path tmp = WithSuffix(file, ".tmp");
  // Returns false so that each failing step can log and leave in one statement.
  auto fail = [&](const std::string& what, const std::string& osError) {
    Log::Error("Could not save preferences to " + Quoted(file) + ": " + what + " (" + osError +
               ")");
    return false;
  };
  // For failures between creating the temporary file and renaming it. `err` is passed by value, so
  // the unlink cannot change the error that gets logged.
  auto failAndRemoveTmp = [&](const std::string& what, int err) {
    ::unlink(tmp.c_str());
    return fail(what, std::strerror(err));
  };

  const fs::path parent = file.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(parent, ec);
    if (ec) return fail("cannot create folder " + Quoted(parent), ec.message());
  }

  // The text is complete before the temporary file is opened, so an exception while building it
  // leaves no file behind.
  const std::string text = Serialise(values, file);

  // O_TRUNC empties any leftover temporary file, so a shorter text cannot end in old bytes.
  int fd = OpenRetrying(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + Quoted(tmp), std::strerror(errno));
  if (!WriteAll(fd, text)) {
    int err = errno;
    ::close(fd);
    return failAndRemoveTmp("cannot write " + Quoted(tmp), err);
  }
  // The contents must be on disk before the rename; otherwise a crash could leave the real name
  // pointing at an incomplete file.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return failAndRemoveTmp("cannot sync " + Quoted(tmp), err);
  }
  if (::close(fd) != 0) return failAndRemoveTmp("cannot close " + Quoted(tmp), errno);
  // Both names are in one folder, so the rename replaces the old file in a single step and readers
  // see one version or the other.
  if (::rename(tmp.c_str(), file.c_str()) != 0)
    return failAndRemoveTmp("cannot rename " + Quoted(tmp) + " over the file", errno);

  // The rename is only durable once the folder itself is synced.
  const fs::path folder = parent.empty() ? fs::path(".") : parent;
  int dirFd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here the new file is already in place and no temporary file remains, so failures use
  // plain `fail`. False then means that the change may not survive a crash, not that the old
  // contents are still there.
  if (dirFd < 0)
    return fail("cannot open folder " + Quoted(folder) + " to sync it", std::strerror(errno));
  if (::fsync(dirFd) != 0) {
    int err = errno;
    ::close(dirFd);
    return fail("cannot sync folder " + Quoted(folder), std::strerror(err));
  }
  ::close(dirFd);
  // Comes last, so the hook runs only after both the file and its folder entry are synced.
  AfterDurableWrite();
  return true;
}

PreferencesStore& CurrentPreferences() {
  // Created on first use and kept for the whole run. Values set in it are not carried over to a
  // store set later.
  static PreferencesStore inMemory;
  return g_currentPreferences != nullptr ? *g_currentPreferences : inMemory;
}

// Only the pointer changes: the previous store is not flushed, and references already taken from
// CurrentPreferences still refer to it.
void SetCurrentPreferences(PreferencesStore* store) { g_currentPreferences = store; }

}  // namespace platform
