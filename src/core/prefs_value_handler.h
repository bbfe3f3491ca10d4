#pragma once
// The persistent value store: the only way the game reads and writes the preferences store.
//
// One handler object per key. A handler reads its key from the store at most once per run
// and caches it; setting a different value marks it dirty; dirty values reach the store
// only at save points (SaveAllDirtyPrefs, or a handler's own Save), which flush the store.
// A flush that fails leaves the values it carried dirty, so the next save point writes
// them again.
// Every read and write goes to platform::CurrentPreferences().
//
// Ownership: handlers made by the static get/set operations belong to the value store and
// live for the run. Handlers a manager constructs itself belong to that manager; they
// register in their constructor and unregister in their destructor.
//
// A key is bound to one value type by the first handler made for it. Asking for the key
// under another type (which the game never does) logs an error: GetOrAddHandler returns
// nullptr, the static get returns the given default and the static set does nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace core {

class PrefsValueHandler {
 public:
  // The value type a handler stores.
  enum class ValueType { Bool = 0, Int = 1, Float = 2, String = 3 };
  enum class SaveResult { NotModified = 0, Saved = 1 };
  // A value for inspection; std::monostate stands for "no string".
  using BoxedValue = std::variant<bool, int, float, std::string, std::monostate>;

  // The inclusive range of values a stored int may hold.
  struct IntRange {
    int min = 0;
    int max = 0;
    bool Contains(int value) const { return value >= min && value <= max; }
  };
  // Counts and amounts: never negative, and far enough below the int limit that adding a
  // reward or one more can never overflow.
  static constexpr IntRange CountRange{0, 1'000'000'000};

  struct PrefDetails {
    std::string prefKey;
    ValueType type = ValueType::Int;
    BoxedValue value;
  };

  template <class T, class K>
  class ValueHandler;

  // Text form of a boxed value: "true"/"false", decimal numbers (floats in their shortest
  // exact form), the string itself, "" for no string.
  static std::string BoxedValueToString(const BoxedValue& value);

  virtual ~PrefsValueHandler();
  PrefsValueHandler(const PrefsValueHandler&) = delete;
  PrefsValueHandler& operator=(const PrefsValueHandler&) = delete;

  const std::string& PrefKey() const { return prefKey; }
  void SetPrefKey(std::string key);
  // The cached value has changed and has not been written since.
  bool IsDirty() const { return isDirty; }
  ValueType SaveType() const { return saveType; }

  // Writes this handler and flushes the store when it was dirty; true when it reached the
  // file. A failed flush returns false and leaves the handler dirty.
  virtual bool Save() = 0;
  // Writes this handler to the store without flushing.
  virtual SaveResult SaveInternal() = 0;
  // The value as last written: the store's value (or the default) while dirty, else Value.
  virtual BoxedValue GetPrefValue() const = 0;
  virtual BoxedValue GetCurrentValue() const = 0;
  virtual std::string GetPrefValueAsString() const = 0;
  virtual std::string GetCurrentValueAsString() const = 0;
  // The text of the current value.
  virtual std::string ToString() const = 0;

  // --- Static operations: how the rest of the game reads and writes values. ---

  // Whether the store itself holds the key (cached, unsaved values do not count).
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  // GetInt for a value whose valid range is known. A value outside `range` (a damaged or
  // edited save) logs an error naming the key and reads as the handler's default from then
  // on (or `defaultValue` when that default is outside the range too); the store keeps the
  // bad value until the game writes the key. An empty range logs and reads unchecked.
  static int GetInt(const std::string& key, int defaultValue, IntRange range);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static bool GetBool(const std::string& key, bool defaultValue = false);
  // A key without a string (absent, no default) reads as "".
  static std::string GetString(const std::string& key,
                               std::optional<std::string> defaultValue = std::nullopt);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetBool(const std::string& key, bool value);
  static void SetString(const std::string& key, const std::string& value);

  // The first registered handler for the key if it is a K (nullptr, with an error, if it
  // is another type); otherwise a new K owned by the value store with this key and default.
  // The default matters only when this call creates the handler.
  template <class T, class K>
  static K* GetOrAddHandler(const std::string& key, T defaultValue);

  // Writes every dirty handler and flushes the store once; true when anything was written
  // and the flush succeeded. When the flush fails it returns false and the handlers it
  // carried stay dirty (and listed), so the next save point retries them.
  static bool SaveAllDirtyPrefs();
  // One entry per registered handler, in registration order (inspection only).
  static std::vector<PrefDetails> GetSavedPrefs();
  static std::vector<PrefDetails> GetCurrentPrefsValues();

  static const std::vector<PrefsValueHandler*>& AllPrefs() { return s_allPrefs; }

  // Changes whenever a static get could answer differently: a cached value changed, or a
  // handler was made, destroyed or renamed. A reader asking every frame may keep what it
  // read while this stays the same.
  static uint64_t Generation() { return s_generation; }
  static const std::vector<PrefsValueHandler*>& DirtyPrefs() { return s_dirtyPrefs; }

  // Tests only: destroys the handlers the value store owns (without the unsaved-value
  // error) and empties both lists, since the lists outlive each test.
  static void ResetForTests();

 protected:
  PrefsValueHandler(ValueType saveType, std::string key);

  // Marks the handler dirty and lists it once in s_dirtyPrefs.
  void MarkDirty();
  void ClearDirty() { isDirty = false; }
  // False when the store could not be written (the store logs why).
  static bool FlushStore();

  // Every live handler, in creation order.
  static std::vector<PrefsValueHandler*> s_allPrefs;
  // Dirty handlers in the order they first became dirty since the last save; each once.
  static std::vector<PrefsValueHandler*> s_dirtyPrefs;
  static inline uint64_t s_generation = 1;

 private:
  static PrefsValueHandler* FindHandler(const std::string& key);
  static void AdoptHandler(PrefsValueHandler* handler);
  static void LogWrongType(const std::string& key, ValueType requested, ValueType registered);

  std::string prefKey;
  ValueType saveType;
  bool isDirty = false;
};

// Typed base of the concrete handlers: T is the value type, K the concrete handler class.
template <class T, class K>
class PrefsValueHandler::ValueHandler : public PrefsValueHandler {
 public:
  const T& DefaultValue() const { return defaultValue; }
  void SetDefaultValue(T value) { defaultValue = std::move(value); }

