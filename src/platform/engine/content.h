#pragma once
// Where content lives and how its JSON files are read. Parsed files are kept for the
// process (every engine shares them) and read again once a file's size or write time
// changes; a file that cannot be read or parsed gives an error naming it and the problem.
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
// A text resource by name, without its extension: "CSVs/Loc_Strings" is
// content/CSVs/Loc_Strings.txt.
std::filesystem::path TextResourcePath(const std::string& resourceName);
// Reads a text resource whole (not cached: a resource is read once by its owner). False,
// with `error` naming the file, when the name leaves the content folder or the file
// cannot be read.
bool LoadTextResource(const std::string& resourceName, std::string& text, std::string& error);
bool SceneExists(const std::string& sceneName);
bool TemplateExists(const std::string& templateName);

// The path as shown in messages: relative to the content folder's parent when inside it
// ("content/scenes/Boot.json"), else as given.
std::string DisplayPath(const std::filesystem::path& path);

// Reads and parses a JSON file, or returns the document read before while the file's size
// and write time are unchanged (the same pointer). Returns nullptr and sets `error` on failure: a
// file that cannot be read, is not JSON, holds a number beyond the range of a double, or
// nests arrays and objects deeper than kMaxJsonDepth.
std::shared_ptr<const nlohmann::json> LoadJson(const std::filesystem::path& path,
                                               std::string& error);
void ClearCache();

// Content never nests this deep; deeper text is refused before it is parsed, so nothing
// that walks a value recursively can run out of stack.
inline constexpr int kMaxJsonDepth = 256;

// Parses JSON text; nullptr with the reason on `error` (without the file name) on failure.
std::shared_ptr<const nlohmann::json> ParseJson(const std::string& text, std::string& error);

// A short one-line picture of a value for error messages: scalars as written (long strings
// cut), lists and objects by their first few members, never more than about 60 characters
// and never walking the whole value.
std::string Summary(const nlohmann::json& value);

}  // namespace platform::Content
