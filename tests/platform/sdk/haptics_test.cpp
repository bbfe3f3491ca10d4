// The haptics library stand-in: what it records, the capability switch, the record ring.
#include "platform/sdk/haptics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using platform::Haptics;
using Kind = Haptics::Record::Kind;
using Pattern = Haptics::Pattern;

// The library's state is static, so it is reset on both sides of each test. This also undoes
// SetSupported(false), which would otherwise silence the tests that follow.
class HapticsLibraryTest : public ::testing::Test {
 protected:
  HapticsLibraryTest() { Haptics::Reset(); }
  ~HapticsLibraryTest() override { Haptics::Reset(); }
};

TEST_F(HapticsLibraryTest, RecordsPatternsCancelsAndVibrationsInOrder) {
  Haptics::PlayPattern(Pattern::LightImpact);
  EXPECT_EQ(Haptics::CurrentPattern(), Pattern::LightImpact);
  Haptics::Cancel();
  EXPECT_FALSE(Haptics::CurrentPattern().has_value()) << "a cancel stops the running pattern";
  Haptics::PlayPattern(Pattern::Failure);
  Haptics::Vibrate();
  // Cancel and Vibrate entries name no pattern and compare equal only if the recorded ones hold
  // the default there too.
  const std::vector<Haptics::Record> expected = {{Kind::Pattern, Pattern::LightImpact},
                                                 {Kind::Cancel},
                                                 {Kind::Pattern, Pattern::Failure},
                                                 {Kind::Vibrate}};
  EXPECT_EQ(Haptics::Recorded(), expected);
  EXPECT_EQ(Haptics::TotalRecorded(), 4);
}

TEST_F(HapticsLibraryTest, ADeviceWithoutHapticsDoesNothing) {
  // With support off, calls are not even recorded, so an empty record list is the expected result
  // and not a list of ignored attempts.
  Haptics::SetSupported(false);
  Haptics::PlayPattern(Pattern::HeavyImpact);
  Haptics::Cancel();
  Haptics::Vibrate();
  EXPECT_TRUE(Haptics::Recorded().empty());
  EXPECT_FALSE(Haptics::CurrentPattern().has_value());
  Haptics::Reset();
  EXPECT_TRUE(Haptics::IsSupported()) << "the stand-in device supports haptics by default";
  EXPECT_NE(Haptics::OperatingSystemDescription().find("API-"), std::string::npos);
}

TEST_F(HapticsLibraryTest, KeepsTheLatestRecordsAndCountsAll) {
  // Five plays more than the ring holds, so plays 0 to 4 are overwritten. Alternating the patterns
  // by parity lets the ends of the kept range be told from their neighbours.
  const int plays = Haptics::kRecordCapacity + 5;
  for (int i = 0; i < plays; ++i) Haptics::PlayPattern(i % 2 ? Pattern::Success : Pattern::Warning);
  const auto kept = Haptics::Recorded();
  ASSERT_EQ(kept.size(), static_cast<size_t>(Haptics::kRecordCapacity));
  // The total goes on counting past the capacity, unlike the size of the kept list.
  EXPECT_EQ(Haptics::TotalRecorded(), plays);
  // The oldest kept is play number 5 (Success, odd), the newest the last play.
  EXPECT_EQ(kept.front().pattern, Pattern::Success);
  // The last play has index plays - 1, whose parity depends on the capacity, so the expected
  // pattern is computed instead of written out.
  EXPECT_EQ(kept.back().pattern, (plays - 1) % 2 ? Pattern::Success : Pattern::Warning);
  Haptics::ClearRecords();
  EXPECT_TRUE(Haptics::Recorded().empty());
}

}  // namespace
