/*
 * Checks how super power counts, tutorial flags, side goals and settings map to stored preference
 * keys, and how race numbers become scene names. The preference tests put raw values into the
 * fixture's in-memory store, act through Prefs, and read back either through Prefs or, after
 * SaveAllDirtyPrefs, from the store itself. Order matters because a value is cached when first
 * read: store writes have to come before the first Prefs call on their key, and the loops over
 * cases reset the handlers before each case.
 */
#include "core/game_consts.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/engine/log.h"

#include "prefs_test_fixture.h"

namespace {

// The enumerator names matter more than the numbers here, because they become key prefixes: Hover
// leads to "Hover_OwnedSuperPower".
enum class TestPower { Teleport = 0, Hover = 1, NONE = -1 };

}  // namespace

SK_ENUM_NAMES(TestPower, SK_ENUM_VALUE(TestPower, Teleport), SK_ENUM_VALUE(TestPower, Hover),
              SK_ENUM_VALUE(TestPower, NONE));

namespace {

using core::GameConsts;
using core::PrefsValueHandler;
using Prefs = GameConsts::Prefs;

TEST(GameConstsScenes, RaceSceneNames) {
  struct Case {
    int raceId;
    const char* expected;
  };
  // The race number is padded to two digits but never cut: 7 becomes 1.07, 10 fills both places
  // and 123 keeps all three digits.
  const Case cases[] = {{0, "Race 1.00"},  {7, "Race 1.07"},  {9, "Race 1.09"},
                        {10, "Race 1.10"}, {12, "Race 1.12"}, {123, "Race 1.123"}};
  for (const Case& c : cases)
    EXPECT_EQ(GameConsts::Scenes::GetRaceScene(c.raceId), c.expected) << c.raceId;
}

class GameConstsPrefsTest : public core_test::PrefsTest {};

TEST_F(GameConstsPrefsTest, SuperPowerCountsUseTheValueNameAsPrefix) {
  store.SetInt("Hover_OwnedSuperPower", 2);
  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(TestPower::Hover), 2);

  // Three added and one removed leaves 2, seen first in the cache and then, after the save point,
  // under the Teleport key in the store.
  Prefs::AddSuperPower(TestPower::Teleport, 3);
  Prefs::RemoveSuperPower(TestPower::Teleport);
  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(TestPower::Teleport), 2);

  PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("Teleport_OwnedSuperPower"), 2);
}

TEST_F(GameConstsPrefsTest, RemoveSuperPowerNeverGoesBelowZero) {
  Prefs::RemoveSuperPower(TestPower::Hover);
  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(TestPower::Hover), 0);
  // Removing from a count of zero is not a change at all, so no write of 0 is queued.
  EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());
}

TEST_F(GameConstsPrefsTest, UsedAndUnusedFlags) {
  Prefs::AddSuperPower(TestPower::Hover, 1);
  Prefs::FlagSuperPowerUnused(TestPower::Hover);
  Prefs::FlagSuperPowerUnused(TestPower::Hover);
  EXPECT_EQ(Prefs::GetRacesSinceUsedSuperPower(TestPower::Hover), 2);
  EXPECT_FALSE(Prefs::HasSuperPowerBeenUsedBefore(TestPower::Hover));

  // One call changes three values: the owned count drops from 1 to 0, the races counter goes from
  // 2 back to 0, and the used flag is set.
  Prefs::FlagSuperPowerUsed(TestPower::Hover);

  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(TestPower::Hover), 0);
  EXPECT_EQ(Prefs::GetRacesSinceUsedSuperPower(TestPower::Hover), 0);
  EXPECT_TRUE(Prefs::HasSuperPowerBeenUsedBefore(TestPower::Hover));
  PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("Hover_HasBeenUsed"), 1);
  // The default of -1 tells a written 0 apart from a key that was never saved.
  EXPECT_EQ(store.GetInt("Hover_TimeSinceUsedSuperPower", -1), 0);
}

