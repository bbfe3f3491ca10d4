/*
 * Checks a preferences store that keeps typed values in memory, writes them to a JSON file on
 * `Flush` and reads them back when another store is built on the same path. Most tests follow that
 * path: fill or damage a file in a private temporary folder, construct a store, then compare its
 * values, the logged messages and the files left beside it. Damage comes in two kinds, a file that
 * is moved aside whole and one that is copied aside while its good entries are kept. The sync hook
 * and the current store are process-wide, so tests that set them also clear them. The last test
 * kills a writing process again and again to show that a flush replaces the file as a whole.
 */
#include "platform/storage/preferences_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <variant>
#include <vector>

#include "platform/engine/log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  // The process id keeps test processes running side by side apart, and the atomic counter keeps
  // folders within one process apart.
  TempFolder() {
    static std::atomic<int> counter{0};
    path = fs::temp_directory_path() /
           ("skedaddle_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a folder left by a run that died could have this very name; its
    // files would otherwise show up as saved preferences.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  const fs::path& Path() const { return path; }

 private:
  fs::path path;
};

// Binary mode writes the bytes unchanged, which the comparisons with damaged content rely on. The
// stream closes on return, so the text is in the file before a store opens it.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Yields an empty string both for an empty file and for one that cannot be opened; tests that care
// about the difference use `fs::exists`.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Appends to the name itself, where `/` would add a path component: "prefs.json" with ".tmp" gives
// "prefs.json.tmp" in the same folder. The path is taken by value, so the caller's is untouched.
fs::path WithSuffix(fs::path path, const char* suffix) { return path += suffix; }

// Lets floats be compared exactly. With `==`, -0.0f equals 0.0f and a lost sign would pass; their
// bit patterns differ.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

class PreferencesStoreTest : public ::testing::Test {
 protected:
  // Declared before `file`, whose initialiser calls `folder.Path()`; members are initialised in
  // this order. GoogleTest builds a new fixture for each test, so each starts with an empty
  // folder.
  TempFolder folder;
  fs::path file = folder.Path() / "prefs.json";
};

TEST_F(PreferencesStoreTest, EveryTypeRoundTripsThroughTheFileExactly) {
  const std::vector<int32_t> ints = {
      0, 1, -1, 120, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  // Values that a careless text form would change: the sign of zero, the ends of the float range,
  // a denormal, and the infinities, for which JSON has no number. 16777217 is 2^24 + 1, which a
  // float cannot hold, so the literal is already 16777216.
  const std::vector<float> floats = {1.0f,
                                     0.1f,
                                     -0.0f,
                                     3.4028235e38f,
                                     -1.17549435e-38f,
                                     1.4e-45f /* smallest denormal */,
                                     16777217.0f,
                                     0.33333334f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The explicit length of 10 keeps the nul and the text after it; built from the bare literal,
  // the string would stop at "nul".
  const std::vector<std::string> strings = {"", "Bean", "quote \" backslash \\ newline \n tab \t",
                                            std::string("nul\0inside", 10), "Grüße, ビーン, 🏁"};
  {
    // The inner scope ends this store before the file is loaded, so what is checked below can have
    // come from nowhere but the file.
    PreferencesStore store(file);
    for (size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i)
      store.SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i)
      store.SetString("string" + std::to_string(i), strings[i]);
    // Kept out of the list because NaN has many bit patterns; `std::isnan` checks it instead of
    // `Bits`.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushCount(), 1);
  }
  LogCapture capture;
  PreferencesStore loaded(file);
  EXPECT_TRUE(capture.Entries().empty());
  // The extra one is the "nan" key.
  EXPECT_EQ(loaded.Size(), ints.size() + floats.size() + strings.size() + 1);
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(loaded.GetInt("int" + std::to_string(i), 7), ints[i]);
  // The default 7.0f is not among the saved values, so a missing key cannot pass for a loaded one.
  for (size_t i = 0; i < floats.size(); ++i) {
    EXPECT_EQ(Bits(loaded.GetFloat("float" + std::to_string(i), 7.0f)), Bits(floats[i]))
        << floats[i];
  }
  for (size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(loaded.GetString("string" + std::to_string(i), "default"), strings[i]);
  }
  EXPECT_TRUE(std::isnan(loaded.GetFloat("nan")));

  // A float that is a whole number stays a float: it sits in the float section.
  EXPECT_EQ(loaded.GetInt("float0", -5), -5);
  // Parses the file independently of the store, to pin down the layout: one object per type, named
  // "floats", "ints" and "strings".
  const nlohmann::json onDisk = nlohmann::json::parse(ReadText(file));
  EXPECT_TRUE(onDisk.at("floats").contains("float0"));
  EXPECT_FALSE(onDisk.at("ints").contains("float0"));
  EXPECT_TRUE(onDisk.at("ints").contains("int0"));
  EXPECT_TRUE(onDisk.at("strings").contains("string0"));
  // A finished flush leaves no temporary file behind.
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));
}

