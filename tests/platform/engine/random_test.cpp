/*
 * Checks a seeded random number generator for repeatable sequences, exact bounds and even spread.
 * Each test seeds its generators with fixed numbers, so a statistical check gives the same result
 * on each run. Tests of repeatability run two generators side by side, and both must receive the
 * same calls in the same order, because each draw moves the state on. The last test does the same
 * with the static functions, whose one generator is shared by the whole process and so must be
 * seeded first.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <vector>

namespace platform {
namespace {

// Takes the generator by reference, so the caller's generator ends up count draws further on.
std::vector<uint32_t> Draw(RandomGenerator& g, int count) {
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(g.NextUInt());
  return out;
}

TEST(RandomGenerator, SameSeedSameSequenceAndInitStateRestartsIt) {
  for (uint32_t seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    RandomGenerator a(seed), b(seed);
    EXPECT_EQ(Draw(a, 1000), Draw(b, 1000));

    // A generator that has been used and is then reseeded agrees with a fresh one.
    RandomGenerator used(seed + 7);
    // Mixes raw, int and float draws so that reseeding has to clear whatever state any of them
    // leaves behind.
    Draw(used, 123);
    used.Range(0, 10);
    used.Range(0.0f, 1.0f);
    used.InitState(seed);
    RandomGenerator fresh(seed);
    EXPECT_EQ(Draw(used, 100), Draw(fresh, 100));
    EXPECT_EQ(used.Range(-5, 5), fresh.Range(-5, 5));
    EXPECT_EQ(used.Range(-2.0f, 3.0f), fresh.Range(-2.0f, 3.0f));
    EXPECT_EQ(used.Value(), fresh.Value());
  }
}

TEST(RandomGenerator, DifferentSeedsGiveDifferentSequences) {
  // Neighbouring seeds included: each seed's first values must differ from every other's.
  std::set<std::vector<uint32_t>> starts;
  for (uint32_t seed = 0; seed < 256; ++seed) {
    RandomGenerator g(seed);
    // Four values per seed make one set entry; two seeds with the same start would collapse into
    // one and leave fewer than 256.
    starts.insert(Draw(g, 4));
  }
  EXPECT_EQ(starts.size(), 256u);

  RandomGenerator a(1), b(2);
  int equal = 0;
  for (int i = 0; i < 1000; ++i) equal += a.NextUInt() == b.NextUInt();
  // Two unrelated 32-bit values agree about once in four billion pairs, so one chance match in
  // 1000 is more than enough allowance.
  EXPECT_LE(equal, 1);
}

TEST(RandomGenerator, IntRangeStaysInMinToMaxExclusive) {
  struct Case {
    int min, max;
  };
  // {3, 4} can give only 3. INT_MIN to INT_MAX has a width of 2^32 - 1, which does not fit in an
  // int.
  const Case cases[] = {{0, 10},
                        {-5, 5},
                        {-10, -7},
                        {3, 4},
                        {0, 2},
                        {INT_MIN, INT_MAX},
                        {INT_MAX - 3, INT_MAX},
                        {INT_MIN, INT_MIN + 3}};
  RandomGenerator g(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
      int v = g.Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // Narrow ranges are covered completely, so both ends are reachable.
    if (static_cast<long long>(c.max) - c.min <= 10) {
      // The int subtraction cannot overflow here, because the check above, done in long long, lets
      // through widths of at most 10.
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min));
    }
  }
}

TEST(RandomGenerator, IntRangeWithMaxNotAboveMinGivesMin) {
  RandomGenerator g(3);
  // In the last two pairs min minus max would overflow an int, so the order has to be found by
  // comparing.
  const std::array<std::array<int, 2>, 4> cases = {{{5, 5}, {5, 4}, {0, INT_MIN}, {INT_MAX, -1}}};
  for (const auto& [min, max] : cases) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g.Range(min, max), min);
  }
}

TEST(RandomGenerator, FloatRangeStaysWithinInclusiveBounds) {
  struct Case {
    float min, max;
  };
  // {360, 0} is reversed and still valid. The width of the 3.4e38 case, 6.8e38, is beyond a float,
  // and the last pair are neighbouring floats with nothing between them.
  const Case cases[] = {{0.0f, 1.0f},   {-2.5f, 7.25f},      {0.1f, 0.3f},
                        {360.0f, 0.0f}, {-3.4e38f, 3.4e38f}, {1.0f, 1.0000001f}};
  RandomGenerator g(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
      float v = g.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      sum += v;
    }
    // Spread over the whole range, not stuck at one end.
    const double mean = sum / 20000, mid = (static_cast<double>(lo) + hi) / 2;
    // The allowance is 5% of the width: for 0 to 1 the mean must lie from 0.45 to 0.55. The width
    // is taken in double because it can exceed the range of a float.
    EXPECT_NEAR(mean, mid, (static_cast<double>(hi) - lo) * 0.05);
  }
  EXPECT_EQ(g.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomGenerator, ValueCoversZeroToOne) {
  RandomGenerator g(5);
  float lowest = 1.0f, highest = 0.0f;
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    sum += v;
  }
  // About 100 of the 100000 draws should fall below 0.001, and as many above 0.999.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(RandomGenerator, IntRangeIsUniform) {
  RandomGenerator g(2024);
  std::array<int, 10> counts{};
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) counts[g.Range(0, 10)]++;
  for (int value = 0; value < 10; ++value) {
    EXPECT_NEAR(counts[value], draws / 10, draws / 10 * 0.05) << "value " << value;
  }

  // A range of three quarters of 2^32: a plain modulo would make its lowest third twice as
  // likely as the others.
  const int min = INT_MIN;
  // The width is 3221225472, so max is INT_MIN plus that, 1073741824, which still fits in an int.
  // With a plain modulo the thirds would get about 15000, 7500 and 7500 of the 30000 draws.
  const int64_t width = 3ll << 30;
  const int max = static_cast<int>(min + width);
  std::array<int, 3> thirds{};
  for (int i = 0; i < 30000; ++i) {
    // The distance from min can exceed INT_MAX, so it is taken in 64 bits. The largest, width - 1,
    // gives index 2.
    thirds[static_cast<size_t>((static_cast<int64_t>(g.Range(min, max)) - min) / (width / 3))]++;
  }
  for (int third = 0; third < 3; ++third)
    EXPECT_NEAR(thirds[third], 10000, 500) << "third " << third;
}

TEST(Random, StaticFunctionsUseTheGlobalGenerator) {
  Random::InitState(77);
  RandomGenerator reference(77);
  EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
  EXPECT_EQ(Random::Range(-1.0f, 1.0f), reference.Range(-1.0f, 1.0f));
  EXPECT_EQ(Random::Value(), reference.Value());
  EXPECT_EQ(Random::Global().NextUInt(), reference.NextUInt());

  Random::InitState(77);
  reference.InitState(77);
  EXPECT_EQ(Random::Global().NextUInt(), reference.NextUInt());
}

}  // namespace
}  // namespace platform
