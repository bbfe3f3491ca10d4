#pragma once
// The string table's text: tab-separated lines (despite the file's csv name), one per
// table line, the ID column first and then one column per language. A line's key is its
// position among the non-blank lines (the header is line 1); the ID column is not read.
// Inside a cell backslash-n stands for a line break; there is no quoting and no escaping
// of tabs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/loc_languages.h"

namespace localisation {

// One table line: its cells after the ID column, index = LocLanguages value. A parsed
// line always holds at least kLanguageCount cells (more are kept and never read).
struct LanguageStrings {
  std::vector<std::string> strings;
  const std::string& Get(LocLanguages language) const {
    return strings[static_cast<size_t>(language)];
  }
};

// Whether the loader skips a line: blank after trimming white space, except a line of
// exactly one space (which is read, and has too few cells).
bool IsSkippedTableLine(std::string_view line);

// Reads the table text: carriage-return line-feed pairs become line feeds, lines split on
// line feeds, skipped lines left out. A line with fewer than kLanguageCount cells after
// its ID column fails the whole table with "Error parsing 'Loc_Strings.csv' line K:
// Incorrect number of columns (has N, expected 13" + line break + the line, K counting
// every line from 0.
std::optional<std::vector<LanguageStrings>> ParseLanguageStrings(std::string_view text,
                                                                 std::string& error);

// The lines of the text as the loader sees them, before skipping: CRLF turned into LF,
// split on LF.
std::vector<std::string_view> SplitTableLines(std::string_view text, std::string& normalised);

// A line's cells split on tabs (the ID column included).
std::vector<std::string_view> SplitTableCells(std::string_view line);

// `text` with every "[k]" replaced by values[k], in one pass from left to right (a
// substituted value is not searched again); a placeholder without a value stays.
std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& values);

}  // namespace localisation