// A key holds one value of one type. Reading it as another type converts nothing and gives the
// caller's default, so 1.0f read as an int is -1 here.
TEST_F(PreferencesStoreTest, SettingAKeyReplacesItsTypeAndOtherTypesReadAsTheDefault) {
  PreferencesStore store(file);
  store.SetInt("key", 3);
  EXPECT_EQ(store.GetFloat("key", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("key", "none"), "none");
  store.SetFloat("key", 1.0f);
  EXPECT_EQ(store.GetInt("key", -1), -1);
  store.SetString("key", "text");
  EXPECT_EQ(store.GetFloat("key", 2.5f), 2.5f);
  // Three sets under three types still leave one entry; the file must agree, or the key would turn
  // up in two sections on loading.
  EXPECT_EQ(store.Size(), 1u);
  ASSERT_TRUE(store.Flush());

  PreferencesStore loaded(file);
  EXPECT_EQ(loaded.Size(), 1u);
  EXPECT_EQ(loaded.GetString("key"), "text");
  EXPECT_EQ(loaded.GetInt("key", -1), -1);
  EXPECT_EQ(loaded.GetFloat("key", 2.5f), 2.5f);
}

TEST_F(PreferencesStoreTest, InvalidUtf8IsSavedWithReplacementCharactersInsteadOfFailing) {
  PreferencesStore store(file);
  // The literal is split because a hex escape takes in every hex digit after it: in "\xffan" the
  // "a" would become part of the escape.
  store.SetString("name",
                  "Be\xff"
                  "an");
  store.SetString("bad\xfekey", "v");
  store.SetInt("coins", 3);
  LogCapture capture;
  bool flushed = false;
  EXPECT_NO_THROW(flushed = store.Flush());
  EXPECT_TRUE(flushed);
  // One warning covers the whole flush, although both a value and a key needed replacing.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_EQ(store.GetString("name"),
            "Be\xff"
            "an");  // memory keeps the bytes it was given

  PreferencesStore loaded(file);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  // The three bytes EF BF BD are U+FFFD, the replacement character, in UTF-8; one stands in for
  // the single bad byte.
  EXPECT_EQ(loaded.GetString("name"),
            "Be\xEF\xBF\xBD"
            "an");
  EXPECT_EQ(loaded.GetString("bad\xEF\xBF\xBDkey"), "v");
  EXPECT_EQ(loaded.GetInt("coins"), 3);
}

