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
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "platform/engine/log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("skedaddle_prefs_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path WithSuffix(fs::path path, const char* suffix) { return path += suffix; }

uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

class PreferencesStoreTest : public ::testing::Test {
 protected:
  TempFolder folder;
  fs::path file = folder.Path() / "prefs.json";
};

TEST_F(PreferencesStoreTest, EveryTypeRoundTripsThroughTheFileExactly) {
  const std::vector<int32_t> ints = {
      0, 1, -1, 120, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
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
  const std::vector<std::string> strings = {"", "Bean", "quote \" backslash \\ newline \n tab \t",
                                            std::string("nul\0inside", 10), "Grüße, ビーン, 🏁"};
  {
    PreferencesStore store(file);
    for (size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i)
      store.SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i)
      store.SetString("string" + std::to_string(i), strings[i]);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushCount(), 1);
  }
  LogCapture capture;
  PreferencesStore loaded(file);
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(loaded.Size(), ints.size() + floats.size() + strings.size() + 1);
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(loaded.GetInt("int" + std::to_string(i), 7), ints[i]);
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
  const nlohmann::json onDisk = nlohmann::json::parse(ReadText(file));
  EXPECT_TRUE(onDisk.at("floats").contains("float0"));
  EXPECT_FALSE(onDisk.at("ints").contains("float0"));
  EXPECT_TRUE(onDisk.at("ints").contains("int0"));
  EXPECT_TRUE(onDisk.at("strings").contains("string0"));
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));
}

TEST_F(PreferencesStoreTest, SettingAKeyReplacesItsTypeAndOtherTypesReadAsTheDefault) {
  PreferencesStore store(file);
  store.SetInt("key", 3);
  EXPECT_EQ(store.GetFloat("key", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("key", "none"), "none");
  store.SetFloat("key", 1.0f);
  EXPECT_EQ(store.GetInt("key", -1), -1);
  store.SetString("key", "text");
  EXPECT_EQ(store.GetFloat("key", 2.5f), 2.5f);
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
  store.SetString("name",
                  "Be\xff"
                  "an");
  store.SetString("bad\xfekey", "v");
  store.SetInt("coins", 3);
  LogCapture capture;
  bool flushed = false;
  EXPECT_NO_THROW(flushed = store.Flush());
  EXPECT_TRUE(flushed);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_EQ(store.GetString("name"),
            "Be\xff"
            "an");  // memory keeps the bytes it was given

  PreferencesStore loaded(file);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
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
  WriteText(WithSuffix(file, ".tmp"), "{\"ints\": {\"coins\": 99");
  LogCapture capture;
  PreferencesStore store(file);
  EXPECT_EQ(store.GetInt("coins"), 5);
  EXPECT_EQ(store.Size(), 1u);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp")));
}

TEST_F(PreferencesStoreTest, UnreadableFilesAreMovedAsideLoggedAndStartEmpty) {
  struct Case {
    const char* name;
    std::string content;
    const char* reason;  // a fragment of the logged reason
  };
  const std::vector<Case> cases = {
      {"garbage", "this is not json at all", "not valid JSON"},
      {"binary", std::string("\0\xff\xfe{\x80\"ints\"", 10), "not valid JSON"},
      {"empty file", "", "the file is empty"},
      {"truncated object", "{\"ints\": {\"coins\": 12", "not valid JSON"},
      {"truncated string", "{\"strings\": {\"name\": \"Be", "not valid JSON"},
      {"trailing garbage", "{\"ints\": {}} x", "not valid JSON"},
      {"top-level array", "[1, 2, 3]", "the top level is not a JSON object"},
      {"top-level number", "42", "the top level is not a JSON object"},
      {"top-level null", "null", "the top level is not a JSON object"},
      {"flat old layout", "{\"coins\": 12}", "unknown section \"coins\""},
      {"section not an object", "{\"ints\": [1, 2]}", "\"ints\" is not a JSON object"},
      {"int holding a fraction", "{\"ints\": {\"coins\": 1.5}}",
       "\"ints\"/\"coins\" is not an integer"},
      {"int holding a string", "{\"ints\": {\"coins\": \"12\"}}",
       "\"ints\"/\"coins\" is not an integer"},
      {"int above 32 bits", "{\"ints\": {\"coins\": 2147483648}}",
       "\"ints\"/\"coins\" is outside the 32-bit range"},
      {"int below 32 bits", "{\"ints\": {\"coins\": -2147483649}}",
       "\"ints\"/\"coins\" is outside the 32-bit range"},
      {"int above 64 bits", "{\"ints\": {\"coins\": 99999999999999999999999}}",
       "\"ints\"/\"coins\" is not an integer"},
      {"number overflowing a double", "{\"floats\": {\"v\": 1e400}}", "not valid JSON"},
      {"float holding a bool", "{\"floats\": {\"v\": true}}", "\"floats\"/\"v\" is not a number"},
      {"float holding null", "{\"floats\": {\"v\": null}}", "\"floats\"/\"v\" is not a number"},
      {"float holding a word", "{\"floats\": {\"v\": \"fast\"}}",
       "\"floats\"/\"v\" is not a number"},
      {"float beyond the float range", "{\"floats\": {\"v\": 1e39}}",
       "\"floats\"/\"v\" is outside the float range"},
      {"string holding a number", "{\"strings\": {\"name\": 3}}",
       "\"strings\"/\"name\" is not a string"},
      {"string holding an object", "{\"strings\": {\"name\": {}}}",
       "\"strings\"/\"name\" is not a string"},
      {"key in two sections", "{\"ints\": {\"k\": 1}, \"strings\": {\"k\": \"1\"}}",
       "\"k\" is in both \"ints\" and \"strings\""},
      {"deep nesting",
       "{\"ints\": {\"k\": " + std::string(100000, '[') + std::string(100000, ']') + "}}",
       "\"ints\"/\"k\" is not an integer"},
  };
  const fs::path aside = WithSuffix(file, ".corrupt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(aside, "an older corrupt file");
    WriteText(file, c.content);
    LogCapture capture;
    std::optional<PreferencesStore> store;
    ASSERT_NO_THROW(store.emplace(file));
    EXPECT_EQ(store->Size(), 0u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(aside), c.content);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    const std::string message = capture.Messages(LogLevel::Error)[0];
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("\"" + file.string() + "\""), std::string::npos) << message;
    // The store is usable afterwards and writes a fresh, readable file.
    store->SetInt("fresh", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(PreferencesStore(file).GetInt("fresh"), 1);
  }
}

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
    capture.Clear();  // a folder in the file's place is also reported when loading
    store->SetInt("coins", 12);
    store->SetString("name", "Bean");
    bool flushed = true;
    EXPECT_NO_THROW(flushed = store->Flush());
    EXPECT_FALSE(flushed);
    EXPECT_EQ(store->FlushCount(), 1);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    const std::string message = capture.Messages(LogLevel::Error)[0];
    EXPECT_NE(message.find("\"" + c.file.string() + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.osError), std::string::npos) << message;
    EXPECT_EQ(store->GetInt("coins"), 12);
    EXPECT_EQ(store->GetString("name"), "Bean");
    EXPECT_FALSE(fs::exists(WithSuffix(c.file, ".tmp")));
  }
  EXPECT_EQ(ReadText(folder.Path() / "plain"), "a regular file");
  EXPECT_TRUE(fs::is_directory(folder.Path() / "folder" / "inside"));
}