TEST_F(GameConstsPrefsTest, FTUEIsActiveUntilBothTutorialsReadOne) {
  struct Case {
    int superPower;
    int bean;
    bool active;
  };
  // A tutorial counts as done only when its value is exactly 1, so the pair 2 and 1 still leaves
  // the FTUE active.
  const Case cases[] = {{0, 0, true}, {1, 0, true}, {0, 1, true}, {2, 1, true}, {1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.superPower << "," << c.bean);
    // Without this reset the values cached in the previous case would hide the ones put into the
    // store next.
    PrefsValueHandler::ResetForTests();
    store.SetInt("HasCompletedSuperPowerFTUE", c.superPower);
    store.SetInt("HasCompletedBeanFTUE", c.bean);
    EXPECT_EQ(Prefs::IsFTUEActive(), c.active);
  }
}

TEST_F(GameConstsPrefsTest, CompleteSideGoalCounts) {
  store.SetInt("CompletedSideGoals", 4);
  Prefs::CompleteSideGoal();
  PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("CompletedSideGoals"), 5);
}

// A damaged count must neither be believed nor overflow when one more is added.
TEST_F(GameConstsPrefsTest, DamagedCountsReadAsZeroAndSumsStayInRange) {
  constexpr int kIntMax = std::numeric_limits<int>::max();
  store.SetInt("Hover_OwnedSuperPower", kIntMax);
  store.SetInt("Hover_TimeSinceUsedSuperPower", -3);
  store.SetInt("CompletedSideGoals", kIntMax);
  // The top of CountRange is still a valid count, so this key is read as it stands, unlike the
  // three above it.
  store.SetInt("Teleport_OwnedSuperPower", PrefsValueHandler::CountRange.max);
  platform::LogCapture capture;

  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(TestPower::Hover), 0);
  EXPECT_EQ(Prefs::GetRacesSinceUsedSuperPower(TestPower::Hover), 0);
  Prefs::FlagSuperPowerUnused(TestPower::Hover);
  EXPECT_EQ(Prefs::GetRacesSinceUsedSuperPower(TestPower::Hover), 1);
  Prefs::CompleteSideGoal();
  EXPECT_EQ(PrefsValueHandler::GetInt("CompletedSideGoals", 0), 1);
  // The three keys are the Hover count, the Hover races counter and the side goals. Reading a key
  // again after its error adds no further one.
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 3) << "one per damaged key";

  // Adding past either end keeps the count at that end.
  Prefs::AddSuperPower(TestPower::Teleport, kIntMax);
  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(TestPower::Teleport), PrefsValueHandler::CountRange.max);
  // The most negative int takes the sum far below zero, so the count stops at 0. Each of the two
  // limited additions logs an error, which takes the total from 3 to 5.
  Prefs::AddSuperPower(TestPower::Teleport, std::numeric_limits<int>::min());
  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(TestPower::Teleport), 0);
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 5);
}

TEST_F(GameConstsPrefsTest, SettingsAreOnExactlyWhenOne) {
  struct Case {
    const char* key;
    bool (*isOn)();
    void (*setOn)(bool);
    // The number written for "off" differs by setting: music and sound write -1, haptics writes 0.
    // Both read as off, since only 1 means on.
    int storedOff;
  };
  const Case cases[] = {
      {"MusicOn", &Prefs::IsMusicOn, &Prefs::SetMusicOn, -1},
      {"SoundOn", &Prefs::IsSoundOn, &Prefs::SetSoundOn, -1},
      {"HapticsOn", &Prefs::IsHapticsOn, &Prefs::SetHapticsOn, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PrefsValueHandler::ResetForTests();
    // Absent: on. Turning it off before ever reading it must still be written.
    c.setOn(false);
    PrefsValueHandler::SaveAllDirtyPrefs();
    // The fallback of 99 would show up if switching off had written nothing.
    EXPECT_EQ(store.GetInt(c.key, 99), c.storedOff);
    EXPECT_FALSE(c.isOn());

    for (int stored : {2, 0, -1}) {
      PrefsValueHandler::ResetForTests();
      store.SetInt(c.key, stored);
      EXPECT_FALSE(c.isOn()) << stored;
    }
    PrefsValueHandler::ResetForTests();
    store.DeleteKey(c.key);
    EXPECT_TRUE(c.isOn());
    // The absent key already reads as on, so switching on changes nothing and leaves no dirty
    // entry.
    c.setOn(true);
    EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());
  }
}

}  // namespace
