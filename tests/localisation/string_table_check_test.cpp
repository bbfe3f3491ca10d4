// The validator's view of the string table: its shape, the ID column of named lines and
// the placeholders of every language.
#include "localisation/string_table_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "localisation/loc_test_support.h"
#include "support/shipped_content.h"

namespace {
using namespace localisation;
using loctest::FullTableLines;
using loctest::Join;
using loctest::Line;
using loctest::LineOf;

// Builds a sound table with FullTableLines, damages it in one place, joins it back into text and
// checks what CheckStringTable reports. The list of problems is compared whole, so a fault that
// set off a second report would fail its case too. The path here is a label for the front of the
// messages; the table itself is handed over as text.
const std::string kFile = "content/CSVs/Loc_Strings.txt";

TEST(StringTableCheck, AWellShapedTableHasNoProblems) {
  EXPECT_EQ(CheckStringTable(Join(FullTableLines()), kFile), std::vector<std::string>{});
  const std::string shipped = testsupport::ReadShipped("CSVs/Loc_Strings.txt");
  // Stops on an empty text, so the comparison after it is made on a table with content.
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(CheckStringTable(shipped, kFile), std::vector<std::string>{});
}

TEST(StringTableCheck, EachFaultIsNamedWithItsFileLine) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> change;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"a misspelt header column",
       [](auto& l) { l[0].replace(l[0].find("FRENCH"), 6, "FRENCHY"); },
       {kFile + ": line 1: header column 3 is \"FRENCHY\", expected \"FRENCH\""}},
      {"a line with a missing column",
       [](auto& l) { l[4] = l[4].substr(0, l[4].rfind('\t')); },
       {kFile + ": line 5: 13 columns, expected 14 (ID and 13 languages, separated by tabs)"}},
      {"a line with a stray tab",
       [](auto& l) { l[6] += "\t"; },
       {kFile + ": line 7: 15 columns, expected 14 (ID and 13 languages, separated by tabs)"}},
      {"a line too few",
       [](auto& l) { l.pop_back(); },
       {kFile + ": 197 lines, expected 198 (the header and one per table line)"}},
      {"a blank line does not count, so nothing shifts",
       [](auto& l) { l.insert(l.begin() + 3, ""); },
       {}},
      {"a named line carrying another ID",
       [](auto& l) { l[6] = Line("Language", "Text 7"); },
       {kFile + ": line 7: the ID column is \"Language\", expected \"Play\" (table line 7)"}},
      {"a named line without English",
       [](auto& l) {
         // LineOf repeats its last text, so English is empty and the other twelve languages get
         // Titre.
         l[1] = LineOf("Game_Title", {"", "Titre"});
       },
       {kFile + ": line 2: Game_Title has no English text"}},
      {"another language without the English placeholder",
       [](auto& l) {
         // The third text fills the remaining columns, which leaves French as the one language
         // without [0].
         l[7] = LineOf("Language", {"Pick [0]", "Choisir", "Pick [0]"});
       },
       {kFile + ": line 8: FRENCH uses placeholders none, English uses [0]"}},
      {"another language with an extra placeholder",
       [](auto& l) {
         // German is the fourth text; the fifth stops LineOf from repeating [1] in the languages
         // after it.
         l[7] = LineOf("Language", {"Pick", "Pick", "Pick", "Pick [1]", "Pick"});
       },
       {kFile + ": line 8: GERMAN uses placeholders [1], English uses none"}},
      {"an empty cell of another language",
       [](auto& l) {
         // The closing Pick keeps the gap to Italian; without it the empty text would repeat to
         // the last column.
         l[7] = LineOf("Language", {"Pick", "Pick", "", "Pick"});
       },
       {kFile + ": line 8: ITALIAN is empty (a label would show its default text)"}},
  };
  for (const auto& c : cases) {
    // Built anew for each case, because change edits the lines in place.
    auto lines = FullTableLines();
    c.change(lines);
    auto problems = CheckStringTable(Join(lines), kFile);
    // Each case's own problem, in the file's order, and nothing else.
    EXPECT_EQ(problems, c.problems) << c.what;
  }
}

TEST(StringTableCheck, PlaceholdersAreCountedOnceEach) {
  EXPECT_EQ(PlaceholdersIn("[0] and [2] and [0]"), (std::set<int>{0, 2}));
  EXPECT_EQ(PlaceholdersIn("[x] [] [01] [3"), std::set<int>{});
}

}  // namespace