TEST_F(PreferencesStoreTest, HasKeyDeleteKeyAndDeleteAllReachTheFile) {
  PreferencesStore store(file);
  EXPECT_FALSE(store.HasKey("a"));
  store.SetInt("a", 1);
  store.SetFloat("b", 2.0f);
  store.SetString("c", "3");
  EXPECT_TRUE(store.HasKey("a") && store.HasKey("b") && store.HasKey("c"));
  store.DeleteKey("b");
  // Deleting a key that does not exist is allowed and changes nothing.
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetFloat("b", 9.0f), 9.0f);
  ASSERT_TRUE(store.Flush());
  {
    PreferencesStore loaded(file);
    EXPECT_TRUE(loaded.HasKey("a"));
    EXPECT_FALSE(loaded.HasKey("b"));
    EXPECT_TRUE(loaded.HasKey("c"));
  }
  store.DeleteAll();
  EXPECT_EQ(store.Size(), 0u);
  // An emptied store must still be written out, or the old values would come back with the next
  // load.
  ASSERT_TRUE(store.Flush());
  PreferencesStore loaded(file);
  EXPECT_EQ(loaded.Size(), 0u);
}

TEST_F(PreferencesStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
  LogCapture capture;
  const fs::path nested = folder.Path() / "not" / "yet" / "prefs.json";
  PreferencesStore store(nested);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_TRUE(capture.Entries().empty());
  // Loading alone creates no folders, so a program that saves nothing leaves no trace.
  EXPECT_FALSE(fs::exists(folder.Path() / "not"));
  // The first flush creates the missing folders.
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(PreferencesStore(nested).GetInt("a"), 1);
}

TEST_F(PreferencesStoreTest, AStrayTemporaryFileIsIgnoredAndRemoved) {
  {
    PreferencesStore store(file);
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Flush());
  }
  // Looks like a write broken off halfway. Its 99 differs from the saved 5, so reading the wrong
  // file would show.
  WriteText(WithSuffix(file, ".tmp"), "{\"ints\": {\"coins\": 99");
  LogCapture capture;
  PreferencesStore store(file);
  EXPECT_EQ(store.GetInt("coins"), 5);
  EXPECT_EQ(store.Size(), 1u);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));
}

// Removes every numbered backup of `file`.
void RemoveCorruptCopies(const fs::path& file) {
  // `fs::remove` just returns false for a file that is not there, so this also works before the
  // first backup exists. The loop covers .corrupt.1 to .corrupt.4.
  fs::remove(WithSuffix(file, ".corrupt"));
  for (int n = 1; n < 5; ++n)
    fs::remove(WithSuffix(file, (".corrupt." + std::to_string(n)).c_str()));
}

TEST_F(PreferencesStoreTest, UnreadableFilesAreMovedAsideLoggedAndStartEmpty) {
  struct Case {
    const char* name;
    std::string content;
    const char* reason;  // a fragment of the logged reason
  };
  // Here the parse fails or the top level is not an object, so there are no sections to save
  // anything from. 1e400 is too large even for a double and fails the parser itself, unlike the
  // 1e39 of the next test, which costs a single entry.
  const std::vector<Case> cases = {
      {"garbage", "this is not json at all", "not valid JSON"},
      {"binary", std::string("\0\xff\xfe{\x80\"ints\"", 10), "not valid JSON"},
      {"empty file", "", "the file is empty"},
      {"truncated object", "{\"ints\": {\"coins\": 12", "not valid JSON"},
      {"truncated string", "{\"strings\": {\"name\": \"Be", "not valid JSON"},
      {"trailing garbage", "{\"ints\": {}} x", "not valid JSON"},
      {"top-level array", "[1, 2, 3]", "the top level is not a JSON object"},
      {"top-level array of sections", "[{\"ints\": {\"coins\": 12}}]",
       "the top level is not a JSON object"},
      {"top-level number", "42", "the top level is not a JSON object"},
      {"top-level null", "null", "the top level is not a JSON object"},
      {"number overflowing a double", "{\"floats\": {\"v\": 1e400}}", "not valid JSON"},
  };
  // The plain ".corrupt" name is taken beforehand in each round, so the new backup has to go to
  // ".corrupt.1".
  const fs::path older = WithSuffix(file, ".corrupt");
  const fs::path aside = WithSuffix(file, ".corrupt.1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The round before left a ".corrupt.1"; without this the next backup could get a different
    // name.
    RemoveCorruptCopies(file);
    WriteText(older, "an older corrupt file");
    WriteText(file, c.content);
    LogCapture capture;
    // An optional lets the construction sit inside `ASSERT_NO_THROW` while the store lives on for
    // the checks after it.
    std::optional<PreferencesStore> store;
    ASSERT_NO_THROW(store.emplace(file));
    EXPECT_EQ(store->Size(), 0u);
    // A file with nothing to keep is moved, not copied, so its old place is empty until the next
    // flush.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(older), "an older corrupt file") << "an earlier backup is never replaced";
    EXPECT_EQ(ReadText(aside), c.content);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    const std::string message = capture.Messages(LogLevel::Error)[0];
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("\"" + file.string() + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"" + aside.string() + "\""), std::string::npos) << message;
    // The store is usable afterwards and writes a fresh, readable file.
    store->SetInt("fresh", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(PreferencesStore(file).GetInt("fresh"), 1);
  }
}

