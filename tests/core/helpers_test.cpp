/*
 * Exercises the list, shuffle, copy and time formatting helpers, mostly through tables of inputs
 * with exact results. The shuffle tests seed the engine's global random generator before each
 * shuffle, so a failing seed can be repeated, and the fixture reseeds it afterwards. They check
 * properties over many seeds instead of one fixed order, and so also pin the limits of the
 * algorithm, such as the first item never staying where it was.
 */
#include "core/helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/random.h"

namespace {

using core::Helpers;
using namespace std::chrono_literals;

TEST(Helpers, AddUniqueValue) {
  std::vector<std::string> list{"a"};
  Helpers::AddUniqueValue(list, std::string("b"));
  // Repeats are dropped whether the item was there from the start, like "a", or was added a moment
  // ago, like "b".
  Helpers::AddUniqueValue(list, std::string("a"));
  Helpers::AddUniqueValue(list, std::string("b"));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST(Helpers, ArrayContainsAndItsIndex) {
  const std::vector<int> list{4, 7, 7, 9};
  const int array[] = {3, 5};
  // Starts at a value that neither outcome gives, so the search must write the index itself.
  int index = 99;
  EXPECT_TRUE(Helpers::ArrayContains(list, 7, index));
  // The 7 stands at 1 and 2, and the first match is reported.
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(Helpers::ArrayContains(list, 8, index));
  // A miss overwrites the earlier index with -1 and does not leave the old 1 behind.
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(Helpers::ArrayContains(array, 5));
  EXPECT_FALSE(Helpers::ArrayContains(std::vector<int>{}, 0));
}

TEST(Helpers, Resize) {
  struct Case {
    int newCount;
    std::vector<int> expected;
  };
  // A negative count acts like 0, shrinking keeps the front items, and growing fills the new
  // places with zeros.
  const Case cases[] = {
      {-1, {}}, {0, {}}, {2, {1, 2}}, {3, {1, 2, 3}}, {5, {1, 2, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int> list{1, 2, 3};
    Helpers::Resize(list, c.newCount);
    EXPECT_EQ(list, c.expected) << c.newCount;
  }
}

class ShuffleTest : public ::testing::Test {
 protected:
  // The generator is global, so a seed left behind would carry over into whichever test runs next.
  void TearDown() override { platform::Random::InitState(0); }

  // Each value equals its starting position, so a shuffled list shows directly where every item
  // came from.
  static std::vector<int> Iota(int n) {
    std::vector<int> list(static_cast<size_t>(n));
    std::iota(list.begin(), list.end(), 0);
    return list;
  }
};

TEST_F(ShuffleTest, FewerThanThreeItems) {
  for (uint32_t seed = 0; seed < 50; ++seed) {
    platform::Random::InitState(seed);
    std::vector<int> none;
    std::vector<int> one{5};
    std::vector<int> two{1, 2};
    Helpers::Shuffle(none);
    Helpers::Shuffle(one);
    Helpers::Shuffle(two);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{5});
    // Two items are swapped for every seed, never left in place, which follows from the rule that
    // the first item always moves.
    EXPECT_EQ(two, (std::vector<int>{2, 1}));
  }
}

TEST_F(ShuffleTest, PermutesAndAlwaysMovesTheFirstItem) {
  for (int n = 3; n <= 8; ++n) {
    std::set<int> firstItemLandings;
    std::set<std::vector<int>> orders;
    for (uint32_t seed = 0; seed < 300; ++seed) {
      platform::Random::InitState(seed);
      std::vector<int> list = Iota(n);
      Helpers::Shuffle(list);

      // Sorting a copy must give back the starting list, which proves that no item was lost or
      // doubled.
      std::vector<int> sorted = list;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(sorted, Iota(n)) << "n=" << n << " seed=" << seed;
      EXPECT_NE(list[0], 0) << "n=" << n << " seed=" << seed;
      // Item 0 lands among 1..n-2, and the last slot is refilled from 1..n-2.
      const int landing = static_cast<int>(std::find(list.begin(), list.end(), 0) - list.begin());
      EXPECT_LE(landing, n - 2);
      EXPECT_GE(list[n - 1], 1);
      EXPECT_LE(list[n - 1], n - 2);
      // For n = 5 item 0 may land in slots 1, 2 or 3, so over all seeds this set must grow to
      // three entries.
      firstItemLandings.insert(landing);
      orders.insert(list);
    }
    // Every slot the algorithm allows is reached, and for larger lists the order varies.
    EXPECT_EQ(static_cast<int>(firstItemLandings.size()), n - 2) << "n=" << n;
    // The limits checked above leave a single order for n = 3, namely 2, 0, 1, and at most eight
    // for n = 4, so more than ten orders can be expected only from n = 5.
    if (n >= 5) {
      EXPECT_GT(orders.size(), 10u) << "n=" << n;
    }
  }
}

TEST(Helpers, CloneDataCopiesShallowly) {
  struct Data {
    int count = 0;
    std::string name;
    std::shared_ptr<std::vector<int>> shared;
  };
  Data source{3, "goal", std::make_shared<std::vector<int>>(std::vector<int>{1})};

  std::unique_ptr<Data> clone = Helpers::CloneData(source);
  clone->count = 4;
  // The clone holds the same vector through its shared pointer, so this push is also seen by the
  // source, whereas its count of 3 stays untouched.
  clone->shared->push_back(2);

  EXPECT_EQ(source.count, 3);
  EXPECT_EQ(clone->name, "goal");
  EXPECT_EQ(clone->shared, source.shared);
  EXPECT_EQ(source.shared->size(), 2u);
}

TEST(Helpers, TimeToDynamicString) {
  struct Case {
    std::chrono::seconds time;
    const char* expected;
  };
  // The two largest fitting units are shown and the rest is cut off, not rounded: 5h 7min 30s
  // gives "05h 07m". Below a day numbers are padded with zeros, from 24 hours on with spaces.
  const Case cases[] = {
      {0s, "00s"},
      {9s, "09s"},
      {59s, "59s"},
      {60s, "01m 00s"},
      {7min + 9s, "07m 09s"},
      {59min + 59s, "59m 59s"},
      {1h + 2min, "01h 02m"},
      {5h + 7min + 30s, "05h 07m"},
      {23h + 59min + 59s, "23h 59m"},
      {24h, " 1D  0H"},
      {48h + 5h + 59min, " 2D  5H"},
      {12 * 24h + 3h, "12D  3H"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Helpers::TimeToDynamicString(c.time), c.expected) << c.time.count();
  // Finer durations count whole seconds.
  EXPECT_EQ(Helpers::TimeToDynamicString(59999ms), "59s");
}

TEST(Helpers, TimeToDisplayString) {
  struct Case {
    std::chrono::seconds time;
    const char* expected;
  };
  // Below a day this form shows hours and minutes, padded with spaces. From a day on it shows days
  // and hours, and the day number may outgrow its two places, as 100 does.
  const Case cases[] = {
      {0s, " 0: 0H"},        {5h + 7min + 9s, " 5: 7H"}, {12h + 34min, "12:34H"},
      {48h + 5h, " 2D  5H"}, {100 * 24h, "100D  0H"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Helpers::TimeToDisplayString(c.time), c.expected) << c.time.count();
}

}  // namespace
