/*
 * Checks the cache between the game and the preferences store: a handler reads its value from the
 * store once, changes it in memory, and writes it back when something saves it. The static gets
 * and sets work through the first registered handler of a key and make one when there is none, so
 * handlers constructed by an owner share the same registry. A changed handler joins the dirty
 * list; a save point writes that list to the store, flushes once, and empties it only if the flush
 * succeeds. The registry is global, so the fixture resets it around each test.
 */
#include "core/prefs_value_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/log.h"
#include "prefs_test_fixture.h"
#include "support/temp_dir.h"

namespace {

using core::PrefBoolValueHandler;
using core::PrefFloatValueHandler;
using core::PrefIntValueHandler;
using core::PrefStringValueHandler;
using core::PrefsValueHandler;
using ValueType = PrefsValueHandler::ValueType;
using SaveResult = PrefsValueHandler::SaveResult;
using BoxedValue = PrefsValueHandler::BoxedValue;

class PrefsValueHandlerTest : public core_test::PrefsTest {};

TEST_F(PrefsValueHandlerTest, FirstGetDecidesTheDefault) {
  // This get makes the handler with 5 as its default. Later gets find that handler, so their own
  // defaults count for nothing while it lives.
  EXPECT_EQ(PrefsValueHandler::GetInt("Count", 5), 5);
  EXPECT_EQ(PrefsValueHandler::GetInt("Count", 7), 5);
  EXPECT_EQ(PrefsValueHandler::GetString("Name", "first"), "first");
  EXPECT_EQ(PrefsValueHandler::GetString("Name", "second"), "first");
  // Keys compare exactly: another case is another key.
  EXPECT_EQ(PrefsValueHandler::GetInt("count", 7), 7);
}

TEST_F(PrefsValueHandlerTest, SettingTheZeroDefaultOnANewKeyStaysClean) {
  // A set on a new key first makes a handler with the type's zero default. The 0 equals it, so
  // there is no change to save and the key stays absent from the store.
  PrefsValueHandler::SetInt("Fresh", 0);

  EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());
  EXPECT_FALSE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_FALSE(PrefsValueHandler::HasKey("Fresh"));
  EXPECT_EQ(store.FlushCount(), 0);
}

TEST_F(PrefsValueHandlerTest, SetValueIsCachedAndReachesTheStoreOnlyAtASave) {
  PrefsValueHandler::SetInt("Score", 3);

  EXPECT_EQ(PrefsValueHandler::GetInt("Score", 9), 3);
  // HasKey asks the store and not the cache, so a value that is set but not yet saved does not
  // count.
  EXPECT_FALSE(PrefsValueHandler::HasKey("Score"));
  EXPECT_EQ(store.FlushCount(), 0);

  EXPECT_TRUE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_TRUE(PrefsValueHandler::HasKey("Score"));
  EXPECT_EQ(store.GetInt("Score"), 3);
  EXPECT_EQ(store.FlushCount(), 1);
  EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());

  // Nothing changed since: the next save point writes nothing.
  EXPECT_FALSE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_EQ(store.FlushCount(), 1);
}

TEST_F(PrefsValueHandlerTest, SettingBackToTheEarlierValueStillSaves) {
  store.SetInt("Lives", 4);
  EXPECT_EQ(PrefsValueHandler::GetInt("Lives", 0), 4);
  PrefsValueHandler::SetInt("Lives", 6);
  PrefsValueHandler::SetInt("Lives", 4);

  // Dirty records that a change was made; it is not a comparison with the store. Going from 4 to 6
  // and back to 4 still costs one write and one flush.
  ASSERT_EQ(PrefsValueHandler::DirtyPrefs().size(), 1u);
  EXPECT_TRUE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_EQ(store.GetInt("Lives"), 4);
  EXPECT_EQ(store.FlushCount(), 1);
}

