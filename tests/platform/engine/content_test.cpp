// Reading content JSON: what is refused before parsing, and how values show in errors.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/content.h"
#include "support/temp_dir.h"

namespace {
using nlohmann::json;
using platform::Content::kMaxJsonDepth;
using platform::Content::ParseJson;
using platform::Content::Summary;

// Nested(3) is "[[[]]]": the innermost list is empty, so the text nests exactly as deep as asked.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ContentJson, ParsingRefusesWhatWouldOverflowOrNestTooDeep) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // "" when it parses
  };
  const Case cases[] = {
      {"a plain document", R"({"a": [1, 2.5, "x"]})", ""},
      {"a number beyond a double", R"({"a": 1e400})", "number overflow parsing '1e400'"},
      {"a negative one too", R"([-1e400])", "number overflow parsing '-1e400'"},
      {"broken text", R"({"a": )", "not valid JSON"},
      {"nesting at the limit", Nested(kMaxJsonDepth), ""},
      {"nesting one past the limit", Nested(kMaxJsonDepth + 1),
       "lists and objects nest deeper than 256 levels (at line 1)"},
      {"nesting far past the limit, on a later line", "\n\n" + Nested(100000),
       "nest deeper than 256 levels (at line 3)"},
      {"brackets inside strings do not count",
       "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", ""},
      {"an escaped backslash ends its string: the brackets after it count",
       "[\"a\\\\\",\n" + Nested(kMaxJsonDepth) + "]", "nest deeper than 256 levels (at line 2)"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto doc = ParseJson(c.text, error);
    if (*c.error == '\0') {
      EXPECT_TRUE(doc) << c.what << ": " << error;
    } else {
      EXPECT_FALSE(doc) << c.what;
      // The expected error is looked for as a part of the message, so a case may give just the
      // words that matter to it.
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
  }
}

TEST(ContentJson, SummariesAreShortAndNeverWalkTheWholeValue) {
  // Built by moving each level into the next: no copy walks it either.
  json deep = json::array();
  // Each pass wraps the value in one more list, which gives 100001 levels in the end.
  for (int i = 0; i < 100000; ++i) {
    json outer = json::array();
    outer.push_back(std::move(deep));
    deep = std::move(outer);
  }
  json wide = json::array();
  for (int i = 0; i < 100000; ++i) wide.push_back(i);
  struct Case {
    const char* what;
    json value;
    std::string shown;
  };
  // The two cut texts come to exactly 60 characters. The string is a quote, 56 letters and three
  // dots; the list is a bracket, 20 characters for 0 to 9 with their commas, 36 for 10 to 21 with
  // theirs, and three dots.
  const Case cases[] = {
      {"a number as written", 5, "5"},
      {"a short string with its quotes", "managers/ScreenManager", "\"managers/ScreenManager\""},
      {"a short list", json::array({1, 2, 3}), "[1,2,3]"},
      {"a short object", json{{"a", 1}}, "{\"a\":1}"},
      {"a long string cut", std::string(100000, 'x'), "\"" + std::string(56, 'x') + "..."},
      {"deep nesting shown to three levels", std::move(deep), "[[[[...]]]]"},
      {"a long list by its first members", std::move(wide),
       "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,..."},
  };
  for (const Case& c : cases) {
    const std::string shown = Summary(c.value);
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_LE(shown.size(), 60u) << c.what;
  }
}

TEST(ContentJson, ADocumentIsKeptUntilItsFileChangesAndABadOneIsNeverKept) {
  testsupport::TempDir folder;
  const std::filesystem::path file = folder / "doc.json";
  std::string error;
  folder.Write("doc.json", R"({"n": 1})");
  const auto first = platform::Content::LoadJson(file, error);
  ASSERT_NE(first, nullptr) << error;
  // The returned pointers are compared, not the values, so a second reading with equal content
  // would fail here.
  EXPECT_EQ(platform::Content::LoadJson(file, error), first) << "unchanged: not read again";

  // Same length, told apart by the write time alone.
  const auto written = std::filesystem::last_write_time(file);
  folder.Write("doc.json", R"({"n": 2})");
  // The time is set by hand because two quick writes can get the same stamp where the file system
  // keeps coarse times.
  std::filesystem::last_write_time(file, written + std::chrono::seconds(2));
  const auto edited = platform::Content::LoadJson(file, error);
  ASSERT_NE(edited, nullptr) << error;
  EXPECT_EQ(edited->at("n"), 2);

  // A file that does not parse fails each time it is asked for, until it is mended.
  folder.Write("doc.json", R"({"n": )");
  for (int i = 0; i < 2; ++i) {
    // Clearing the text makes each round prove that its own call wrote the message, not the one
    // before.
    error.clear();
    EXPECT_EQ(platform::Content::LoadJson(file, error), nullptr);
    EXPECT_NE(error.find("doc.json: not valid JSON"), std::string::npos) << error;
  }
  folder.Write("doc.json", R"({"n": 3})");
  const auto mended = platform::Content::LoadJson(file, error);
  ASSERT_NE(mended, nullptr) << error;
  // The value 3 tells this document from the earlier ones, which held 1 and 2.
  EXPECT_EQ(mended->at("n"), 3);
  std::filesystem::remove(file);
  EXPECT_EQ(platform::Content::LoadJson(file, error), nullptr)
      << "a file gone is not served from memory";
}

}  // namespace
