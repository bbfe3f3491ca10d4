// The string table's text: lines, cells, line breaks, blank lines, the column error, and
// filling in placeholders.
#include "localisation/loc_string_table.h"

#include <gtest/gtest.h>

#include "localisation/loc_test_support.h"

namespace {
using namespace localisation;
using loctest::Line;

// Feeds small tables of text through ParseLanguageStrings and FillPlaceholders and compares the
// outcome with literal expectations. Parsing either yields a table, whose rows are read by index
// and language, or yields nothing and fills the error string. Rows keep the order of their text
// lines, so the header is row 0 and the first filled line after it is row 1. Filling placeholders
// is tested apart from parsing: it takes a text and a list of values, and the number in brackets
// indexes that list.
TEST(LocStringTable, LinesAreKeyedByTheirPlaceAmongNonBlankLines) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> englishByLine;  // index 0 is the header's English cell
  };
  // A lone tab or a mix of spaces and tabs is skipped as blank, but a line of exactly one space is
  // not: the error test further down shows it being read and refused.
  const Case cases[] = {
      {"plain lines",
       Line("ID", "ENGLISH") + "\n" + Line("A", "one") + "\n" + Line("B", "two"),
       {"ENGLISH", "one", "two"}},
      {"a blank line between lines 3 and 4 is skipped",
       Line("ID", "H") + "\n" + Line("A", "two") + "\n" + Line("B", "three") + "\n\n" +
           Line("C", "four"),
       {"H", "two", "three", "four"}},
      {"white space only lines and a final line feed are skipped",
       Line("ID", "H") + "\n \t \n\t\n" + Line("A", "two") + "\n",
       {"H", "two"}},
      {"carriage-return line-feed pairs end lines too",
       Line("ID", "H") + "\r\n" + Line("A", "two") + "\r\n",
       {"H", "two"}},
      {"backslash-n is a line break",
       Line("ID", "H") + "\n" + Line("A", "Hello\\nthere"),
       {"H", "Hello\nthere"}},
      {"the ID column is not read",
       Line("ID", "H") + "\n" + Line("Anything at all", "x"),
       {"H", "x"}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto table = ParseLanguageStrings(c.text, error);
    ASSERT_TRUE(table) << c.what << ": " << error;
    // Has to stop on a mismatch, because the loop below indexes englishByLine by the table's size.
    ASSERT_EQ(table->size(), c.englishByLine.size()) << c.what;
    for (size_t i = 0; i < table->size(); ++i)
      EXPECT_EQ((*table)[i].Get(LocLanguages::English), c.englishByLine[i]) << c.what;
  }
}

TEST(LocStringTable, EachLanguageHasItsColumnAndExtraCellsAreKept) {
  std::string line = "ID";
  // With 13 languages this makes cell0 to cell14, two cells beyond the last language.
  for (int c = 0; c < kLanguageCount + 2; ++c) line += "\tcell" + std::to_string(c);
  std::string error;
  const auto table = ParseLanguageStrings(line, error);
  ASSERT_TRUE(table) << error;
  ASSERT_EQ(table->size(), 1u);
  EXPECT_EQ((*table)[0].strings.size(), static_cast<size_t>(kLanguageCount + 2));
  EXPECT_EQ((*table)[0].Get(LocLanguages::English), "cell0");
  EXPECT_EQ((*table)[0].Get(LocLanguages::German), "cell3");
  EXPECT_EQ((*table)[0].Get(LocLanguages::Arabic), "cell12");
}

TEST(LocStringTable, ALineWithTooFewCellsFailsTheTableNamingIt) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const std::string shortLine = "Short\ta\tb\tc";
  const Case cases[] = {
      {"three cells on the third line (k counts blank lines too)",
       Line("ID", "H") + "\n\n" + shortLine + "\n" + Line("A", "x"),
       "Error parsing 'Loc_Strings.csv' line 2: Incorrect number of columns (has 3, expected "
       "13\n" +
           shortLine},
      {"a line of exactly one space is read, and has one cell", Line("ID", "H") + "\n \n",
       "Error parsing 'Loc_Strings.csv' line 1: Incorrect number of columns (has 1, expected "
       "13\n "},
      {"a line without a tab is one cell", "no tabs here",
       "Error parsing 'Loc_Strings.csv' line 0: Incorrect number of columns (has 1, expected "
       "13\nno tabs here"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseLanguageStrings(c.text, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(LocStringTable, PlaceholdersAreFilledInOnePass) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
    const char* expected;
  };
  // [n] takes values[n], so [12] needs thirteen values. An index past the list, a leading zero or
  // a number too large to be an index leaves the brackets as written.
  const Case cases[] = {
      {"[0] of [1]", {"3", "10"}, "3 of 10"},
      {"[0], [1] and [2]", {"3", "10"}, "3, 10 and [2]"},
      {"[1][0][1]", {"a", "b"}, "bab"},
      {"an empty value removes [0]!", {""}, "an empty value removes !"},
      {"no values: [0]", {}, "no values: [0]"},
      {"not placeholders: [] [x] [01] [0", {"zero", "one"}, "not placeholders: [] [x] [01] [0"},
      {"substituted text is not searched again: [0]",
       {"[1]", "no"},
       "substituted text is not searched again: [1]"},
      {"[12]", std::vector<std::string>(13, "v"), "v"},
      {"[99999999999999999999]", {"v"}, "[99999999999999999999]"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillPlaceholders(c.text, c.values), c.expected) << c.text;
}

}  // namespace
