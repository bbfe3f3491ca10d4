/*
 * Keeps build lists in one process-wide table by file path, rechecking a list's source files on
 * each lookup.
 */
#include "platform/engine/build_list.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/engine/content.h"

namespace platform {

// Compares pointers, not contents: LoadJson returns the same cached document while a file's stamp
// is unchanged, and since the list keeps the old document alive, a reread one cannot share its
// address.
bool BuildList::StillCurrent() const {
  std::string error;
  for (const auto& [path, document] : files)
    if (Content::LoadJson(path, error) != document) return false;
  return true;
}

namespace {
using Table = std::unordered_map<std::string, std::shared_ptr<const BuildList>>;
Table& Lists() {
  static Table lists;
  return lists;
}
}  // namespace

std::shared_ptr<const BuildList> BuildLists::Find(const std::filesystem::path& file) {
  Table& table = Lists();
  const auto found = table.find(file.native());
  if (found == table.end()) return nullptr;
  if (!found->second->StillCurrent()) {
    table.erase(found);
    return nullptr;
  }
  return found->second;
}

void BuildLists::Keep(const std::filesystem::path& file, std::shared_ptr<const BuildList> list) {
  Table& table = Lists();
  if (table.size() >= 4096) table.clear();
  table[file.native()] = std::move(list);
}

void BuildLists::Forget(const std::filesystem::path& file) { Lists().erase(file.native()); }

}  // namespace platform
