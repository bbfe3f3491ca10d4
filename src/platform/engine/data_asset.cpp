/*
 * Turns a data asset name into a JSON file under the root's data folder, for loading or for
 * messages.
 */
#include "platform/engine/data_asset.h"

#include <nlohmann/json.hpp>

#include "platform/engine/content.h"

namespace platform::detail {

std::shared_ptr<const nlohmann::json> LoadDataJson(const std::string& name, std::string& error) {
  // Subfolders are allowed, but two dots in a row are refused anywhere, even in "a..b".
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
    error = "\"" + name + "\" is not a data asset name";
    return nullptr;
  }
  return Content::LoadJson(Content::Root() / "data" / (name + ".json"), error);
}

std::string DataDisplayPath(const std::string& name) {
  return Content::DisplayPath(Content::Root() / "data" / (name + ".json"));
}

}  // namespace platform::detail