TEST(PreferencesStoreWithoutFile, FlushOnlyCounts) {
  LogCapture capture;
  PreferencesStore store;
  store.SetInt("a", 1);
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
  EXPECT_EQ(&CurrentPreferences(), &fallback);

  PreferencesStore mine;
  SetCurrentPreferences(&mine);
  CurrentPreferences().SetInt("through current", 4);
  EXPECT_EQ(&CurrentPreferences(), &mine);
  EXPECT_EQ(mine.GetInt("through current"), 4);

  SetCurrentPreferences(nullptr);
  EXPECT_EQ(&CurrentPreferences(), &fallback);
  EXPECT_FALSE(CurrentPreferences().HasKey("through current"));
}

// The complete contents of a store: several keys of each type, a few KB in all.
struct Contents {
  std::map<std::string, int32_t> ints;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> strings;
};

Contents MakeContents(char tag, int32_t base) {
  Contents c;
  for (int i = 0; i < 12; ++i) {
    // Shared keys with different values, plus keys only this set has.
    c.ints["shared_int_" + std::to_string(i)] = base + i;
    c.floats["shared_float_" + std::to_string(i)] = static_cast<float>(base) / (i + 3.0f);
    c.strings["shared_string_" + std::to_string(i)] = std::string(300, tag) + std::to_string(i);
    c.ints[std::string(1, tag) + "_only_int_" + std::to_string(i)] = -base * i;
  }
  return c;
}

void Apply(PreferencesStore& store, const Contents& c) {
  store.DeleteAll();
  for (const auto& [k, v] : c.ints) store.SetInt(k, v);
  for (const auto& [k, v] : c.floats) store.SetFloat(k, v);
  for (const auto& [k, v] : c.strings) store.SetString(k, v);
}

bool Holds(const PreferencesStore& store, const Contents& c) {
  if (store.Size() != c.ints.size() + c.floats.size() + c.strings.size()) return false;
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
    PreferencesStore first(file);
    Apply(first, a);
    ASSERT_TRUE(first.Flush());
  }
  std::mt19937 rng(20240611u);
  int seenA = 0, seenB = 0;
  for (int round = 0; round < 200; ++round) {
    const int delayMicroseconds = static_cast<int>(rng() % 3001);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
      // The child never returns into the test framework.
      PreferencesStore writer(file);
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
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    LogCapture capture;
    PreferencesStore loaded(file);
    const bool isA = Holds(loaded, a);
    const bool isB = Holds(loaded, b);
    ASSERT_TRUE(isA || isB) << "round " << round << ": the file holds neither complete version";
    ASSERT_EQ(capture.Count(LogLevel::Error), 0) << "round " << round;
    ASSERT_FALSE(fs::exists(WithSuffix(file, ".corrupt"))) << "round " << round;
    (isA ? seenA : seenB)++;
  }
  RecordProperty("seen_a", seenA);
  RecordProperty("seen_b", seenB);
  std::printf("[ crash    ] 200 kills: version A %d times, version B %d times\n", seenA, seenB);
}

}  // namespace
}  // namespace platform
