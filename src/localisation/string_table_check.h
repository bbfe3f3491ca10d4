#pragma once
// The string table's shape, as `skedaddle validate` checks it: the header names the
// fourteen columns, every line has exactly fourteen, there are kLocTableLines lines, each
// named line carries its LocIDs name in the ID column and an English text, and every
// other language's cell uses the same placeholders ("[0]", "[1]", ...) as English's.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace localisation {

// The placeholder numbers a cell uses: "[0] and [2]" gives {0, 2}.
std::set<int> PlaceholdersIn(std::string_view cell);

// Problems with the table text, each "FILE: line N: what" (N counts every line of the
// file from 1, as an editor does); empty when the table is good.
std::vector<std::string> CheckStringTable(std::string_view text, const std::string& displayPath);

// CheckStringTable of the shipped table (a missing file is one problem).
std::vector<std::string> CheckShippedStringTable();

}  // namespace localisation
