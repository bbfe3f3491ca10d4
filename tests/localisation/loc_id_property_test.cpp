// LocIDProperty in content: a LocIDs name, a line number or {"csvLineNo": n}; anything
// else, or a line outside the table, is an error naming the field and keeps the default.
#include "localisation/loc_id_property.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "localisation/loc_test_support.h"

namespace {
using localisation::LocIDProperty;
using localisation::LocIDs;

TEST(LocIDPropertyField, ReadsNamesAndNumbersWithinTheTable) {
  struct Case {
    const char* json;
    // The -1 is a marker and never a line that was read. The JSON value -1 is itself one of the
    // refused rows, so the two cannot be confused.
    int expected;  // the line read, or -1 when the value is refused
    const char* errorFragment;
  };
  // Lines run from 0 to 198, so 198 and 0 are the last values accepted and 199 and -1 the first
  // refused. A name works both alone and inside the csvLineNo object.
  const Case cases[] = {
      {R"("Play")", 7, ""},
      {"198", 198, ""},
      {"0", 0, ""},
      {R"({"csvLineNo": 12})", 12, ""},
      {R"({"csvLineNo": "Loading"})", 19, ""},
      {R"("Pley")", -1, "\"Pley\" is not a LocIDs name"},
      {"199", -1, "line 199 is outside the string table (0 .. 198)"},
      {"-1", -1, "line -1 is outside the string table"},
      {"7.5", -1, "a LocIDs name or a line number 0 .. 198"},
      {R"({"line": 3})", -1, "{\"csvLineNo\": line}"},
  };
  for (const auto& c : cases) {
    // A new list for each row, because the context only points at it and the count below must
    // cover this row alone.
    std::vector<std::string> errors;
    platform::ReadContext ctx;
    ctx.file = "content/templates/screens/Test.json";
    ctx.errors = &errors;
    LocIDProperty value(LocIDs::Confirm_Yes);
    platform::FieldCodec<LocIDProperty>::Read(nlohmann::json::parse(c.json), value, ctx);
    if (c.expected >= 0) {
      EXPECT_TRUE(errors.empty()) << c.json << ": " << (errors.empty() ? "" : errors[0]);
      EXPECT_EQ(value.csvLineNo, c.expected) << c.json;
    } else {
      // Exactly one error, so a bad value is not reported a second time by a later check.
      ASSERT_EQ(errors.size(), 1u) << c.json;
      EXPECT_NE(errors[0].find(c.errorFragment), std::string::npos) << errors[0];
      // The file name comes from the context, which lets whoever edits the content find the bad
      // value.
      EXPECT_NE(errors[0].find("content/templates/screens/Test.json"), std::string::npos);
      EXPECT_EQ(value.LocID(), LocIDs::Confirm_Yes) << "a refused value keeps the default";
    }
  }
}

class LocIDPropertyText : public loctest::LocManagerTest {};

TEST_F(LocIDPropertyText, EnglishOutputIsTheLinesEnglishText) {
  WriteTable(
      loctest::Join({loctest::Header(), loctest::LineOf("Game_Title", {"Skedaddle", "Fr"})}));
  StartManager();
  // French is chosen, and the line has its own French text, so getting Skedaddle shows that the
  // current language is ignored.
  localisation::LocManager::SetLanguage(localisation::LocLanguages::French);
  LocIDProperty title(LocIDs::Game_Title);
  EXPECT_EQ(title.EnglishOutput(), "Skedaddle");
  EXPECT_EQ(static_cast<int>(title), 2);
  EXPECT_EQ(static_cast<LocIDs>(title), LocIDs::Game_Title);
  EXPECT_EQ(LocIDProperty(LocIDs::Play).EnglishOutput(), "") << "a line the table lacks";
}

}  // namespace
