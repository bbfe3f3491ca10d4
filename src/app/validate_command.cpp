/*
 * Checks content files and reports each problem as a line on the output, with exit code 1 if there
 * was any and 0 otherwise. The files come from the command's paths or, without any, from the
 * scenes and templates folders. Where a file lies decides which SceneBuilder check it gets, and
 * race scenes get an extra check of their path manager. Only a run without paths goes on to the
 * shared assets such as sounds and fonts.
 */
#include <algorithm>
#include <ostream>

#include "app/app.h"
#include "localisation/font_override_scriptable.h"
#include "localisation/string_table_check.h"
#include "paths/path_handler.h"
#include "paths/paths_manager.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/render/font_atlas.h"

namespace app {
namespace fs = std::filesystem;
using namespace platform;

namespace {
// "content/scenes/Race 1.00.json" → scene "Race 1.00"; templates keep their sub-folders.
bool NameUnder(const fs::path& file, const fs::path& folder, std::string& name) {
  std::error_code ec;
  // Both sides are made canonical first, so a relative path, a link or a ".." in the argument
  // still compares with the folder.
  const fs::path rel =
      fs::weakly_canonical(file, ec).lexically_relative(fs::weakly_canonical(folder, ec));
  // An empty result means the two paths have no relation, and a leading ".." that the file lies
  // outside the folder. The name is left untouched in these cases.
  if (rel.empty() || *rel.begin() == ".." || rel.extension() != ".json") return false;
  // Only the last extension goes, so the dot in "Race 1.00" survives. A template at
  // "ui/Button.json" becomes "ui/Button", with forward slashes on every platform.
  name = rel.parent_path().empty() ? rel.stem().string()
                                   : (rel.parent_path() / rel.stem()).generic_string();
  return true;
}

std::vector<fs::path> JsonFilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  // Directory iteration has no set order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

int RunValidate(const ValidateOptions& options, std::ostream& out, std::ostream& err) {
  const fs::path scenes = Content::Root() / "scenes";
  const fs::path templates = Content::Root() / "templates";
  std::vector<fs::path> files;
  if (options.paths.empty()) {
    files = JsonFilesUnder(scenes);
    auto t = JsonFilesUnder(templates);
    files.insert(files.end(), t.begin(), t.end());
  } else {
    for (const auto& p : options.paths) files.emplace_back(p);
  }

  size_t problems = 0, checked = 0;
  for (const auto& file : files) {
    std::string name;
    std::vector<std::string> found;
    if (NameUnder(file, scenes, name)) {
      // The callback's problems is this scene's list of messages and hides the outer counter of
      // the same name.
      found = SceneBuilder::CheckScene(name, [&](std::vector<std::string>& problems) {
        // True only for names that begin with "Race ", since the search may match at position 0
        // alone; other scenes need no path manager here.
        if (name.rfind("Race ", 0) != 0) return;
        // A race needs its path manager with at least one master path (the manager checks
        // its own list); the racers start on those paths.
        const auto managers = FindObjectsOfType<paths::PathsManager>(true);
        if (managers.empty())
          problems.push_back(Content::DisplayPath(Content::ScenePath(name)) +
                             ": a race scene needs a PathsManager with at least one master path");
        else if (managers.size() > 1)
          problems.push_back(Content::DisplayPath(Content::ScenePath(name)) + ": " +
                             std::to_string(managers.size()) +
                             " PathsManagers; a race scene has exactly one");
      });
    } else if (NameUnder(file, templates, name)) {
      found = SceneBuilder::CheckTemplate(name);
    } else {
      // A path outside both folders, or without the .json extension, is itself a problem, so a
      // mistyped argument fails the run instead of being skipped.
      found.push_back(file.string() + ": not a scene or template under " +
                      Content::DisplayPath(Content::Root()));
    }
    ++checked;
    for (const auto& line : found) out << line << "\n";
    problems += found.size();
  }
  // With all content: the sound library and the sound files it names, the interface
  // font (baked as the game bakes it), the string table's shape and the languages' font
  // overrides.
  if (options.paths.empty()) {
    std::vector<std::string> found;
    SoundLibrary::Load(SoundLibrary::DefaultPath(), found);
    std::string fontError;
    const fs::path font = FontAtlas::DefaultPath();
    // A failed load hands back its reason in fontError, which joins the other findings so that the
    // remaining checks still run.
    if (!FontAtlas::Load(font.string(), FontAtlas::kInterfacePixels, fontError,
                         Content::DisplayPath(font)))
      found.push_back(fontError);
    const auto table = localisation::CheckShippedStringTable();
    found.insert(found.end(), table.begin(), table.end());
    const auto fonts = localisation::CheckFontOverrideAssets();
    found.insert(found.end(), fonts.begin(), fonts.end());
    checked += 2;
    for (const auto& line : found) out << line << "\n";
    problems += found.size();
  }
  // The problem lines have already gone to the normal output; only this closing count goes to the
  // error stream.
  if (problems > 0) {
    err << "validate: " << problems << " problem(s) in " << checked << " file(s)\n";
    return 1;
  }
  out << "validate: " << checked << " file(s), no problems\n";
  return 0;
}

}  // namespace app
