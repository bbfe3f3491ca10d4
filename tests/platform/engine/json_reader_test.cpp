// The quick reader of plain JSON gives exactly what the library's parser gives, or declines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/json_reader.h"

namespace {
using nlohmann::json;
using platform::Content::ReadPlainJson;

// Equal in kind as well as value: 1 and 1.0 differ, as do an unsigned and a signed number.
::testing::AssertionResult Same(const json& a, const json& b, const std::string& at = "") {
  // The library's own == converts between kinds of number and would call 1 and 1.0 equal, so the
  // types are compared first. From here on, a check of a's kind holds for b as well.
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << at << ": " << a.type_name() << " vs " << b.type_name();
  if (a.is_object()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
    // The library's objects iterate in key order, so walking both in step pairs equal keys
    // whatever order they were written in. Only ia is tested against its end; the size check above
    // keeps ib in range.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key()) return ::testing::AssertionFailure() << at << ": keys differ";
      // The first difference is passed up unchanged with the path to it, such as ".a.x" or
      // ".l[0]".
      if (auto same = Same(*ia, *ib, at + "." + ia.key()); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
    for (size_t i = 0; i < a.size(); ++i)
      if (auto same = Same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !same) return same;
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    // Bytes are compared because == takes 0.0 and -0.0 for the same number, and the reader has to
    // keep the sign.
    if (std::memcmp(&x, &y, sizeof x) != 0)
      return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
  }
  // Strings, booleans, null and whole numbers of one kind are left, and for these the library's ==
  // is exact.
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

TEST(PlainJson, ReadsWhatTheLibraryReadsAndDeclinesTheRest) {
  struct Case {
    const char* what;
    std::string text;
    bool plain;  // the quick reader takes it
  };
  // A false here does not mean bad JSON: the unicode escape, the UTF-8 text and the 19-digit
  // number are valid, and the reader leaves them to the library. Whole numbers of 18 digits are
  // still taken. 1e-400 is taken because it only underflows to zero, while 1e400 has no finite
  // double.
  const Case cases[] = {
      {"an object of every kind of value",
       R"({"b": [true, false, null], "a": {"x": 1, "y": -2, "z": 0.5}, "s": "text", "e": {}, "l": []})",
       true},
      {"keys come out sorted, a repeated key keeps its last value", R"({"z": 1, "a": 2, "z": 3})",
       true},
      {"whole numbers: unsigned unless negative, minus zero a signed zero",
       "[0, 7, -7, -0, 123456789012345678, -123456789012345678]", true},
      {"decimals and exponents", "[0.1, -0.0, 1e5, 1E-5, 2.5e+3, 1e-400, 3.4028234663852886e38]",
       true},
      {"the short escapes", R"(["a\"b\\c\/d\be\ff\ng\rh\ti"])", true},
      {"spaces of every kind around everything", " \t\r\n{ \"a\" : [ 1 , 2 ] }\n ", true},
      {"a bare value", "42", true},
      {"a unicode escape", R"(["caf\u00e9"])", false},
      {"text beyond ASCII", "[\"caf\xc3\xa9\"]", false},
      {"a whole number of 19 digits", "[1234567890123456789]", false},
      {"a whole number too large for 64 bits", "[123456789012345678901234567890]", false},
      {"a number beyond a double", "[1e400]", false},
      {"a leading zero", "[01]", false},
      {"a point without digits", "[1.]", false},
      {"a control character in a string", "[\"a\tb\"]", false},
      {"text after the value", "[1] x", false},
      {"a missing comma", "[1 2]", false},
      {"a trailing comma", "[1, 2,]", false},
      {"an unterminated object", R"({"a": 1)", false},
      {"a misspelt word", "[nul]", false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json plain;
    const bool read = ReadPlainJson(c.text, plain);
    EXPECT_EQ(read, c.plain);
    // A declined text is not parsed for comparison: json::parse throws on the malformed ones, and
    // what the reader left in plain does not matter then.
    if (read) {
      EXPECT_TRUE(Same(plain, json::parse(c.text)));
    }
  }
}

TEST(PlainJson, EveryShippedFileReadsAsTheLibraryReadsIt) {
  int files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(SKEDADDLE_TEST_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    // Binary mode hands both parsers the file's bytes as they are, without line ends being
    // translated on some platforms.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json plain;
    // Shipped content is written in the plain form: every file takes the quick way.
    ASSERT_TRUE(ReadPlainJson(text.str(), plain));
    EXPECT_TRUE(Same(plain, json::parse(text.str())));
    ++files;
  }
  // With no files the loop would check nothing and the test would pass, so at least one must have
  // been compared.
  EXPECT_GT(files, 0) << "no content found in " << SKEDADDLE_TEST_CONTENT_DIR;
}

}  // namespace