  // The cached value; the first call reads the store (or the default).
  const T& Value() const {
    if (!isAssigned) {
      assignedValue = HandlePrefGet();
      isAssigned = true;
    }
    return assignedValue;
  }

  // Replaces the cached value with `value` without marking the handler dirty: for a stored
  // value that turned out unusable, which is not a change the game made.
  void ReplaceCachedValue(T value) {
    assignedValue = std::move(value);
    isAssigned = true;
    ++s_generation;
  }

  // Caches a new value and marks the handler dirty; a value equal to the current one does
  // nothing. The store is not touched.
  void SetValue(T value) {
    if (Same(Value(), value)) return;
    assignedValue = std::move(value);
    isAssigned = true;
    ++s_generation;
    MarkDirty();
  }

  bool Save() override {
    if (SaveInternal() != SaveResult::Saved) return false;
    if (FlushStore()) return true;
    MarkDirty();
    return false;
  }

  SaveResult SaveInternal() override {
    if (!IsDirty()) return SaveResult::NotModified;
    ClearDirty();
    HandlePrefSet(Value());
    return SaveResult::Saved;
  }

  BoxedValue GetPrefValue() const override { return Box(IsDirty() ? HandlePrefGet() : Value()); }
  BoxedValue GetCurrentValue() const override { return Box(Value()); }
  std::string GetPrefValueAsString() const override { return BoxedValueToString(GetPrefValue()); }
  std::string GetCurrentValueAsString() const override {
    return BoxedValueToString(GetCurrentValue());
  }
  std::string ToString() const override { return GetCurrentValueAsString(); }