TEST_F(PrefsValueHandlerTest, SaveAllWritesEveryTypeAndFlushesOnce) {
  PrefsValueHandler::SetInt("I", -12);
  PrefsValueHandler::SetFloat("F", 2.5f);
  PrefsValueHandler::SetBool("T", true);
  PrefsValueHandler::SetString("S", "hello");
  // False is also the default of a new bool key, so setting it there would change nothing. Storing
  // 1 first makes it a real change from true to false.
  store.SetInt("B", 1);
  PrefsValueHandler::SetBool("B", false);

  EXPECT_TRUE(PrefsValueHandler::SaveAllDirtyPrefs());

  EXPECT_EQ(store.FlushCount(), 1);
  EXPECT_EQ(store.GetInt("I"), -12);
  EXPECT_FLOAT_EQ(store.GetFloat("F"), 2.5f);
  // Bools are stored as the ints 1 and 0. The fallback of -5 would show up if the key had not been
  // written.
  EXPECT_EQ(store.GetInt("T", -5), 1);
  EXPECT_EQ(store.GetInt("B", -5), 0);
  EXPECT_EQ(store.GetString("S"), "hello");
}

TEST_F(PrefsValueHandlerTest, DirtyListKeepsFirstDirtyOrderOnce) {
  PrefsValueHandler::SetInt("A", 1);
  PrefsValueHandler::SetInt("B", 1);
  PrefsValueHandler::SetInt("A", 2);

  const auto& dirty = PrefsValueHandler::DirtyPrefs();
  ASSERT_EQ(dirty.size(), 2u);
  // The second set of A finds it already dirty, so A keeps its first place and gets no second
  // entry.
  EXPECT_EQ(dirty[0]->PrefKey(), "A");
  EXPECT_EQ(dirty[1]->PrefKey(), "B");
}

TEST_F(PrefsValueHandlerTest, EqualValueDoesNotDirty) {
  struct Case {
    const char* name;
    void (*act)();
  };
  store.SetInt("I", 7);
  store.SetFloat("F", 0.1f);
  store.SetInt("B", 3);  // any non-zero is true
  store.SetString("S", "same");
  const Case cases[] = {
      {"int", [] { PrefsValueHandler::SetInt("I", 7); }},
      {"float", [] { PrefsValueHandler::SetFloat("F", 0.1f); }},
      {"bool", [] { PrefsValueHandler::SetBool("B", true); }},
      {"string", [] { PrefsValueHandler::SetString("S", std::string("sa") + "me"); }},
  };
  // These keys have no handler yet, so each act loads the stored value before comparing. The
  // bool's 3 is read as true, so setting true is no change and the store keeps its 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());
  }
}

TEST_F(PrefsValueHandlerTest, BoolReadsAnyNonZeroAsTrue) {
  struct Case {
    const char* key;
    std::optional<int> stored;
    bool defaultValue;
    bool expected;
  };
  // With nullopt the key is left out of the store and the default comes back. The Zero row pairs a
  // stored 0 with a true default to show that the stored value wins.
  const Case cases[] = {
      {"Two", 2, false, true},
      {"MinusOne", -1, false, true},
      {"One", 1, false, true},
      {"Zero", 0, true, false},
      {"AbsentTrue", std::nullopt, true, true},
      {"AbsentFalse", std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.stored) store.SetInt(c.key, *c.stored);
    EXPECT_EQ(PrefsValueHandler::GetBool(c.key, c.defaultValue), c.expected);
  }
}

TEST_F(PrefsValueHandlerTest, StoreIsReadOncePerKey) {
  store.SetInt("I", 1);
  store.SetFloat("F", 1.0f);
  store.SetString("S", "one");
  // Built before the store holds 10, yet it reads 10 below: constructing a handler does not read
  // the store, the first use of its value does.
  PrefIntValueHandler managed("M", 0);
  store.SetInt("M", 10);

  EXPECT_EQ(PrefsValueHandler::GetInt("I", 0), 1);
  EXPECT_FLOAT_EQ(PrefsValueHandler::GetFloat("F", 0.0f), 1.0f);
  EXPECT_EQ(PrefsValueHandler::GetString("S", ""), "one");
  EXPECT_EQ(managed.Value(), 10);

  // Changed behind the handlers' backs: the cached values stand.
  store.SetInt("I", 2);
  store.SetFloat("F", 2.0f);
  store.SetString("S", "two");
  store.SetInt("M", 20);
  EXPECT_EQ(PrefsValueHandler::GetInt("I", 0), 1);
  EXPECT_FLOAT_EQ(PrefsValueHandler::GetFloat("F", 0.0f), 1.0f);
  EXPECT_EQ(PrefsValueHandler::GetString("S", ""), "one");
  EXPECT_EQ(managed.Value(), 10);
}

