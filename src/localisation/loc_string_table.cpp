/*
 * Turns the tab-separated table text into rows of strings per language, and fills numbered
 * placeholders in a text. ParseLanguageStrings drives the loading: it splits the text into lines,
 * drops the blank ones, cuts off each remaining line's first cell and copies the other cells into
 * strings the table owns. The two splitters return views, so the text behind those views must
 * outlive them. FillPlaceholders works apart from the table, and nothing here keeps state between
 * calls.
 */
#include "localisation/loc_string_table.h"

#include <cctype>

namespace localisation {

// A line of nothing but tabs is white space too, so it is skipped and takes no table line number.
bool IsSkippedTableLine(std::string_view line) {
  if (line == " ") return false;
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// The views returned point into `normalised`, so the caller must keep that string alive and
// unchanged while using them. Text that ends in a line feed gives one last empty line, and empty
// text gives a single empty line.
std::vector<std::string_view> SplitTableLines(std::string_view text, std::string& normalised) {
  normalised.clear();
  normalised.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the carriage return of a pair is dropped; a lone one stays in the text.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normalised += text[i];
  }
  std::vector<std::string_view> lines;
  const std::string_view all(normalised);
  size_t start = 0;
  while (true) {
    const size_t end = all.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(all.substr(start));
      break;
    }
    lines.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string_view> SplitTableCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    const size_t end = line.find('\t', start);
    if (end == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

namespace {
std::string WithLineBreaks(std::string_view cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += cell[i];
    }
  }
  return out;
}
}  // namespace

std::optional<std::vector<LanguageStrings>> ParseLanguageStrings(std::string_view text,
                                                                 std::string& error) {
  std::string normalised;
  const auto lines = SplitTableLines(text, normalised);
  std::vector<LanguageStrings> table;
  table.reserve(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    if (IsSkippedTableLine(line)) continue;
    const size_t tab = line.find('\t');
    // Without a tab the whole line counts as one cell, which is too few, so the table fails.
    const std::string_view rest = tab == std::string_view::npos ? line : line.substr(tab + 1);
    const auto cells = SplitTableCells(rest);
    if (cells.size() < static_cast<size_t>(kLanguageCount)) {
      error = "Error parsing 'Loc_Strings.csv' line " + std::to_string(k) +
              ": Incorrect number of columns (has " + std::to_string(cells.size()) + ", expected " +
              std::to_string(kLanguageCount) + "\n" + std::string(line);
      return std::nullopt;
    }
    LanguageStrings strings;
    strings.strings.reserve(cells.size());
    for (const auto cell : cells) strings.strings.push_back(WithLineBreaks(cell));
    table.push_back(std::move(strings));
  }
  return table;
}

std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '[') {
      size_t j = i + 1;
      size_t index = 0;
      // Up to nine digits: no index can overflow, and none is that large.
      while (j < text.size() && j - i <= 9 && text[j] >= '0' && text[j] <= '9') {
        index = index * 10 + static_cast<size_t>(text[j] - '0');
        ++j;
      }
      // A zero may stand alone but not lead: "[0]" is index 0, while "[01]" is copied as it
      // stands.
      const bool leadingZero = j > i + 2 && text[i + 1] == '0';
      if (j > i + 1 && !leadingZero && j < text.size() && text[j] == ']' && index < values.size()) {
        out += values[index];
        i = j + 1;
        continue;
      }
    }
    out += text[i];
    ++i;
  }
  return out;
}

}  // namespace localisation