// One bad entry must not cost the player the rest of the file.
TEST_F(PreferencesStoreTest, PartlyReadableFilesKeepEveryGoodValueAndLogEachBadOne) {
  struct Case {
    const char* name;
    std::string content;
    std::map<std::string, std::variant<int32_t, float, std::string>> kept;
    std::vector<std::string> leftOut;  // a fragment of each logged entry, in order
  };
  using V = std::variant<int32_t, float, std::string>;
  // Entries are reported section by section: floats, ints, strings. 2147483648 and -2147483649 lie
  // one step outside the 32-bit range, while the 23-digit number exceeds 64 bits too, is parsed as
  // a floating-point number and so counts as no integer. A key in two sections keeps the first
  // readable value: "k" is 1 from the ints, but 7 when its float is unreadable. The 100000 nested
  // arrays must cost that one entry and not the load.
  const std::vector<Case> cases = {
      {"int holding a fraction",
       R"({"ints": {"PlayerCurrency_Hard": 500, "RaceId": 2, "BadOne": 1.5}})",
       {{"PlayerCurrency_Hard", V(500)}, {"RaceId", V(2)}},
       {"\"ints\"/\"BadOne\" is not an integer"}},
      {"wrong types in every section",
       R"({"floats": {"v": 0.5, "w": true, "x": null, "y": "fast"},
           "ints": {"a": 1, "b": "12", "c": 2147483648, "d": -2147483649,
                    "e": 99999999999999999999999},
           "strings": {"name": "Bean", "n": 3, "o": {}}})",
       {{"v", V(0.5f)}, {"a", V(1)}, {"name", V(std::string("Bean"))}},
       {"\"floats\"/\"w\" is not a number", "\"floats\"/\"x\" is not a number",
        "\"floats\"/\"y\" is not a number", "\"ints\"/\"b\" is not an integer",
        "\"ints\"/\"c\" is outside the 32-bit range", "\"ints\"/\"d\" is outside the 32-bit range",
        "\"ints\"/\"e\" is not an integer", "\"strings\"/\"n\" is not a string",
        "\"strings\"/\"o\" is not a string"}},
      {"float beyond the float range",
       R"({"floats": {"v": 1e39, "ok": 2.0}})",
       {{"ok", V(2.0f)}},
       {"\"floats\"/\"v\" is outside the float range"}},
      {"section not an object",
       R"({"ints": [1, 2], "strings": {"name": "Bean"}})",
       {{"name", V(std::string("Bean"))}},
       {"\"ints\" is not a JSON object"}},
      {"unknown member beside the sections",
       R"({"coins": 12, "ints": {"a": 1}})",
       {{"a", V(1)}},
       {"unknown section \"coins\""}},
      {"key in two sections",
       R"({"ints": {"k": 1}, "strings": {"k": "1", "s": "x"}})",
       {{"k", V(1)}, {"s", V(std::string("x"))}},
       {"\"k\" is in both \"ints\" and \"strings\""}},
      {"key in two sections, the first unreadable",
       R"({"floats": {"k": "no"}, "ints": {"k": 7}})",
       {{"k", V(7)}},
       {"\"floats\"/\"k\" is not a number"}},
      {"deep nesting",
       "{\"ints\": {\"ok\": 3, \"k\": " + std::string(100000, '[') + std::string(100000, ']') +
           "}}",
       {{"ok", V(3)}},
       {"\"ints\"/\"k\" is not an integer"}},
  };
  const fs::path older = WithSuffix(file, ".corrupt");
  const fs::path aside = WithSuffix(file, ".corrupt.1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveCorruptCopies(file);
    WriteText(older, "an older corrupt file");
    WriteText(file, c.content);
    LogCapture capture;
    std::optional<PreferencesStore> store;
    ASSERT_NO_THROW(store.emplace(file));

    // Together with the loop below this also shows that none of the bad entries slipped in.
    EXPECT_EQ(store->Size(), c.kept.size());
    for (const auto& [key, value] : c.kept) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(store->HasKey(key));
      // `get_if` gives null for the types the variant does not hold, so one of the three checks
      // runs for each key, and it also proves the type the value was loaded as.
      if (const auto* i = std::get_if<int32_t>(&value)) {
        EXPECT_EQ(store->GetInt(key, -99), *i);
      }
      if (const auto* f = std::get_if<float>(&value)) {
        EXPECT_EQ(store->GetFloat(key, -99.0f), *f);
      }
      if (const auto* t = std::get_if<std::string>(&value)) {
        EXPECT_EQ(store->GetString(key, "?"), *t);
      }
    }
    // One error per entry left out, naming the file, then one saying where the copy is.
    const std::vector<std::string> errors = capture.Messages(LogLevel::Error);
    // The one beyond the list is the closing message about the copy. With "wrong types in every
    // section", nine entries are left out and ten errors are logged.
    ASSERT_EQ(errors.size(), c.leftOut.size() + 1);
    for (size_t i = 0; i < c.leftOut.size(); ++i) {
      EXPECT_NE(errors[i].find(c.leftOut[i]), std::string::npos) << errors[i];
      EXPECT_NE(errors[i].find("\"" + file.string() + "\""), std::string::npos) << errors[i];
    }
    EXPECT_NE(errors.back().find("\"" + aside.string() + "\""), std::string::npos) << errors.back();
    // The damaged text is kept; the file stays until the next flush rewrites it cleanly.
    EXPECT_EQ(ReadText(older), "an older corrupt file");
    EXPECT_EQ(ReadText(aside), c.content);
    // Unlike a wholly unreadable file, this one is copied aside and stays in place, so its good
    // values are still on disk if the program ends before a flush.
    EXPECT_EQ(ReadText(file), c.content);
    // Without this flush the load below would read the damaged text again and log the same errors.
    ASSERT_TRUE(store->Flush());
    LogCapture again;
    EXPECT_EQ(PreferencesStore(file).Size(), c.kept.size());
    EXPECT_EQ(again.Count(LogLevel::Error), 0);
  }
}

