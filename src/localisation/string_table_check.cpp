/*
 * Checks a string table's text and gathers the problems as messages instead of stopping at the
 * first. CheckStringTable splits the text with the loader's own functions, so both agree on which
 * lines count, then sends the first counted line to CheckHeader and the later ones to
 * CheckTextLine. Lines with the wrong number of columns are reported and go to neither.
 * CheckShippedStringTable loads the text resource and runs the same check on it.
 */
#include "localisation/string_table_check.h"

#include "localisation/loc_ids.h"
#include "localisation/loc_languages.h"
#include "localisation/loc_string_table.h"
#include "platform/engine/content.h"

namespace localisation {

namespace {
using Column = Loc_StringsStats::Loc_StringsStat::CSVColumns;

std::string Shown(std::string_view text) {
  constexpr size_t kMax = 40;
  if (text.size() <= kMax) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kMax)) + "...\"";
}

std::string ListOf(const std::set<int>& numbers) {
  if (numbers.empty()) return "none";
  std::string out;
  for (int n : numbers) {
    if (!out.empty()) out += " ";
    out += "[" + std::to_string(n) + "]";
  }
  return out;
}

void CheckHeader(const std::vector<std::string_view>& cells, const std::string& where,
                 std::vector<std::string>& problems) {
  for (int c = 0; c < kTableColumnCount && c < static_cast<int>(cells.size()); ++c) {
    const std::string expected = platform::EnumName(static_cast<Column>(c));
    if (cells[c] != expected)
      problems.push_back(where + "header column " + std::to_string(c + 1) + " is " +
                         Shown(cells[c]) + ", expected \"" + expected + "\"");
  }
}

// Needs exactly kTableColumnCount cells, which CheckStringTable makes sure of before the call,
// because the cells are indexed without a further check. A line number that no LocIDs entry has
// skips the ID and English text checks, but its placeholders are still compared.
void CheckTextLine(const std::vector<std::string_view>& cells, int tableLine,
                   const std::string& where, std::vector<std::string>& problems) {
  const auto named = platform::EnumEntries<LocIDs>();
  std::string_view name;
  for (const auto& entry : named)
    if (static_cast<int>(entry.value) == tableLine) name = entry.name;
  const size_t english = static_cast<size_t>(Column::ENGLISH);
  if (!name.empty()) {
    if (cells[0] != name)
      problems.push_back(where + "the ID column is " + Shown(cells[0]) + ", expected \"" +
                         std::string(name) + "\" (table line " + std::to_string(tableLine) + ")");
    if (cells[english].empty())
      problems.push_back(where + std::string(name) + " has no English text");
  }
  const std::set<int> expected = PlaceholdersIn(cells[english]);
  for (int c = static_cast<int>(english) + 1; c < kTableColumnCount; ++c) {
    const std::string column = platform::EnumName(static_cast<Column>(c));
    // When English is empty too, an empty cell is no problem: it passes on to the comparison
    // below, where both sets are empty.
    if (cells[c].empty() && !cells[english].empty()) {
      problems.push_back(where + column + " is empty (a label would show its default text)");
      continue;
    }
    const std::set<int> found = PlaceholdersIn(cells[c]);
    // Sets are compared, so order and repeats do not matter: "[1] of [0], [1]" matches "[0] [1]",
    // while "[0]" alone does not.
    if (found != expected)
      problems.push_back(where + column + " uses placeholders " + ListOf(found) +
                         ", English uses " + ListOf(expected));
  }
}
}  // namespace

// Follows the same rules as FillPlaceholders, so what is compared is what the game would replace;
// "[01]" and "[x]" are plain text to both. The two scans must change together.
std::set<int> PlaceholdersIn(std::string_view cell) {
  std::set<int> found;
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '[') continue;
    size_t j = i + 1;
    int value = 0;
    // At most nine digits are read, so the value stays within 999999999 and fits an int.
    while (j < cell.size() && j - i <= 9 && cell[j] >= '0' && cell[j] <= '9') {
      value = value * 10 + (cell[j] - '0');
      ++j;
    }
    const bool leadingZero = j > i + 2 && cell[i + 1] == '0';
    if (j > i + 1 && !leadingZero && j < cell.size() && cell[j] == ']') found.insert(value);
  }
  return found;
}

std::vector<std::string> CheckStringTable(std::string_view text, const std::string& displayPath) {
  std::vector<std::string> problems;
  std::string normalised;
  const auto lines = SplitTableLines(text, normalised);
  int tableLine = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (IsSkippedTableLine(lines[k])) continue;
    // Counted before the column check, so a malformed line still takes its number and the lines
    // after it are matched to the right LocIDs.
    ++tableLine;
    const std::string where = displayPath + ": line " + std::to_string(k + 1) + ": ";
    const auto cells = SplitTableCells(lines[k]);
    // Stricter than the loader, which accepts extra cells.
    if (cells.size() != static_cast<size_t>(kTableColumnCount)) {
      problems.push_back(where + std::to_string(cells.size()) + " columns, expected " +
                         std::to_string(kTableColumnCount) + " (ID and " +
                         std::to_string(kLanguageCount) + " languages, separated by tabs)");
      continue;
    }
    if (tableLine == 1)
      CheckHeader(cells, where, problems);
    else
      CheckTextLine(cells, tableLine, where, problems);
  }
  if (tableLine != kLocTableLines)
    problems.push_back(displayPath + ": " + std::to_string(tableLine) + " lines, expected " +
                       std::to_string(kLocTableLines) + " (the header and one per table line)");
  return problems;
}

std::vector<std::string> CheckShippedStringTable() {
  const std::string resource = "CSVs/Loc_Strings";
  const std::string shown =
      platform::Content::DisplayPath(platform::Content::TextResourcePath(resource));
  std::string text, error;
  // A failed load returns at once, since checking empty text would only add a misleading line
  // count problem.
  if (!platform::Content::LoadTextResource(resource, text, error)) return {error};
  return CheckStringTable(text, shown);
}

}  // namespace localisation