TEST_F(PrefsValueHandlerTest, HandlerSaveFlushesAndLeavesACleanEntryInTheDirtyList) {
  PrefIntValueHandler handler("Coins", 0);
  handler.SetValue(40);

  EXPECT_TRUE(handler.IsDirty());
  EXPECT_TRUE(handler.Save());
  EXPECT_FALSE(handler.IsDirty());
  EXPECT_EQ(store.GetInt("Coins"), 40);
  EXPECT_EQ(store.FlushCount(), 1);
  // A clean handler returns false and causes no flush, so a false result alone does not mean that
  // a save failed.
  EXPECT_FALSE(handler.Save());
  EXPECT_EQ(store.FlushCount(), 1);

  // Still listed, found clean by the next save point, which writes nothing.
  EXPECT_EQ(PrefsValueHandler::DirtyPrefs().size(), 1u);
  EXPECT_FALSE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_EQ(store.FlushCount(), 1);
  EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());
}

// A save point whose flush fails must neither report success nor forget what it carried:
// the game may quit with nothing newly changed, and that save must still write it.
TEST_F(PrefsValueHandlerTest, AFailedFlushKeepsTheValuesDirtyForTheNextSavePoint) {
  testsupport::TempDir folder;
  // A plain file sits where the folder of prefs.json would go, so the store cannot make the folder
  // and its flush fails.
  folder.Write("blocked", "a file where the folder should be");
  const std::filesystem::path file = folder / "blocked/prefs.json";
  platform::PreferencesStore onDisk(file);
  platform::SetCurrentPreferences(&onDisk);
  // Constructed first but changed last: the dirty list follows the order of the changes, so Coins
  // leads and this one comes third.
  PrefIntValueHandler managed("Managed", 0);
  PrefsValueHandler::SetInt("Coins", 40);
  PrefsValueHandler::SetString("Name", "Bean");
  managed.SetValue(3);

  {
    platform::LogCapture capture;
    EXPECT_FALSE(PrefsValueHandler::SaveAllDirtyPrefs());
    EXPECT_EQ(capture.Count(platform::LogLevel::Error), 1) << "the store reports the failure";
  }
  ASSERT_EQ(PrefsValueHandler::DirtyPrefs().size(), 3u);
  EXPECT_EQ(PrefsValueHandler::DirtyPrefs()[0]->PrefKey(), "Coins") << "kept in their order";
  for (const PrefsValueHandler* handler : PrefsValueHandler::DirtyPrefs())
    EXPECT_TRUE(handler->IsDirty()) << handler->PrefKey();
  // A handler's own save fails the same way and stays dirty.
  {
    platform::LogCapture capture;
    EXPECT_FALSE(managed.Save());
  }
  EXPECT_TRUE(managed.IsDirty());

  // Once the folder can be made, the next save point writes everything, unchanged as it is.
  std::filesystem::remove(folder / "blocked");
  EXPECT_TRUE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());
  EXPECT_FALSE(managed.IsDirty());
  // A second store opened on the same file sees what reached the disk, so these reads cannot be
  // answered from the first store's memory.
  const platform::PreferencesStore reread(file);
  EXPECT_EQ(reread.GetInt("Coins"), 40);
  EXPECT_EQ(reread.GetString("Name"), "Bean");
  EXPECT_EQ(reread.GetInt("Managed"), 3);
  // The current store is set by pointer and onDisk is about to go out of scope, so the fixture's
  // store has to be back in place before TearDown resets the handlers.
  platform::SetCurrentPreferences(&store);
}

