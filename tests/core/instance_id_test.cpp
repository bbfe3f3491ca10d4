/*
 * Checks the text format of newly made ids and the rules for comparing ids. Generated ids are
 * tested character by character over many rounds, while the comparison test builds ids from given
 * text.
 */
#include "core/instance_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using core::InstanceId;

TEST(InstanceId, NewIdIsALowerCaseVersion4Uuid) {
  // Collects every id so that a repeat shows as a size below 200.
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const InstanceId id = InstanceId::NewId();
    const std::string& text = id;
    ASSERT_EQ(text.size(), 36u) << text;
    for (size_t c = 0; c < text.size(); ++c) {
      if (c == 8 || c == 13 || c == 18 || c == 23) {
        EXPECT_EQ(text[c], '-') << text;
      } else {
        EXPECT_TRUE((text[c] >= '0' && text[c] <= '9') || (text[c] >= 'a' && text[c] <= 'f'))
            << text;
      }
    }
    // In this UUID layout position 14 holds the version digit and position 19 the variant digit,
    // which is one of 8, 9, a or b.
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    EXPECT_TRUE(id.IsValid());
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(InstanceId, EqualityIsByIdText) {
  const std::string text = "3f2a9c1e-0000-4000-8000-000000000001";
  const InstanceId a(text);
  // Built from a separate copy of the characters, so equality cannot come from shared storage.
  const InstanceId b(std::string(text.begin(), text.end()));
  // Ids made from text need not look like a UUID to be compared.
  const InstanceId other("other");
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_TRUE(a != other);
  EXPECT_FALSE(a.Equals(other));
  EXPECT_TRUE(a == text);
  EXPECT_FALSE(InstanceId().IsValid());

  // Absent identities: equal to each other, different from any identity.
  const std::optional<InstanceId> none1, none2;
  EXPECT_TRUE(none1 == none2);
  EXPECT_FALSE(none1 == std::optional<InstanceId>(a));
}

}  // namespace
