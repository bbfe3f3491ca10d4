/*
 * Keeps a cache of preference values in front of the platform's store. A static get or set looks
 * up the key's handler, makes one if there is none, and works on its cached value, which the first
 * read fills through HandlePrefGet. A changed value puts its handler on s_dirtyPrefs;
 * SaveAllDirtyPrefs passes the listed values that are still dirty to HandlePrefSet and then
 * flushes once. The lists, the key index and the generation counter are shared by all handlers and
 * have no lock, so they must not be used from two threads at once.
 */
#include "core/prefs_value_handler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/engine/log.h"
#include "platform/engine/number_text.h"
#include "platform/storage/preferences_store.h"

namespace core {

// The order matters: when two handlers have the same key, the one listed first answers for it. The
// pointers do not own their handlers.
std::vector<PrefsValueHandler*> PrefsValueHandler::s_allPrefs;
std::vector<PrefsValueHandler*> PrefsValueHandler::s_dirtyPrefs;

namespace {

// Handlers made by the static operations. Deliberately never destroyed at exit: they live
// for the whole run, and tearing them down during static destruction would race the log.
std::vector<std::unique_ptr<PrefsValueHandler>>& OwnedHandlers() {
  static auto* owned = new std::vector<std::unique_ptr<PrefsValueHandler>>();
  return *owned;
}

// The first registered handler of each key, so that a lookup does not walk every handler.
// Built from s_allPrefs when first needed; a new handler joins it, and a change that could
// make another handler the first of its key (a destroyed or renamed one) drops it until the
// next lookup. Never destroyed, like the owned handlers, so late destructors can still use it.
struct HandlerIndex {
  std::unordered_map<std::string, PrefsValueHandler*> firstByKey;
  bool valid = false;
};
HandlerIndex& Index() {
  static auto* index = new HandlerIndex();
  return *index;
}
// The map is emptied as well as marked invalid, because the rebuild uses emplace, which keeps an
// existing entry; an old pointer left here would win over the right handler.
void DropIndex() {
  HandlerIndex& index = Index();
  index.valid = false;
  index.firstByKey.clear();
}

const char* TypeName(PrefsValueHandler::ValueType type) {
  switch (type) {
    case PrefsValueHandler::ValueType::Bool:
      return "bool";
    case PrefsValueHandler::ValueType::Int:
      return "int";
    case PrefsValueHandler::ValueType::Float:
      return "float";
    case PrefsValueHandler::ValueType::String:
      return "string";
  }
  return "unknown";
}

}  // namespace

PrefsValueHandler::PrefsValueHandler(ValueType newSaveType, std::string key)
    : prefKey(std::move(key)), saveType(newSaveType) {
  s_allPrefs.push_back(this);
  ++s_generation;
  HandlerIndex& index = Index();
  // With the index dropped there is nothing to add: the next lookup rebuilds it from s_allPrefs,
  // which already holds this handler. The key is read from prefKey because the parameter has been
  // moved from.
  if (index.valid) index.firstByKey.emplace(prefKey, this);  // an earlier one keeps the key
}

// An unsaved value is reported but not written: the derived part that holds the value and knows
// how to store it is already gone when this body runs.
PrefsValueHandler::~PrefsValueHandler() {
  if (isDirty) {
    platform::Log::Error(
        "PrefsValueHandler handling Pref [" + prefKey +
        "] has been destroyed before it could save itself to the Prefs. Was this intentional?");
  }
  std::erase(s_allPrefs, this);
  ++s_generation;
  HandlerIndex& index = Index();
  if (index.valid) {
    const auto found = index.firstByKey.find(prefKey);
    // Only the handler that answers for its key forces a rebuild. If two share a key and the first
    // goes, the next lookup finds the second; if the second goes, the index is still right.
    if (found != index.firstByKey.end() && found->second == this) DropIndex();
  }
  // A destroyed handler must not be left behind for the next save to touch.
  std::erase(s_dirtyPrefs, this);
}

void PrefsValueHandler::MarkDirty() {
  isDirty = true;
  // The list is searched instead of trusting the flag, because a handler's own Save clears the
  // flag but leaves the handler listed. Without the search, a later change would list it twice.
  if (std::find(s_dirtyPrefs.begin(), s_dirtyPrefs.end(), this) == s_dirtyPrefs.end())
    s_dirtyPrefs.push_back(this);
}

bool PrefsValueHandler::FlushStore() { return platform::CurrentPreferences().Flush(); }

// The whole index goes because both keys may change hands: another handler may now be first for
// the old key, and this one may be older than the current first for the new key. The cached value
// and dirty flag stay, so a pending value is written under the new key. What the store holds under
// the old key is not removed.
void PrefsValueHandler::SetPrefKey(std::string key) {
  prefKey = std::move(key);
  ++s_generation;
  DropIndex();
}

PrefsValueHandler* PrefsValueHandler::FindHandler(const std::string& key) {
  HandlerIndex& index = Index();
  if (!index.valid) {
    index.firstByKey.reserve(s_allPrefs.size());
    // Walks in creation order, and emplace ignores a key already present, so the earliest handler
    // of a key wins.
    for (PrefsValueHandler* handler : s_allPrefs)
      index.firstByKey.emplace(handler->PrefKey(), handler);
    index.valid = true;
  }
  const auto found = index.firstByKey.find(key);
  return found == index.firstByKey.end() ? nullptr : found->second;
}

// Takes ownership, so the pointer must come from new and have no other owner.
void PrefsValueHandler::AdoptHandler(PrefsValueHandler* handler) {
  OwnedHandlers().emplace_back(handler);
}

void PrefsValueHandler::LogWrongType(const std::string& key, ValueType requested,
                                     ValueType registered) {
  platform::Log::Error(std::string("PrefsValueHandler.GetOrAddHandler invoked for Pref [") + key +
                       "] as " + TypeName(requested) +
                       ". However that Pref is already handled as " + TypeName(registered) + ".");
}

std::string PrefsValueHandler::BoxedValueToString(const BoxedValue& value) {
  struct Visitor {
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return platform::ShortestText(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(std::monostate) const { return {}; }
  };
  return std::visit(Visitor{}, value);
}

// --- Static operations ---

bool PrefsValueHandler::HasKey(const std::string& key) {
  return platform::CurrentPreferences().HasKey(key);
}

int PrefsValueHandler::GetInt(const std::string& key, int defaultValue) {
  auto* handler = GetOrAddHandler<int, PrefIntValueHandler>(key, defaultValue);
  return handler ? handler->Value() : defaultValue;
}

int PrefsValueHandler::GetInt(const std::string& key, int defaultValue, IntRange range) {
  if (range.min > range.max) {
    platform::Log::Error("PrefsValueHandler.GetInt for Pref [" + key + "]: the range " +
                         std::to_string(range.min) + " to " + std::to_string(range.max) +
                         " is empty; reading the value unchecked.");
    return GetInt(key, defaultValue);
  }
  auto* handler = GetOrAddHandler<int, PrefIntValueHandler>(key, defaultValue);
  if (handler == nullptr) return defaultValue;
  const int value = handler->Value();
  if (range.Contains(value)) return value;
  // The handler's default may differ from defaultValue, as an earlier call may have made the
  // handler. With a range of 0 to 10, a handler default of 3 and a stored 50, this call logs the
  // error and returns 3; the next call finds 3 in the cache and logs nothing.
  const int fallback =
      range.Contains(handler->DefaultValue()) ? handler->DefaultValue() : defaultValue;
  platform::Log::Error("Pref [" + key + "] holds " + std::to_string(value) + ", outside " +
                       std::to_string(range.min) + " to " + std::to_string(range.max) + "; using " +
                       std::to_string(fallback) + " instead.");
  handler->ReplaceCachedValue(fallback);
  return fallback;
}

float PrefsValueHandler::GetFloat(const std::string& key, float defaultValue) {
  auto* handler = GetOrAddHandler<float, PrefFloatValueHandler>(key, defaultValue);
  return handler ? handler->Value() : defaultValue;
}

bool PrefsValueHandler::GetBool(const std::string& key, bool defaultValue) {
  auto* handler = GetOrAddHandler<bool, PrefBoolValueHandler>(key, defaultValue);
  return handler ? handler->Value() : defaultValue;
}

std::string PrefsValueHandler::GetString(const std::string& key,
                                         std::optional<std::string> defaultValue) {
  auto* handler =
      GetOrAddHandler<std::optional<std::string>, PrefStringValueHandler>(key, defaultValue);
  const std::optional<std::string>& value = handler ? handler->Value() : defaultValue;
  return value.value_or(std::string());
}

// The 0 becomes the handler's default if this call creates it, and a later GetInt with another
// default does not change that. Setting 0 on a key absent from the store equals that default, so
// nothing becomes dirty and no key is written.
void PrefsValueHandler::SetInt(const std::string& key, int value) {
  if (auto* handler = GetOrAddHandler<int, PrefIntValueHandler>(key, 0)) handler->SetValue(value);
}

void PrefsValueHandler::SetFloat(const std::string& key, float value) {
  if (auto* handler = GetOrAddHandler<float, PrefFloatValueHandler>(key, 0.0f))
    handler->SetValue(value);
}

void PrefsValueHandler::SetBool(const std::string& key, bool value) {
  if (auto* handler = GetOrAddHandler<bool, PrefBoolValueHandler>(key, false))
    handler->SetValue(value);
}

// With no default string, setting even an empty string on an absent key counts as a change and is
// saved.
void PrefsValueHandler::SetString(const std::string& key, const std::string& value) {
  if (auto* handler =
          GetOrAddHandler<std::optional<std::string>, PrefStringValueHandler>(key, std::nullopt))
    handler->SetValue(value);
}

bool PrefsValueHandler::SaveAllDirtyPrefs() {
  if (s_dirtyPrefs.empty()) return false;
  std::vector<PrefsValueHandler*> written;
  for (PrefsValueHandler* handler : s_dirtyPrefs) {
    if (handler == nullptr) continue;
    // A listed handler that has since saved itself answers NotModified and is left out.
    if (handler->SaveInternal() == SaveResult::Saved) written.push_back(handler);
  }
  // Must come before the MarkDirty calls below, which list the handlers again after a failed
  // flush; clearing later would lose them while their flags stay set.
  s_dirtyPrefs.clear();
  if (written.empty()) return false;
  if (FlushStore()) return true;
  // The values are only in the store's memory: keep them dirty, in their order, so the
  // next save point writes and flushes them again even if nothing else changes.
  for (PrefsValueHandler* handler : written) handler->MarkDirty();
  return false;
}

// Differs from GetCurrentPrefsValues for dirty handlers: with 3 in the store and an unsaved 5 in
// the cache, this reports 3 and the other reports 5.
std::vector<PrefsValueHandler::PrefDetails> PrefsValueHandler::GetSavedPrefs() {
  std::vector<PrefDetails> details;
  details.reserve(s_allPrefs.size());
  for (const PrefsValueHandler* handler : s_allPrefs)
    details.push_back({handler->PrefKey(), handler->SaveType(), handler->GetPrefValue()});
  return details;
}

std::vector<PrefsValueHandler::PrefDetails> PrefsValueHandler::GetCurrentPrefsValues() {
  std::vector<PrefDetails> details;
  details.reserve(s_allPrefs.size());
  for (const PrefsValueHandler* handler : s_allPrefs)
    details.push_back({handler->PrefKey(), handler->SaveType(), handler->GetCurrentValue()});
  return details;
}

void PrefsValueHandler::ResetForTests() {
  auto& owned = OwnedHandlers();
  // The flags are cleared first because the destructors run by the next line log an error for a
  // dirty handler.
  for (auto& handler : owned) handler->ClearDirty();
  owned.clear();
  // Handlers owned elsewhere are still listed at this point. They stay alive but unregistered, and
  // their destructors later find nothing to erase.
  s_allPrefs.clear();
  ++s_generation;
  DropIndex();
  s_dirtyPrefs.clear();
}

// --- Concrete handlers ---

PrefBoolValueHandler::PrefBoolValueHandler() : PrefBoolValueHandler(std::string(), false) {}
PrefBoolValueHandler::PrefBoolValueHandler(std::string key)
    : PrefBoolValueHandler(std::move(key), false) {}
PrefBoolValueHandler::PrefBoolValueHandler(std::string key, bool newDefaultValue)
    : ValueHandler(kSaveType, std::move(key), newDefaultValue) {}

// Runs for the first read of the value and again when GetPrefValue is asked while dirty, so the
// HandlePrefGet methods must leave the cache alone.
bool PrefBoolValueHandler::HandlePrefGet() const {
  return platform::CurrentPreferences().GetInt(PrefKey(), DefaultValue() ? 1 : 0) != 0;
}

void PrefBoolValueHandler::HandlePrefSet(const bool& value) {
  platform::CurrentPreferences().SetInt(PrefKey(), value ? 1 : 0);
}

PrefIntValueHandler::PrefIntValueHandler() : PrefIntValueHandler(std::string(), 0) {}
PrefIntValueHandler::PrefIntValueHandler(std::string key)
    : PrefIntValueHandler(std::move(key), 0) {}
PrefIntValueHandler::PrefIntValueHandler(std::string key, int newDefaultValue)
    : ValueHandler(kSaveType, std::move(key), newDefaultValue) {}

// The default is taken at the moment of reading. Once the value is cached, SetDefaultValue no
// longer changes what Value returns.
int PrefIntValueHandler::HandlePrefGet() const {
  return platform::CurrentPreferences().GetInt(PrefKey(), DefaultValue());
}

void PrefIntValueHandler::HandlePrefSet(const int& value) {
  platform::CurrentPreferences().SetInt(PrefKey(), value);
}

PrefFloatValueHandler::PrefFloatValueHandler() : PrefFloatValueHandler(std::string(), 0.0f) {}
PrefFloatValueHandler::PrefFloatValueHandler(std::string key)
    : PrefFloatValueHandler(std::move(key), 0.0f) {}
PrefFloatValueHandler::PrefFloatValueHandler(std::string key, float newDefaultValue)
    : ValueHandler(kSaveType, std::move(key), newDefaultValue) {}

float PrefFloatValueHandler::HandlePrefGet() const {
  return platform::CurrentPreferences().GetFloat(PrefKey(), DefaultValue());
}

void PrefFloatValueHandler::HandlePrefSet(const float& value) {
  platform::CurrentPreferences().SetFloat(PrefKey(), value);
}

PrefStringValueHandler::PrefStringValueHandler()
    : PrefStringValueHandler(std::string(), std::nullopt) {}
PrefStringValueHandler::PrefStringValueHandler(std::string key)
    : PrefStringValueHandler(std::move(key), std::nullopt) {}
PrefStringValueHandler::PrefStringValueHandler(std::string key,
                                               std::optional<std::string> newDefaultValue)
    : ValueHandler(kSaveType, std::move(key), std::move(newDefaultValue)) {}

std::optional<std::string> PrefStringValueHandler::HandlePrefGet() const {
  const platform::PreferencesStore& store = platform::CurrentPreferences();
  // Without this check, an absent key with no default would come back as an empty string instead
  // of std::nullopt.
  if (!store.HasKey(PrefKey())) return DefaultValue();
  return store.GetString(PrefKey(), DefaultValue().value_or(std::string()));
}

void PrefStringValueHandler::HandlePrefSet(const std::optional<std::string>& value) {
  // SetString always supplies a string, so the delete branch serves handlers whose holder sets
  // std::nullopt directly.
  if (value)
    platform::CurrentPreferences().SetString(PrefKey(), *value);
  else
    platform::CurrentPreferences().DeleteKey(PrefKey());
}

}  // namespace core
