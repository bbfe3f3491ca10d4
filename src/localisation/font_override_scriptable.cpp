/*
 * Collects the problems of the font override folder as text: a wrongly named file gives one
 * message, a well-named one is loaded and adds the errors of that load.
 */
#include "localisation/font_override_scriptable.h"

#include <algorithm>
#include <filesystem>

#include "localisation/loc_languages.h"
#include "platform/engine/content.h"
#include "platform/engine/data_asset.h"

namespace localisation {

std::vector<std::string> CheckFontOverrideAssets() {
  namespace fs = std::filesystem;
  std::vector<std::string> problems;
  const fs::path folder = platform::Content::Root() / "data" / "Localisation";
  std::error_code ec;
  // A missing folder is no problem, since overrides are optional.
  if (!fs::is_directory(folder, ec)) return problems;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  const std::string suffix = "_FontOverride";
  for (const auto& file : files) {
    const std::string stem = file.stem().string();
    // The strict size test comes before the subtractions and rejects a bare "_FontOverride".
    // "Thai_FontOverride" has 17 characters, the suffix 13, so the first 4, "Thai", must be a
    // language name.
    const bool named =
        file.extension() == ".json" && stem.size() > suffix.size() &&
        stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        platform::EnumFromName<LocLanguages>(stem.substr(0, stem.size() - suffix.size()));
    if (!named) {
      problems.push_back(platform::Content::DisplayPath(file) +
                         ": not <Language>_FontOverride.json for one of " +
                         platform::EnumValueList<LocLanguages>());
      continue;
    }
    std::vector<std::string> errors;
    platform::DataRef<FontOverrideScriptable>::Load("Localisation/" + stem, errors);
    problems.insert(problems.end(), errors.begin(), errors.end());
  }
  return problems;
}

}  // namespace localisation
