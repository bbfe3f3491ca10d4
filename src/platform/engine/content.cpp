#include "platform/engine/content.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/engine/json_reader.h"

#ifndef SKEDADDLE_DEFAULT_CONTENT_DIR
#define SKEDADDLE_DEFAULT_CONTENT_DIR "content"
#endif

namespace platform::Content {
namespace fs = std::filesystem;

namespace {
fs::path& RootStorage() {
  static fs::path root = [] {
    if (const char* env = std::getenv("SKEDADDLE_CONTENT"); env && *env) return fs::path(env);
    return fs::path(SKEDADDLE_DEFAULT_CONTENT_DIR);
  }();
  return root;
}
// A file's size and last write time: a document is read again when either changes.
struct FileStamp {
  long long size = -1;
  long long seconds = 0;
  long long nanoseconds = 0;
  bool isFolder = false;
  bool operator==(const FileStamp&) const = default;
};
// One stat call (the file system's two separate calls for size and time cost twice that).
// False when the path cannot be looked at.
bool StampOf(const fs::path& path, FileStamp& stamp) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  stamp.size = static_cast<long long>(info.st_size);
  stamp.seconds = static_cast<long long>(info.st_mtim.tv_sec);
  stamp.nanoseconds = static_cast<long long>(info.st_mtim.tv_nsec);
  stamp.isFolder = S_ISDIR(info.st_mode);
  return true;
}
struct CachedDocument {
  std::shared_ptr<const nlohmann::json> document;
  FileStamp stamp;
};
// Documents read, by the path's text: hashing it is cheaper than comparing paths part by part
// (every copy of a template asks). Two spellings of one file are read once each. Only files
// that parsed are kept.
std::unordered_map<std::string, CachedDocument>& Cache() {
  static std::unordered_map<std::string, CachedDocument> cache;
  return cache;
}
// Display paths already worked out, by the root, the working folder and the path: every
// copy of a template names its file, and resolving the folders is dear.
std::unordered_map<std::string, std::string>& DisplayPaths() {
  static std::unordered_map<std::string, std::string> shown;
  return shown;
}
// Template files by name, and the names whose file was found: every copy of a template asks
// both, and joining paths and asking the file system are dear. A file found stays found for
// the run (its document is remembered too); a missing one is looked for again.
struct TemplateFiles {
  std::unordered_map<std::string, fs::path> paths;
  std::unordered_map<std::string, bool> found;
};
TemplateFiles& Templates() {
  static TemplateFiles files;
  return files;
}
}  // namespace

const fs::path& Root() { return RootStorage(); }
void SetRoot(fs::path root) {
  RootStorage() = std::move(root);
  // Documents read under the old root are dropped, so later loads go back to disk.
  ClearCache();
}

fs::path ScenePath(const std::string& sceneName) {
  return Root() / "scenes" / (sceneName + ".json");
}
fs::path TemplatePath(const std::string& templateName) {
  auto& paths = Templates().paths;
  if (auto it = paths.find(templateName); it != paths.end()) return it->second;
  fs::path path = Root() / "templates" / (templateName + ".json");
  if (paths.size() >= 4096) paths.clear();
  paths.emplace(templateName, path);
  return path;
}

namespace {
// Names come from content and the command line: keep them inside their folder.
bool SafeName(const std::string& name) {
  // Subfolders are allowed: "a/b" passes, while "a/../b", "./a" and "/a" are refused. The empty
  // part test catches a trailing slash, as in "a/". ScenePath and TemplatePath do not make this
  // check themselves.
  if (name.empty()) return false;
  for (const auto& part : fs::path(name)) {
    if (part == ".." || part == "." || part.empty()) return false;
  }
  return !fs::path(name).is_absolute();
}
}  // namespace

bool SceneExists(const std::string& sceneName) {
  std::error_code ec;
  return SafeName(sceneName) && fs::is_regular_file(ScenePath(sceneName), ec);
}
bool TemplateExists(const std::string& templateName) {
  auto& found = Templates().found;
  if (found.count(templateName)) return true;
  std::error_code ec;
  if (!SafeName(templateName) || !fs::is_regular_file(TemplatePath(templateName), ec)) return false;
  if (found.size() >= 4096) found.clear();
  found.emplace(templateName, true);
  return true;
}

namespace {
std::string WorkOutDisplayPath(const fs::path& path) {
  std::error_code ec;
  // The weak form also accepts a path whose last parts do not exist, so a missing file can still
  // be named in an error.
  const fs::path root = fs::weakly_canonical(Root(), ec);
  const fs::path full = fs::weakly_canonical(path, ec);
  // With the root at /game/content, /game/content/scenes/Boot.json becomes
  // content/scenes/Boot.json. /other/x.json would become ../other/x.json, so it is shown as given.
  auto rel = full.lexically_relative(root.parent_path());
  if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  return path.generic_string();
}
}  // namespace

std::string DisplayPath(const fs::path& path) {
  std::error_code ec;
  // The working folder is part of the key because a relative root or path resolves against it. The
  // newlines keep the three parts from running together.
  std::string key = Root().native();
  key += '\n';
  key += fs::current_path(ec).native();
  key += '\n';
  key += path.native();
  auto& shown = DisplayPaths();
  if (auto it = shown.find(key); it != shown.end()) return it->second;
  std::string display = WorkOutDisplayPath(path);
  // Bounds the memory used. Entries can be worked out again, so dropping them all costs only time.
  if (shown.size() >= 4096) shown.clear();
  shown.emplace(std::move(key), display);
  return display;
}