 protected:
  ValueHandler(ValueType newSaveType, std::string key, T newDefaultValue)
      : PrefsValueHandler(newSaveType, std::move(key)), defaultValue(std::move(newDefaultValue)) {}

  // Reads the key from the store, or the default when absent.
  virtual T HandlePrefGet() const = 0;
  // Writes the value to the store (not flushed).
  virtual void HandlePrefSet(const T& value) = 0;

  mutable bool isAssigned = false;
  mutable T assignedValue{};

 private:
  static bool Same(const T& current, const T& next) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      // With no string held yet every new value counts as a change.
      return current.has_value() && current == next;
    } else {
      return current == next;
    }
  }
  static BoxedValue Box(const T& value) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      if (!value) return std::monostate{};
      return *value;
    } else {
      return value;
    }
  }
  T defaultValue;
};

// A bool stored as the integer 1 or 0; any non-zero integer reads as true.
class PrefBoolValueHandler final
    : public PrefsValueHandler::ValueHandler<bool, PrefBoolValueHandler> {
 public:
  static constexpr ValueType kSaveType = ValueType::Bool;

  PrefBoolValueHandler();
  explicit PrefBoolValueHandler(std::string key);
  PrefBoolValueHandler(std::string key, bool defaultValue);
  operator bool() const { return Value(); }

 protected:
  bool HandlePrefGet() const override;
  void HandlePrefSet(const bool& value) override;
};

class PrefIntValueHandler final : public PrefsValueHandler::ValueHandler<int, PrefIntValueHandler> {
 public:
  static constexpr ValueType kSaveType = ValueType::Int;

  PrefIntValueHandler();
  explicit PrefIntValueHandler(std::string key);
  PrefIntValueHandler(std::string key, int defaultValue);
  operator int() const { return Value(); }

 protected:
  int HandlePrefGet() const override;
  void HandlePrefSet(const int& value) override;
};

class PrefFloatValueHandler final
    : public PrefsValueHandler::ValueHandler<float, PrefFloatValueHandler> {
 public:
  static constexpr ValueType kSaveType = ValueType::Float;

  PrefFloatValueHandler();
  explicit PrefFloatValueHandler(std::string key);
  PrefFloatValueHandler(std::string key, float defaultValue);
  operator float() const { return Value(); }

 protected:
  float HandlePrefGet() const override;
  void HandlePrefSet(const float& value) override;
};

// A string that may be absent: std::nullopt is "no string" (the zero default). Writing no
// string removes the key, so it reads back as absent.
class PrefStringValueHandler final
    : public PrefsValueHandler::ValueHandler<std::optional<std::string>, PrefStringValueHandler> {
 public:
  static constexpr ValueType kSaveType = ValueType::String;

  PrefStringValueHandler();
  explicit PrefStringValueHandler(std::string key);
  PrefStringValueHandler(std::string key, std::optional<std::string> defaultValue);
  operator std::optional<std::string>() const { return Value(); }

 protected:
  std::optional<std::string> HandlePrefGet() const override;
  void HandlePrefSet(const std::optional<std::string>& value) override;
};

template <class T, class K>
K* PrefsValueHandler::GetOrAddHandler(const std::string& key, T defaultValue) {
  static_assert(std::is_base_of_v<ValueHandler<T, K>, K>, "K must be a ValueHandler<T, K>");
  if (PrefsValueHandler* found = FindHandler(key)) {
    if (K* typed = dynamic_cast<K*>(found)) return typed;
    LogWrongType(key, K::kSaveType, found->SaveType());
    return nullptr;
  }
  K* created = new K(key, std::move(defaultValue));
  AdoptHandler(created);
  return created;
}

}  // namespace core