TEST_F(PrefsValueHandlerTest, ARangedReadFallsBackToTheDefaultOutsideTheRange) {
  constexpr int kIntMax = std::numeric_limits<int>::max();
  constexpr int kIntMin = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    std::optional<int> stored;  // nullopt: the key is absent
    PrefsValueHandler::IntRange range;
    int defaultValue;
    int expected;
    bool logged;
  };
  // Both ends belong to the range: 0 and 10 pass in {0, 10}, while 11 gives the default 3 and an
  // error. An absent key gives the default without one. CountRange refuses -1 and both int
  // extremes.
  const Case cases[] = {
      {"inside", 7, {0, 10}, 3, 7, false},
      {"at the low end", 0, {0, 10}, 3, 0, false},
      {"at the high end", 10, {0, 10}, 3, 10, false},
      {"absent", std::nullopt, {0, 10}, 3, 3, false},
      {"one above", 11, {0, 10}, 3, 3, true},
      {"negative count", -1, PrefsValueHandler::CountRange, 0, 0, true},
      {"largest int", kIntMax, PrefsValueHandler::CountRange, 0, 0, true},
      {"smallest int", kIntMin, PrefsValueHandler::CountRange, 0, 0, true},
      {"a range below zero", -5, {-10, -1}, -1, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both have to go: a cached value would answer for the next row, and a key left in the store
    // would be found by the absent row.
    PrefsValueHandler::ResetForTests();
    store.DeleteAll();
    if (c.stored) store.SetInt("Ranged", *c.stored);
    platform::LogCapture capture;

    EXPECT_EQ(PrefsValueHandler::GetInt("Ranged", c.defaultValue, c.range), c.expected);
    // Later reads, ranged or not, agree; the error is logged once.
    EXPECT_EQ(PrefsValueHandler::GetInt("Ranged", c.defaultValue, c.range), c.expected);
    // The default took the place of the cached value, so an unranged read gets it too. For a
    // stored 11 the three reads all give 3, neither 11 nor 99.
    EXPECT_EQ(PrefsValueHandler::GetInt("Ranged", 99), c.expected);
    const auto errors = capture.Messages(platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_NE(errors[0].find("[Ranged]"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(std::to_string(*c.stored)), std::string::npos) << errors[0];
    }
    // Falling back is not a change: nothing is written until the game sets the key.
    EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());
    EXPECT_EQ(store.HasKey("Ranged"), c.stored.has_value());
    if (c.stored) {
      EXPECT_EQ(store.GetInt("Ranged"), *c.stored);
    }
  }
}

TEST_F(PrefsValueHandlerTest, ARangedReadOfAnEarlierHandlerUsesItsDefaultWhenThatIsInRange) {
  store.SetInt("Lives", 500);
  PrefIntValueHandler lives("Lives", 3);
  platform::LogCapture capture;
  // The handler's default of 3 lies within 0 to 9, so it replaces the stored 500 and the caller's
  // 1 is not used. For Stars below, neither 500 nor the handler's -1 fits, which leaves the
  // caller's 1.
  EXPECT_EQ(PrefsValueHandler::GetInt("Lives", 1, {0, 9}), 3);
  // A default outside the range too gives way to the one asked for.
  store.SetInt("Stars", 500);
  PrefIntValueHandler stars("Stars", -1);
  EXPECT_EQ(PrefsValueHandler::GetInt("Stars", 1, {0, 9}), 1);
  // An empty range is a caller's mistake: logged, and the value read unchecked.
  store.SetInt("Odd", 500);
  EXPECT_EQ(PrefsValueHandler::GetInt("Odd", 1, {9, 0}), 500);
  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 3);
  EXPECT_FALSE(lives.IsDirty());
  EXPECT_FALSE(stars.IsDirty());
}

