// Fuzzes the string table's loader and the validator's table check: any text either loads
// into lines of at least one cell per language or fails with the column error naming its
// line; the check never fails to name the file in each problem.
#include "fuzz_support.h"
#include "localisation/loc_languages.h"
#include "localisation/loc_string_table.h"
#include "localisation/string_table_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto table = localisation::ParseLanguageStrings(text, error);
  if (table) {
    for (const auto& line : *table) {
      FUZZ_CHECK(line.strings.size() >= static_cast<size_t>(localisation::kLanguageCount));
      for (const auto& cell : line.strings) FUZZ_CHECK(cell.find('\t') == std::string::npos);
    }
  } else {
    FUZZ_CHECK(error.rfind("Error parsing 'Loc_Strings.csv' line ", 0) == 0);
  }
  for (const auto& problem : localisation::CheckStringTable(text, "table.txt"))
    FUZZ_CHECK(problem.rfind("table.txt: ", 0) == 0);
  return 0;
}
