// The browser's touch identifiers as the game's finger numbers.
#include <gtest/gtest.h>

#include "platform/backend/web/finger_ids.h"

namespace fingeridstest {
using platform::FingerIds;

TEST(FingerIds, FingersAreNumberedFromZeroInTheOrderTheyGoDown) {
  FingerIds ids;
  EXPECT_EQ(ids.Begin(1234), 0);
  EXPECT_EQ(ids.Begin(77), 1);
  EXPECT_EQ(ids.Begin(5), 2);
  EXPECT_EQ(ids.Find(77), 1);
  EXPECT_EQ(ids.Begin(77), 1) << "a touch that begins twice keeps its finger";
  EXPECT_EQ(ids.Count(), 3);
}

TEST(FingerIds, TheFirstFingerStaysZeroUntilLiftedAndAFreedNumberIsReused) {
  FingerIds ids;
  ASSERT_EQ(ids.Begin(10), 0);
  ASSERT_EQ(ids.Begin(11), 1);
  EXPECT_EQ(ids.End(11), 1);
  EXPECT_EQ(ids.Find(10), 0) << "another finger lifted leaves finger 0 where it is";
  EXPECT_EQ(ids.Begin(12), 1);
  EXPECT_EQ(ids.End(10), 0);
  EXPECT_EQ(ids.Find(12), 1) << "finger 1 is not renumbered when finger 0 lifts";
  EXPECT_EQ(ids.Begin(13), 0) << "the next touch down takes the free 0: the player's press";
  EXPECT_TRUE(ids.IsDown(0));
  EXPECT_TRUE(ids.IsDown(1));
  // Number 2 has not been handed out here. The refusal value -1 and kMaxFingers, one past the last
  // number, must answer false too.
  EXPECT_FALSE(ids.IsDown(2));
  EXPECT_FALSE(ids.IsDown(-1));
  EXPECT_FALSE(ids.IsDown(FingerIds::kMaxFingers));
}

TEST(FingerIds, UnknownTouchesAndAFullHandAreRefused) {
  FingerIds ids;
  EXPECT_EQ(ids.Find(3), -1);
  EXPECT_EQ(ids.End(3), -1);
  // Identifier 100 + i takes number i, so after the loop 0 to kMaxFingers - 1 are all in use.
  for (int i = 0; i < FingerIds::kMaxFingers; ++i) ASSERT_EQ(ids.Begin(100 + i), i);
  // One touch too many gets -1 and is not counted: the next line still finds kMaxFingers.
  EXPECT_EQ(ids.Begin(999), -1);
  EXPECT_EQ(ids.Count(), FingerIds::kMaxFingers);
  ids.Clear();
  EXPECT_EQ(ids.Count(), 0);
  // The identifier refused above now gets 0, so neither that refusal nor the cleared fingers leave
  // a mark.
  EXPECT_EQ(ids.Begin(999), 0);
}

}  // namespace fingeridstest