TEST_F(PrefsValueHandlerTest, SaveInternalWritesWithoutFlushing) {
  PrefFloatValueHandler handler("Speed", 1.0f);
  EXPECT_EQ(handler.SaveInternal(), SaveResult::NotModified);
  handler.SetValue(3.0f);
  // The value is in the store but not flushed; that is left to the caller, who can write many
  // handlers and flush once. NotModified says that nothing was written.
  EXPECT_EQ(handler.SaveInternal(), SaveResult::Saved);
  EXPECT_FLOAT_EQ(store.GetFloat("Speed"), 3.0f);
  EXPECT_EQ(store.FlushCount(), 0);
}

TEST_F(PrefsValueHandlerTest, DestroyedWhileDirtyLogsAndUnregisters) {
  platform::LogCapture capture;
  {
    auto handler = std::make_unique<PrefIntValueHandler>("Unsaved", 0);
    auto clean = std::make_unique<PrefIntValueHandler>("Clean", 0);
    // Only this handler becomes dirty, so the exact list of messages below also shows that a clean
    // one is destroyed without a log.
    handler->SetValue(5);
    ASSERT_EQ(PrefsValueHandler::AllPrefs().size(), 2u);
  }

  EXPECT_EQ(capture.Messages(platform::LogLevel::Error),
            std::vector<std::string>{
                "PrefsValueHandler handling Pref [Unsaved] has been destroyed before it could "
                "save itself to the Prefs. Was this intentional?"});
  EXPECT_TRUE(PrefsValueHandler::AllPrefs().empty());
  EXPECT_TRUE(PrefsValueHandler::DirtyPrefs().empty());
  // Destruction took the handler off both lists, so the save point follows no dead pointer. The 5
  // is lost: being destroyed does not write it.
  EXPECT_FALSE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_FALSE(store.HasKey("Unsaved"));
}

