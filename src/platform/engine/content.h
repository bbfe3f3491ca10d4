#pragma once
// Where content lives and how its JSON files are read. Parsed files are cached for the
// run; a file that cannot be read or parsed gives an error naming it and the problem.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform::Content {

// The content folder: set by the program (--content-dir), else $SKEDADDLE_CONTENT, else
// the source tree's content/ folder the program was built from.
const std::filesystem::path& Root();
void SetRoot(std::filesystem::path root);

std::filesystem::path ScenePath(const std::string& sceneName);
std::filesystem::path TemplatePath(const std::string& templateName);
bool SceneExists(const std::string& sceneName);
bool TemplateExists(const std::string& templateName);

// The path as shown in messages: relative to the content folder's parent when inside it
// ("content/scenes/Boot.json"), else as given.
std::string DisplayPath(const std::filesystem::path& path);

// Reads and parses a JSON file (cached). Returns nullptr and sets `error` on failure.
std::shared_ptr<const nlohmann::json> LoadJson(const std::filesystem::path& path,
                                               std::string& error);
void ClearCache();

}  // namespace platform::Content
