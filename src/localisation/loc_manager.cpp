/*
 * Holds the string table, the font overrides and the current language, and answers text lookups
 * from them. Initialise fills the tables, then Start picks the stored or the device's language and
 * refreshes the labels. The static functions reach the shared instance through Current and give an
 * empty or null result without one. Line numbers count from 1 and pass IsValidCSVLineNo before
 * they index allText. A language change takes effect through SetLanguage but is stored only by
 * SaveLanguageSelection.
 */
#include "localisation/loc_manager.h"

#include <filesystem>

#include "core/prefs_value_handler.h"
#include "core/service_slot.h"
#include "localisation/device_language.h"
#include "localisation/text_callout_service.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/sdk/device_language.h"

namespace localisation {

SK_REGISTER_COMPONENT(LocManager);

namespace {
constexpr core::PrefsValueHandler::IntRange kLanguageRange{0, kLanguageCount - 1};

// An enum can hold any number after a cast, so this guards each use of a language as an index into
// fontOverrides or as a table lookup.
bool IsLanguage(LocLanguages language) {
  const int value = static_cast<int>(language);
  return value >= kLanguageRange.min && value <= kLanguageRange.max;
}
}  // namespace

// Texts asked for outside a running engine (a tool, a test without a scene) are empty
// rather than fatal.
LocManager* LocManager::Current() {
  if (!platform::Engine::HasCurrent()) return nullptr;
  return Instance();
}

void LocManager::Initialise() {
  LoadFontOverrides();
  allText = GetLanguageStrings();
}

void LocManager::Start() {
  // The device's language is only the default for a missing choice; nothing is written here, so it
  // is asked for again at the next start until the player chooses.
  const int stored = core::PrefsValueHandler::GetInt(
      prefsKey, static_cast<int>(GetInstalledLanguage()), kLanguageRange);
  currentLanguage = static_cast<LocLanguages>(stored);
  // Labels are refreshed now because the language was not known when Initialise loaded the table.
  RefreshAllLocalizedText();
}

void LocManager::Update() {
  if (platform::Input::GetKeyDown(platform::KeyCode::BackQuote)) SwitchToNextLanguage();
}

void LocManager::SwitchToNextLanguage() {
  // Wraps from the last language to the first: Arabic gives (12 + 1) % 13 = 0, English.
  const auto next =
      static_cast<LocLanguages>((static_cast<int>(currentLanguage) + 1) % kLanguageCount);
  // Has to come before the save, which stores whatever currentLanguage holds.
  SetLanguage(next);
  SaveLanguageSelection();
  if (ITextCalloutService* callouts = core::ServiceSlot<ITextCalloutService>::Current())
    callouts->SpawnScreenText("Changed language to: " + platform::EnumName(next));
}

std::vector<LanguageStrings> LocManager::GetLanguageStrings() {
  std::string text, problem;
  if (!platform::Content::LoadTextResource(locFileName, text, problem)) {
    platform::Log::Error(std::string("Could not open CSV file Resources/") + locFileName +
                         ". Re-import it as a text asset: " + problem);
    return {};
  }
  // The table parsed last, kept with its text: every boot of a series reads the same file.
  static std::string parsedText;
  static std::vector<LanguageStrings> parsed;
  // The emptiness test keeps an empty file from matching the still empty cache, so it goes to the
  // parser and its outcome is handled there. A hit returns a copy, leaving the cache untouched by
  // the caller.
  if (!parsedText.empty() && text == parsedText) return parsed;
  std::string error;
  auto table = ParseLanguageStrings(text, error);
  if (!table) {
    platform::Log::Error(error);
    return {};
  }
  // The cache is replaced only after a successful parse, so a broken table does not displace the
  // last good one.
  parsed = std::move(*table);
  parsedText = std::move(text);
  return parsed;
}

void LocManager::LoadFontOverrides() {
  std::string missing;
  for (const auto& entry : platform::EnumEntries<LocLanguages>()) {
    const std::string name = "Localisation/" + std::string(entry.name) + "_FontOverride";
    auto& slot = fontOverrides[static_cast<size_t>(entry.value)];
    // Cleared first, so that loading again does not keep an override whose file has gone.
    slot = {};
    std::error_code ec;
    const auto file = platform::Content::Root() / "data" / (name + ".json");
    if (std::filesystem::is_regular_file(file, ec)) {
      std::vector<std::string> errors;
      slot = platform::DataRef<FontOverrideScriptable>::Load(name, errors);
      for (const auto& e : errors) platform::Log::Error(e);
      // An asset with any error is dropped whole; the language then counts as having no override
      // instead of using half-read values.
      if (!errors.empty()) slot = {};
    }
    // English is left out of the warning, as it is expected to do without an override.
    if (!slot && entry.value != LocLanguages::English) missing += ", " + std::string(entry.name);
  }
  if (!missing.empty()) platform::Log::Warning("No FontOverride found for " + missing);
}

const FontOverrideScriptable* LocManager::FontOverride(LocLanguages language) const {
  if (!IsLanguage(language)) return nullptr;
  return fontOverrides[static_cast<size_t>(language)].Get();
}

bool LocManager::IsValidCSVLineNo(int csvLineNo) {
  const LocManager* manager = Current();
  if (!manager) return false;
  return csvLineNo > 0 && csvLineNo <= static_cast<int>(manager->allText.size());
}

// Fails quietly, unlike the overload that takes a language. The output is cleared first, so a
// failed call leaves "" and not the caller's earlier text.
bool LocManager::Get(int csvLineNo, std::string& output) {
  output.clear();
  if (!IsValidCSVLineNo(csvLineNo)) return false;
  const LocManager* manager = Current();
  output = manager->allText[static_cast<size_t>(csvLineNo - 1)].Get(manager->currentLanguage);
  return true;
}

std::string LocManager::Get(int csvLineNo) {
  std::string text;
  Get(csvLineNo, text);
  return text;
}

// Reads a given language without touching the current one, and logs which of the two arguments was
// wrong.
std::string LocManager::Get(LocIDs locID, LocLanguages language) {
  const int line = static_cast<int>(locID);
  if (!IsLanguage(language)) {
    platform::Log::Error("LocManager.Get invoked. However there is no language number " +
                         std::to_string(static_cast<int>(language)));
    return "";
  }
  if (!IsValidCSVLineNo(line)) {
    platform::Log::Error("LocManager.Get invoked. However the table has no line " +
                         std::to_string(line));
    return "";
  }
  // Current() cannot be null here: IsValidCSVLineNo has already returned false if there is no
  // manager.
  return Current()->allText[static_cast<size_t>(line - 1)].Get(language);
}

namespace {
// Logs an unknown name once, so the callers only have to turn the missing id into an empty text.
std::optional<LocIDs> ParseLocID(std::string_view name) {
  auto id = platform::EnumFromName<LocIDs>(name);
  if (!id)
    platform::Log::Error(
        "LocManager.Get invoked. However LocIDs does not contain a definition for " +
        std::string(name) + ".");
  return id;
}
}  // namespace

std::string LocManager::Get(std::string_view locIDName) {
  const auto id = ParseLocID(locIDName);
  return id ? Get(*id) : std::string();
}

std::string LocManager::Get(std::string_view locIDName, LocLanguages language) {
  const auto id = ParseLocID(locIDName);
  return id ? Get(*id, language) : std::string();
}

std::string LocManager::Get(LocIDs locID, const std::vector<std::string>& subStrings) {
  return GetWithSubstrings(locID, subStrings);
}

std::string LocManager::GetWithSubstrings(LocIDs locID,
                                          const std::vector<std::string>& substrings) {
  const std::string text = Get(locID);
  // Without substrings the text goes back exactly as the table has it, any placeholders included.
  if (substrings.empty()) return text;
  return FillPlaceholders(text, substrings);
}

// Looks up each id first and keeps their order, so every text fills the place its id had, then
// hands over to the string version.
std::string LocManager::GetWithSubstrings(LocIDs locID, std::span<const LocIDs> substrings) {
  std::vector<std::string> texts;
  texts.reserve(substrings.size());
  for (LocIDs id : substrings) texts.push_back(Get(id));
  return GetWithSubstrings(locID, texts);
}

// Changes the language for this run only. A number outside the range is logged and the current
// language stays.
void LocManager::SetLanguage(LocLanguages language) {
  if (!IsLanguage(language)) {
    platform::Log::Error("LocManager.SetLanguage invoked. However there is no language number " +
                         std::to_string(static_cast<int>(language)));
    return;
  }
  LocManager* manager = Current();
  if (!manager) return;
  // Set before the refresh, so labels that ask for their text during it get the new language.
  manager->currentLanguage = language;
  RefreshAllLocalizedText();
}

void LocManager::SaveLanguageSelection() {
  const LocManager* manager = Current();
  if (!manager) return;
  const int value = static_cast<int>(manager->currentLanguage);
  auto* handler =
      core::PrefsValueHandler::GetOrAddHandler<int, core::PrefIntValueHandler>(prefsKey, value);
  if (!handler) return;
  // A choice equal to the value read at start (the device's language while nothing is
  // stored) is stored too: the player picked it, so a later change of the device's
  // language must not replace it.
  if (!core::PrefsValueHandler::HasKey(prefsKey) && handler->Value() == value)
    handler->ReplaceCachedValue(value == 0 ? 1 : 0);
  handler->SetValue(value);
  core::PrefsValueHandler::SaveAllDirtyPrefs();
}

void LocManager::RefreshAllLocalizedText() {
  // Reaches the labels found at this moment; one created later has to fetch its own text.
  for (UILocLabelBase* label : platform::FindObjectsOfType<UILocLabelBase>()) label->Refresh();
}

bool LocManager::IsLanguageRightToLeft() {
  const LocManager* manager = Current();
  return manager && IsLanguageRightToLeft(manager->currentLanguage);
}

// Null covers both no manager and no override for the current language; the two font name getters
// below turn either into "".
const FontOverrideScriptable* LocManager::GetOverrideFont() {
  const LocManager* manager = Current();
  return manager ? manager->FontOverride(manager->currentLanguage) : nullptr;
}

std::string LocManager::GetLanguageOverrideFont() {
  const FontOverrideScriptable* fontOverride = GetOverrideFont();
  return fontOverride ? fontOverride->font : std::string();
}

std::string LocManager::GetLanguageOverrideRichTextFont() {
  const FontOverrideScriptable* fontOverride = GetOverrideFont();
  return fontOverride ? fontOverride->richTextFont : std::string();
}

// Gives a valid language for any locale, since unlisted ones become English, which makes it fit as
// the default in Start.
LocLanguages LocManager::GetInstalledLanguage() {
  return LanguageForSystemLanguage(SystemLanguageFromLocale(platform::DeviceLanguage::Locale()));
}

}  // namespace localisation