namespace {
// The line of the first place where arrays and objects nest deeper than the limit, else 0.
// Brackets inside strings do not count. Only line ends, quotes, backslashes and brackets
// matter: every other character costs one table look-up (every content file passes here).
size_t LineNestedTooDeep(const std::string& text) {
  enum : unsigned char { kOther, kLineEnd, kQuote, kBackslash, kOpen, kClose };
  static constexpr std::array<unsigned char, 256> kKinds = [] {
    std::array<unsigned char, 256> kinds{};
    kinds['\n'] = kLineEnd;
    kinds['"'] = kQuote;
    kinds['\\'] = kBackslash;
    kinds['['] = kinds['{'] = kOpen;
    kinds[']'] = kinds['}'] = kClose;
    return kinds;
  }();
  int depth = 0;
  size_t line = 1;
  bool inString = false;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    switch (kKinds[static_cast<unsigned char>(*at++)]) {
      case kOther:
        break;
      case kLineEnd:
        ++line;
        break;
      case kQuote:
        inString = !inString;
        break;
      case kBackslash:
        // Inside a string the next character is escaped (a line end still counts).
        if (inString && at < end) {
          if (*at == '\n') ++line;
          ++at;
        }
        break;
      case kOpen:
        if (!inString && ++depth > kMaxJsonDepth) return line;
        break;
      case kClose:
        if (!inString) --depth;
        break;
    }
  }
  return 0;
}

using nlohmann::json;

// Appends to `out`, recursing into members with the same budget. Containers at depth 3 are
// abbreviated unless empty: [[[[1]]]] gives [[[[...]]]].
void AppendSummary(const json& value, std::string& out, int depth, size_t budget) {
  constexpr int kDeepest = 3;
  constexpr size_t kLongestString = 60;
  const auto dump = [](const json& v) {
    // Cutting a string by bytes can split a UTF-8 character. The replace handler substitutes the
    // broken bytes, where the default one would throw.
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
  };
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    out += text.size() <= kLongestString ? dump(value) : dump(json(text.substr(0, kLongestString)));
  } else if (value.is_array() || value.is_object()) {
    const bool isArray = value.is_array();
    if (depth >= kDeepest && !value.empty()) {
      out += isArray ? "[...]" : "{...}";
      return;
    }
    out += isArray ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      // Tested before each member, so the walk stops soon after the budget is used up. The last
      // member may overshoot it, which Summary trims.
      if (out.size() >= budget) {
        out += "...";
        break;
      }
      if (!isArray) {
        const std::string& key = it.key();
        out += dump(json(key.size() <= kLongestString ? key : key.substr(0, kLongestString))) + ':';
      }
      AppendSummary(*it, out, depth + 1, budget);
    }
    out += isArray ? ']' : '}';
  } else {
    out += dump(value);  // a number, true, false or null
  }
}
}  // namespace

std::string Summary(const json& value) {
  constexpr size_t kWidth = 60;
  std::string text;
  AppendSummary(value, text, 0, kWidth);
  // A text of 75 characters keeps its first 57 plus the dots, 60 in all; one of exactly 60 is left
  // whole.
  if (text.size() > kWidth) text = text.substr(0, kWidth - 3) + "...";
  return text;
}

std::shared_ptr<const json> ParseJson(const std::string& text, std::string& error) {
  if (const size_t line = LineNestedTooDeep(text)) {
    error = "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
            " levels (at line " + std::to_string(line) + ")";
    return nullptr;
  }
  // Most content is plain JSON the quick reader takes; the rest, errors included, goes to
  // the library's parser.
  if (json plain; ReadPlainJson(text, plain)) return std::make_shared<const json>(std::move(plain));
  try {
    return std::make_shared<const json>(json::parse(text));
  } catch (const json::exception& e) {
    // Syntax errors, and numbers beyond the range of a double ("1e400").
    error = std::string("not valid JSON (") + e.what() + ")";
  }
  return nullptr;
}

std::shared_ptr<const json> LoadJson(const fs::path& path, std::string& error) {
  auto& cache = Cache();
  FileStamp stamp;
  const bool stamped = StampOf(path, stamp);
  const auto cached = cache.find(path.native());
  if (cached != cache.end()) {
    if (stamped && cached->second.stamp == stamp) return cached->second.document;
    cache.erase(cached);  // edited, or gone: read again
  }
  if (stamped && stamp.isFolder) {
    error = DisplayPath(path) + ": is a folder, not a file";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = DisplayPath(path) + ": cannot be read (missing or unreadable)";
    return nullptr;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string problem;
  auto doc = ParseJson(buffer.str(), problem);
  if (!doc) {
    error = DisplayPath(path) + ": " + problem;
    return nullptr;
  }
  // Without a stamp the document cannot be checked for edits later: not kept.
  if (stamped) cache[path.native()] = CachedDocument{doc, stamp};
  return doc;
}

fs::path TextResourcePath(const std::string& resourceName) {
  return Root() / (resourceName + ".txt");
}

bool LoadTextResource(const std::string& resourceName, std::string& text, std::string& error) {
  if (!SafeName(resourceName)) {
    error = "\"" + resourceName + "\" is not a resource name";
    return false;
  }
  const fs::path path = TextResourcePath(resourceName);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = DisplayPath(path) + ": missing";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = DisplayPath(path) + ": cannot be read";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

void ClearCache() {
  Cache().clear();
  DisplayPaths().clear();
  Templates() = {};
}

}  // namespace platform::Content