// Readers that keep what they read while the generation stays put must see every change.
TEST_F(PrefsValueHandlerTest, TheGenerationMovesExactlyWhenAGetCouldAnswerDifferently) {
  PrefsValueHandler::SetInt("Kept", 3);
  auto managed = std::make_unique<PrefBoolValueHandler>("Managed", false);
  struct Case {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  // The rows build on each other: Kept goes from 3 to 4, and the range 0 to 2 then refuses that 4
  // and puts the default 0 in its place. The row that destroys managed must stay last, since
  // earlier rows call through the pointer. A save moves nothing because the cached values stay as
  // they are.
  const Case cases[] = {
      {"a read", [] { (void)PrefsValueHandler::GetInt("Kept"); }, false},
      {"setting the same value", [] { PrefsValueHandler::SetInt("Kept", 3); }, false},
      {"a new value", [] { PrefsValueHandler::SetInt("Kept", 4); }, true},
      {"a handler's own set", [&] { managed->SetValue(true); }, true},
      {"a save", [] { (void)PrefsValueHandler::SaveAllDirtyPrefs(); }, false},
      {"a first read of a key", [] { (void)PrefsValueHandler::GetFloat("New"); }, true},
      {"an out-of-range value replaced",
       [] {
         (void)PrefsValueHandler::GetInt("Kept", 0, {0, 2});
       },
       true},
      {"a renamed handler", [&] { managed->SetPrefKey("Renamed"); }, true},
      {"a destroyed handler", [&] { managed.reset(); }, true},
  };
  for (const Case& c : cases) {
    const uint64_t before = PrefsValueHandler::Generation();
    c.act();
    EXPECT_EQ(PrefsValueHandler::Generation() != before, c.moves) << c.what;
  }
}

TEST_F(PrefsValueHandlerTest, StaticOperationsUseAManagerOwnedHandler) {
  PrefIntValueHandler managed("Owned", 8);
  EXPECT_EQ(PrefsValueHandler::GetInt("Owned", 1), 8);
  // The extra parentheses keep the macro from splitting at the comma between the template
  // arguments. The result is managed itself: the static operations made no second handler, and its
  // default of 8 stood against the 1 asked for.
  EXPECT_EQ((PrefsValueHandler::GetOrAddHandler<int, PrefIntValueHandler>("Owned", 1)), &managed);
  PrefsValueHandler::SetInt("Owned", 9);
  EXPECT_EQ(managed.Value(), 9);
  EXPECT_TRUE(managed.IsDirty());
  EXPECT_TRUE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_EQ(store.GetInt("Owned"), 9);
}

// The static operations find the first registered handler of a key, whatever was made,
// destroyed or renamed since the last lookup.
TEST_F(PrefsValueHandlerTest, LookupsFollowTheFirstLiveHandlerOfAKey) {
  auto first = std::make_unique<PrefIntValueHandler>("Shared", 1);
  EXPECT_EQ(PrefsValueHandler::GetInt("Shared"), 1);
  auto second = std::make_unique<PrefIntValueHandler>("Shared", 2);
  EXPECT_EQ(PrefsValueHandler::GetInt("Shared"), 1) << "a later handler must not take the key";

  first.reset();
  EXPECT_EQ(PrefsValueHandler::GetInt("Shared"), 2) << "the next handler takes a destroyed one's";

  second->SetPrefKey("Renamed");
  EXPECT_EQ(PrefsValueHandler::GetInt("Renamed"), 2);
  // No handler has this key any more, so the get makes a new one with 7 as its default.
  EXPECT_EQ(PrefsValueHandler::GetInt("Shared", 7), 7) << "a renamed handler leaves its old key";
  auto third = std::make_unique<PrefIntValueHandler>("Shared", 3);
  EXPECT_EQ(PrefsValueHandler::GetInt("Shared", 7), 7) << "the handler the get made stays first";
  EXPECT_EQ(PrefsValueHandler::GetInt("Third"), 0);
  // Renaming keeps a handler's place in the registration order. This one was registered before the
  // handler that the get above made for the same key, so it comes first and its 3 is read.
  third->SetPrefKey("Third");
  EXPECT_EQ(PrefsValueHandler::GetInt("Third"), 3)
      << "renamed onto a key whose handler was registered after it";
}

TEST_F(PrefsValueHandlerTest, AnotherTypeForAKeyLogsAndIsIgnored) {
  PrefsValueHandler::SetInt("Typed", 4);
  platform::LogCapture capture;

  // The key belongs to an int handler; asking for another type logs an error and gives null, so a
  // caller of GetOrAddHandler has to check the pointer.
  EXPECT_EQ((PrefsValueHandler::GetOrAddHandler<float, PrefFloatValueHandler>("Typed", 0.0f)),
            nullptr);
  // A get of the wrong type returns the caller's default, and a set of the wrong type is dropped.
  // With the null above that makes four errors, and the int 4 stays.
  EXPECT_FLOAT_EQ(PrefsValueHandler::GetFloat("Typed", 1.5f), 1.5f);
  EXPECT_EQ(PrefsValueHandler::GetString("Typed", "x"), "x");
  PrefsValueHandler::SetBool("Typed", true);

  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 4);
  EXPECT_TRUE(capture.ContainsFragment(platform::LogLevel::Error, "[Typed]"));
  EXPECT_EQ(PrefsValueHandler::GetInt("Typed", 0), 4);
  EXPECT_EQ(PrefsValueHandler::AllPrefs().size(), 1u);
}