TEST_F(PreferencesStoreTest, EachDamagedFileGetsItsOwnNumberedBackup) {
  // The two kinds alternate: the first and third are moved aside whole, the second and fourth are
  // copied because they can be read in part. Both draw on the same series of names.
  const std::vector<std::string> damaged = {"not json", R"({"ints": {"a": 1, "b": 0.5}})", "[]",
                                            R"({"ints": {"a": "x"}})"};
  for (const std::string& text : damaged) {
    WriteText(file, text);
    LogCapture quiet;
    // Constructing the store is enough to make the backup; nothing is set or flushed.
    PreferencesStore store(file);
  }
  EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt")), damaged[0]);
  EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt.1")), damaged[1]);
  EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt.2")), damaged[2]);
  EXPECT_EQ(ReadText(WithSuffix(file, ".corrupt.3")), damaged[3]);
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt.4")));

  // Loading the same damaged file again (no flush in between) makes no second copy.
  {
    LogCapture capture;
    // The file still holds the fourth text, which is already in ".corrupt.3", so the message
    // points to that copy.
    PreferencesStore again(file);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, WithSuffix(file, ".corrupt.3").string()));
  }
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt.4")));
  // Goes back to a text whose backup is the oldest one, so the search for an equal copy has to
  // look at more than the latest.
  WriteText(file, damaged[0]);
  {
    LogCapture capture;
    PreferencesStore again(file);
    EXPECT_TRUE(capture.ContainsFragment(
        LogLevel::Error, "moved it to \"" + WithSuffix(file, ".corrupt").string() + "\""));
  }
  // Reusing an existing backup still clears the unreadable file out of the way.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt.4")));
}

