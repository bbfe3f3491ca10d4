#include "platform/engine/content.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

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
std::map<fs::path, std::shared_ptr<const nlohmann::json>>& Cache() {
  static std::map<fs::path, std::shared_ptr<const nlohmann::json>> cache;
  return cache;
}
}  // namespace

const fs::path& Root() { return RootStorage(); }
void SetRoot(fs::path root) {
  RootStorage() = std::move(root);
  ClearCache();
}

fs::path ScenePath(const std::string& sceneName) {
  return Root() / "scenes" / (sceneName + ".json");
}
fs::path TemplatePath(const std::string& templateName) {
  return Root() / "templates" / (templateName + ".json");
}

namespace {
// Names come from content and the command line: keep them inside their folder.
bool SafeName(const std::string& name) {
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
  std::error_code ec;
  return SafeName(templateName) && fs::is_regular_file(TemplatePath(templateName), ec);
}

std::string DisplayPath(const fs::path& path) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(Root(), ec);
  const fs::path full = fs::weakly_canonical(path, ec);
  auto rel = full.lexically_relative(root.parent_path());
  if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  return path.generic_string();
}

std::shared_ptr<const nlohmann::json> LoadJson(const fs::path& path, std::string& error) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = DisplayPath(path) + ": cannot be read (missing or unreadable)";
    return nullptr;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(buffer.str(), nullptr, false));
  if (doc->is_discarded()) {
    // Parse again with exceptions on, only to get the position of the problem.
    try {
      const nlohmann::json again = nlohmann::json::parse(buffer.str());
      (void)again;
      error = DisplayPath(path) + ": not valid JSON";
    } catch (const nlohmann::json::parse_error& e) {
      error = DisplayPath(path) + ": not valid JSON (" + e.what() + ")";
    }
    return nullptr;
  }
  cache[path] = doc;
  return doc;
}

void ClearCache() { Cache().clear(); }

}  // namespace platform::Content