TEST_F(PrefsValueHandlerTest, StringsWithoutAValue) {
  // Absent with no default: no string, read through the static operation as "".
  EXPECT_EQ(PrefsValueHandler::GetString("None"), "");
  // Finds the handler that the get above made. It still holds no string, which the static get had
  // turned into an empty one.
  auto* handler =
      PrefsValueHandler::GetOrAddHandler<std::optional<std::string>, PrefStringValueHandler>(
          "None", std::nullopt);
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->Value(), std::nullopt);

  // Any value replaces no string, even the empty one, and even no string again.
  PrefStringValueHandler unset("Unset");
  unset.SetValue(std::nullopt);
  EXPECT_TRUE(unset.IsDirty());
  PrefsValueHandler::SetString("None", "");
  EXPECT_TRUE(handler->IsDirty());
  EXPECT_TRUE(PrefsValueHandler::SaveAllDirtyPrefs());
  EXPECT_TRUE(store.HasKey("None"));
  EXPECT_EQ(store.GetString("None", "missing"), "");

  // Writing no string removes the key, so it reads back as absent.
  store.SetString("Gone", "value");
  PrefStringValueHandler gone("Gone");
  EXPECT_EQ(gone.Value(), std::optional<std::string>("value"));
  gone.SetValue(std::nullopt);
  EXPECT_TRUE(gone.Save());
  EXPECT_FALSE(store.HasKey("Gone"));
}

TEST_F(PrefsValueHandlerTest, ConstructorsAndConversions) {
  PrefBoolValueHandler b;
  PrefIntValueHandler i("Int");
  PrefFloatValueHandler f("Float", 0.75f);
  PrefStringValueHandler s("String", "text");
  // Stored after the handler was built and still seen below, because the conversion to int is the
  // first use of its value. The handlers with nothing stored convert to their defaults.
  store.SetInt("Int", 12);

  EXPECT_EQ(b.PrefKey(), "");
  EXPECT_FALSE(b.DefaultValue());
  EXPECT_EQ(i.DefaultValue(), 0);
  EXPECT_FLOAT_EQ(f.DefaultValue(), 0.75f);
  EXPECT_EQ(s.DefaultValue(), std::optional<std::string>("text"));
  EXPECT_EQ(PrefStringValueHandler().DefaultValue(), std::nullopt);

  const bool bv = b;
  const int iv = i;
  const float fv = f;
  const std::optional<std::string> sv = s;
  EXPECT_FALSE(bv);
  EXPECT_EQ(iv, 12);
  EXPECT_FLOAT_EQ(fv, 0.75f);
  EXPECT_EQ(sv, std::optional<std::string>("text"));

  EXPECT_EQ(b.SaveType(), ValueType::Bool);
  EXPECT_EQ(i.SaveType(), ValueType::Int);
  EXPECT_EQ(f.SaveType(), ValueType::Float);
  EXPECT_EQ(s.SaveType(), ValueType::String);
}

TEST_F(PrefsValueHandlerTest, InspectionListsSavedAndCurrentValues) {
  store.SetInt("Level", 2);
  // The handler loads 2 before taking 3, so the saved and current listings differ for this key
  // until a save.
  PrefsValueHandler::SetInt("Level", 3);
  PrefsValueHandler::GetBool("Flag", true);
  PrefsValueHandler::GetString("Text");

  const auto saved = PrefsValueHandler::GetSavedPrefs();
  const auto current = PrefsValueHandler::GetCurrentPrefsValues();
  ASSERT_EQ(saved.size(), 3u);
  ASSERT_EQ(current.size(), 3u);

  // The listings follow the order of registration, and a mere read is enough to register a key.
  EXPECT_EQ(saved[0].prefKey, "Level");
  EXPECT_EQ(saved[0].type, ValueType::Int);
  EXPECT_EQ(saved[0].value, BoxedValue(2));
  EXPECT_EQ(current[0].value, BoxedValue(3));
  EXPECT_EQ(saved[1].prefKey, "Flag");
  // Flag is not in the store, so even the saved listing shows its default.
  EXPECT_EQ(saved[1].value, BoxedValue(true));
  EXPECT_EQ(saved[2].type, ValueType::String);
  // A string handler without a value is boxed as monostate, so code that reads a BoxedValue needs
  // a case for it.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(current[2].value));

  auto* level = PrefsValueHandler::AllPrefs()[0];
  EXPECT_EQ(level->GetPrefValueAsString(), "2");
  EXPECT_EQ(level->GetCurrentValueAsString(), "3");
  EXPECT_EQ(PrefsValueHandler::AllPrefs()[1]->ToString(), "true");
}

}  // namespace