// Pins the complete message, where the tests above look for fragments. The folder has no earlier
// backup, so the name is ".corrupt" without a number.
TEST_F(PreferencesStoreTest, CorruptFileMessageNamesTheFileTheProblemAndWhereItWent) {
  WriteText(file, "[]");
  LogCapture capture;
  PreferencesStore store(file);
  EXPECT_TRUE(capture.Contains(
      LogLevel::Error, "Preferences file \"" + file.string() +
                           "\" is unreadable (the top level is not a JSON object); moved it to \"" +
                           file.string() + ".corrupt\" and starting from defaults"));
}

TEST_F(PreferencesStoreTest, FlushToAnUnwritablePlaceFailsWithAnErrorAndKeepsTheValues) {
  struct Case {
    const char* name;
    fs::path file;
    const char* osError;
  };
  WriteText(folder.Path() / "plain", "a regular file");
  fs::create_directories(folder.Path() / "folder" / "inside");
  // Each place fails because of what is there, not because of permissions, so the cases hold for a
  // user with full rights too. The expected text comes from `strerror`, which ties the message to
  // the system's own reason.
  const std::vector<Case> cases = {
      {"parent is a regular file", folder.Path() / "plain" / "prefs.json", std::strerror(ENOTDIR)},
      {"grandparent is a regular file", folder.Path() / "plain" / "sub" / "prefs.json",
       std::strerror(ENOTDIR)},
      {"the file is a folder", folder.Path() / "folder", std::strerror(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    std::optional<PreferencesStore> store;
    ASSERT_NO_THROW(store.emplace(c.file));
    // Only errors from the flush are to be counted below.
    capture.Clear();  // a folder in the file's place is also reported when loading
    store->SetInt("coins", 12);
    store->SetString("name", "Bean");
    bool flushed = true;
    EXPECT_NO_THROW(flushed = store->Flush());
    EXPECT_FALSE(flushed);
    // The count is of attempts, so a failed flush adds to it as well.
    EXPECT_EQ(store->FlushCount(), 1);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    const std::string message = capture.Messages(LogLevel::Error)[0];
    EXPECT_NE(message.find("\"" + c.file.string() + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.osError), std::string::npos) << message;
    EXPECT_EQ(store->GetInt("coins"), 12);
    EXPECT_EQ(store->GetString("name"), "Bean");
    // For the first two cases the parent is no folder and `exists` is simply false; the third
    // could leave "folder.tmp" beside the folder.
    EXPECT_FALSE(fs::exists(WithSuffix(c.file, ".tmp")));
  }
  EXPECT_EQ(ReadText(folder.Path() / "plain"), "a regular file");
  // The folder in the file's place has content, which a failed flush must not remove.
  EXPECT_TRUE(fs::is_directory(folder.Path() / "folder" / "inside"));
}

// The sync hook is how a front-end with in-memory files (the browser) makes saves last:
// it must run after each write that reached the file and never after one that failed.
int g_syncs = 0;
// What the file held at the moment of the last call. The hook takes no arguments, so it reports
// through these globals.
std::string g_fileAtSync;
fs::path g_watched;
void CountSync() {
  ++g_syncs;
  // Reads the file during the call, not after it, so a hook run too early would see the old
  // content or "<missing>".
  g_fileAtSync = fs::exists(g_watched) ? ReadText(g_watched) : "<missing>";
}

TEST_F(PreferencesStoreTest, TheSyncHookRunsAfterEveryDurableWriteAndNeverAfterAFailedOne) {
  g_syncs = 0;
  // Set before the hook is installed, since `CountSync` looks at this path as soon as a store
  // writes.
  g_watched = file;
  PreferencesStore::SetSyncHook(&CountSync);
  {
    PreferencesStore store(file);
    EXPECT_EQ(g_syncs, 0) << "loading a missing file writes nothing";
    store.SetInt("coins", 7);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(g_syncs, 1);
    // The fragment has a space after the colon, so this check depends on how the JSON is laid out
    // as well as on the value.
    EXPECT_NE(g_fileAtSync.find("\"coins\": 7"), std::string::npos)
        << "the hook runs once the file holds the new values: " << g_fileAtSync;

    // A damaged file moved aside is a write too.
    WriteText(file, "not json");
    LogCapture capture;
    // Loading is enough to run the hook here, because the constructor moves the damaged file.
    PreferencesStore damaged(file);
    EXPECT_EQ(g_syncs, 2);
    EXPECT_TRUE(fs::exists(WithSuffix(file, ".corrupt")));

    // A flush that cannot write calls nothing.
    WriteText(folder.Path() / "plain", "x");
    PreferencesStore unwritable(folder.Path() / "plain" / "prefs.json");
    unwritable.SetInt("coins", 1);
    EXPECT_FALSE(unwritable.Flush());
    EXPECT_EQ(g_syncs, 2);
  }
  // The hook belongs to the class and not to one store; left in place it would run for the stores
  // of later tests.
  PreferencesStore::SetSyncHook(nullptr);
  PreferencesStore again(file);
  again.SetInt("coins", 8);
  ASSERT_TRUE(again.Flush());
  EXPECT_EQ(g_syncs, 2) << "a cleared hook is not called";
}

TEST(PreferencesStoreWithoutFile, FlushOnlyCounts) {
  LogCapture capture;
  PreferencesStore store;
  store.SetInt("a", 1);
  // With no file to write, a flush succeeds, logs nothing and just raises the count.
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.FlushCount(), 2);
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_TRUE(store.File().empty());
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(CurrentPreferences, FallsBackToAnInMemoryStoreWhenNoneIsSet) {
  SetCurrentPreferences(nullptr);
  PreferencesStore& fallback = CurrentPreferences();
  EXPECT_TRUE(fallback.File().empty());
  // The same object is handed out each time, so values set in the fallback are not lost between
  // calls.
  EXPECT_EQ(&CurrentPreferences(), &fallback);

  PreferencesStore mine;
  SetCurrentPreferences(&mine);
  CurrentPreferences().SetInt("through current", 4);
  EXPECT_EQ(&CurrentPreferences(), &mine);
  EXPECT_EQ(mine.GetInt("through current"), 4);

  // `mine` is a local, and the process-wide pointer must not outlive it.
  SetCurrentPreferences(nullptr);
  EXPECT_EQ(&CurrentPreferences(), &fallback);
  // The fallback neither received the value set while `mine` was current nor took it over
  // afterwards.
  EXPECT_FALSE(CurrentPreferences().HasKey("through current"));
}

// The complete contents of a store: several keys of each type, a few KB in all.
struct Contents {
  std::map<std::string, int32_t> ints;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> strings;
};

// Builds 48 entries that depend on `tag` and `base`. For 'a' and 1000, "shared_int_3" is 1003 and
// "a_only_int_3" is -3000; for 'b' and 2000 the shared key is 2003 and the other is
// "b_only_int_3". A file mixing the two sets therefore differs from both.
Contents MakeContents(char tag, int32_t base) {
  Contents c;
  for (int i = 0; i < 12; ++i) {
    // Shared keys with different values, plus keys only this set has.
    c.ints["shared_int_" + std::to_string(i)] = base + i;
    // Mostly fractions with no exact binary form, such as 1000 / 3, so the float text has to be
    // precise in this test as well.
    c.floats["shared_float_" + std::to_string(i)] = static_cast<float>(base) / (i + 3.0f);
    c.strings["shared_string_" + std::to_string(i)] = std::string(300, tag) + std::to_string(i);
    c.ints[std::string(1, tag) + "_only_int_" + std::to_string(i)] = -base * i;
  }
  return c;
}

void Apply(PreferencesStore& store, const Contents& c) {
  // Without this the other set's "_only_" keys would stay and `Holds` would fail on the size. The
  // file is untouched until the caller flushes.
  store.DeleteAll();
  for (const auto& [k, v] : c.ints) store.SetInt(k, v);
  for (const auto& [k, v] : c.floats) store.SetFloat(k, v);
  for (const auto& [k, v] : c.strings) store.SetString(k, v);
}

bool Holds(const PreferencesStore& store, const Contents& c) {
  // With equal sizes and each expected key matching below, there is no room for an extra key.
  if (store.Size() != c.ints.size() + c.floats.size() + c.strings.size()) return false;
  // The default is one more than the expected value, so a key of the wrong type, which reads as
  // the default, cannot match.
  for (const auto& [k, v] : c.ints)
    if (!store.HasKey(k) || store.GetInt(k, v + 1) != v) return false;
  for (const auto& [k, v] : c.floats)
    if (!store.HasKey(k) || Bits(store.GetFloat(k, v + 1.0f)) != Bits(v)) return false;
  for (const auto& [k, v] : c.strings)
    if (store.GetString(k, v + "x") != v) return false;
  return true;
}

TEST_F(PreferencesStoreTest, AProcessKilledMidFlushLeavesOneCompleteVersion) {
  const Contents a = MakeContents('a', 1000);
  const Contents b = MakeContents('b', 2000);
  {
    // Gives the file a complete version before the first round, so a child killed before its first
    // flush still leaves something valid to load.
    PreferencesStore first(file);
    Apply(first, a);
    ASSERT_TRUE(first.Flush());
  }
  // A fixed seed gives the same series of delays in each run, though where a kill lands still
  // depends on scheduling.
  std::mt19937 rng(20240611u);
  int seenA = 0, seenB = 0;
  for (int round = 0; round < 200; ++round) {
    // From 0 to 3000 microseconds, so that kills are spread over start-up, the changes in memory
    // and the flushes.
    const int delayMicroseconds = static_cast<int>(rng() % 3001);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      // The child never returns into the test framework.
      PreferencesStore writer(file);
      // Runs until the signal comes, switching between the versions so that most moments are close
      // to a write. SIGKILL cannot be caught, so the child gets no chance to tidy up.
      for (;;) {
        Apply(writer, b);
        writer.Flush();
        Apply(writer, a);
        writer.Flush();
      }
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before the file is read, starting over if another
    // signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The child must have died from the signal; one that ended by itself would not have been cut
    // off in a write.
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    LogCapture capture;
    PreferencesStore loaded(file);
    const bool isA = Holds(loaded, a);
    const bool isB = Holds(loaded, b);
    ASSERT_TRUE(isA || isB) << "round " << round << ": the file holds neither complete version";
    // A leftover temporary file is allowed, but a main file that needs any repair is not: no
    // errors and no backup.
    ASSERT_EQ(capture.Count(LogLevel::Error), 0) << "round " << round;
    ASSERT_FALSE(fs::exists(WithSuffix(file, ".corrupt"))) << "round " << round;
    (isA ? seenA : seenB)++;
  }
  // The split between versions depends on timing, so it is recorded and printed but not asserted.
  RecordProperty("seen_a", seenA);
  RecordProperty("seen_b", seenB);
  std::printf("[ crash    ] 200 kills: version A %d times, version B %d times\n", seenA, seenB);
}

}  // namespace
}  // namespace platform
