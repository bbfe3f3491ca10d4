/*
 * Keeps the music, sound and vibration switches in step with the stored preferences and with the
 * audio and haptics systems. Initialise hooks the buttons, then Start finds the entry for each
 * kind, shows the stored choice on it and applies it. A later press goes through Toggle, which
 * updates the entry's look and stores the choice, and its result goes to the matching Apply
 * method. The language button works apart from the switches, stepping through a list rebuilt at
 * each press.
 */
#include "screens/screen_settings.h"

#include "core/game_consts.h"
#include "fx/haptics_manager.h"
#include "localisation/loc_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenSettings);

using core::GameConsts;
using localisation::LocLanguages;
using localisation::LocManager;

namespace {
// ApplyMusic targets this category and ApplySound skips it, which keeps the two switches
// independent.
constexpr const char* kMusicCategory = "Music";
}  // namespace

void ScreenSettings::SettingsData::SetSettingActive(bool active) {
  IsOn = active;
  if (localisation::UILocLabelBase* label = Text.Get())
    label->SetCSVLineNo(active ? OnText : OffText);
  if (platform::UiImage* image = Icon.Get()) {
    const std::string& sprite = active ? OnIcon : OffIcon;
    // An empty sprite name leaves the icon as it is; a name the atlas lacks is only logged, and
    // the choice below is still stored.
    if (!sprite.empty() && !image->SetSprite(sprite))
      platform::Log::Warning("ScreenSettings: the icon's atlas has no sprite \"" + sprite + "\"");
  }
  // Music and sound are only stored here, and their volumes change in ApplyMusic and ApplySound.
  // An Invalid entry changes its look and stores nothing.
  switch (Type) {
    case SettingsType::Music:
      GameConsts::Prefs::SetMusicOn(active);
      break;
    case SettingsType::Audio:
      GameConsts::Prefs::SetSoundOn(active);
      break;
    case SettingsType::Haptics:
      fx::HapticsManager::SetHapticsEnabled(active);
      break;
    case SettingsType::Invalid:
      break;
  }
}

void ScreenSettings::Initialise() {
  ui::ScreenBase::Initialise();
  closeClick.Hook(closeButton.Get(), [this] { ButtonEvent_Close(); });
  creditsClick.Hook(creditsButton.Get(), [this] { ButtonEvent_OpenCredits(); });
  languageClick.Hook(languageButton.Get(), [this] { ButtonEvent_NextLanguage(); });
  // One hook per entry, at the same index; the slots of Invalid entries stay unhooked.
  toggleClicks.resize(settingsData.size());
  for (size_t i = 0; i < settingsData.size(); ++i) {
    switch (settingsData[i].Type) {
      case SettingsType::Music:
        toggleClicks[i].Hook(settingsData[i].Button.Get(), [this] { ButtonEvent_ToggleMusic(); });
        break;
      case SettingsType::Audio:
        toggleClicks[i].Hook(settingsData[i].Button.Get(), [this] { ButtonEvent_ToggleSound(); });
        break;
      case SettingsType::Haptics:
        toggleClicks[i].Hook(settingsData[i].Button.Get(), [this] { ButtonEvent_ToggleHaptics(); });
        break;
      case SettingsType::Invalid:
        break;
    }
  }
}

void ScreenSettings::OnDestroy() {
  closeClick.Release();
  creditsClick.Release();
  languageClick.Release();
  for (popup::ClickHook& hook : toggleClicks) hook.Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenSettings::Start() {
  // -1 marks a kind without an entry. A later entry replaces an earlier one of its kind: with
  // Music at 0 and 3, musicData ends as 3, and the buttons of both entries toggle entry 3.
  musicData = audioData = hapticsData = -1;
  for (size_t i = 0; i < settingsData.size(); ++i) {
    const int index = static_cast<int>(i);
    switch (settingsData[i].Type) {
      case SettingsType::Music:
        musicData = index;
        break;
      case SettingsType::Audio:
        audioData = index;
        break;
      case SettingsType::Haptics:
        hapticsData = index;
        break;
      case SettingsType::Invalid:
        break;
    }
  }
  // The stored choices (on unless stored otherwise), shown and written back, then applied.
  const bool music = GameConsts::Prefs::IsMusicOn();
  const bool sound = GameConsts::Prefs::IsSoundOn();
  const bool haptics = GameConsts::Prefs::IsHapticsOn();
  // This also replaces the IsOn value from content, so the first press flips the stored choice and
  // not the template's.
  if (musicData >= 0) settingsData[musicData].SetSettingActive(music);
  if (audioData >= 0) settingsData[audioData].SetSettingActive(sound);
  if (hapticsData >= 0) settingsData[hapticsData].SetSettingActive(haptics);
  // Applied outside the index checks, so a stored choice takes effect even when the screen has no
  // switch for it.
  ApplyMusic(music);
  ApplySound(sound);
  ApplyHaptics(haptics);
}

// The fallback is the stored preference, read by the caller before anything changes. Without an
// entry nothing is flipped, and the caller just applies the stored choice again.
bool ScreenSettings::Toggle(int index, bool fallback) {
  if (index < 0) return fallback;
  settingsData[static_cast<size_t>(index)].ToggleSetting();
  return settingsData[static_cast<size_t>(index)].IsOn;
}

void ScreenSettings::ButtonEvent_ToggleMusic() {
  ApplyMusic(Toggle(musicData, GameConsts::Prefs::IsMusicOn()));
}

void ScreenSettings::ButtonEvent_ToggleSound() {
  ApplySound(Toggle(audioData, GameConsts::Prefs::IsSoundOn()));
}

void ScreenSettings::ButtonEvent_ToggleHaptics() {
  ApplyHaptics(Toggle(hapticsData, GameConsts::Prefs::IsHapticsOn()));
}

void ScreenSettings::ApplyMusic(bool on) {
  platform::Audio::SetCategoryVolume(kMusicCategory, on ? 1.0f : 0.0f);
}

void ScreenSettings::ApplySound(bool on) {
  // Goes by the categories listed at the moment of the call, setting each one but music to full
  // volume or silence.
  for (const std::string& category : platform::Audio::Categories())
    if (category != kMusicCategory) platform::Audio::SetCategoryVolume(category, on ? 1.0f : 0.0f);
}

void ScreenSettings::ApplyHaptics(bool on) { fx::HapticsManager::SetHapticsEnabled(on); }

// English comes first and needs no font override, so the list is never empty; without a manager it
// is the only language offered.
std::vector<LocLanguages> ScreenSettings::OfferedLanguages() {
  std::vector<LocLanguages> offered{LocLanguages::English};
  if (!LocManager::HasInstance()) return offered;
  const LocManager* loc = LocManager::Instance();
  for (int i = 1; i < localisation::kLanguageCount; ++i) {
    const auto language = static_cast<LocLanguages>(i);
    if (loc->FontOverride(language)) offered.push_back(language);
  }
  return offered;
}

void ScreenSettings::ButtonEvent_NextLanguage() {
  if (!LocManager::HasInstance()) return;
  const std::vector<LocLanguages> offered = OfferedLanguages();
  const LocLanguages current = LocManager::Instance()->CurrentLanguage();
  // Stays 0, which is English, when the current language is not among those offered.
  size_t next = 0;
  // The remainder wraps the step: with three languages and the last one current, (2 + 1) % 3 gives
  // 0, back to English. The list holds at least English, so the divisor is never zero.
  for (size_t i = 0; i < offered.size(); ++i)
    if (offered[i] == current) next = (i + 1) % offered.size();
  LocManager::SetLanguage(offered[next]);
  // Takes no language itself, so it has to follow SetLanguage for the new choice to be the one
  // stored.
  LocManager::SaveLanguageSelection();
}

void ScreenSettings::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!closeButton) problems.push_back("field \"closeButton\": the settings screen needs it");
  // Invalid entries are exempt because Initialise hooks no button for them.
  for (size_t i = 0; i < settingsData.size(); ++i)
    if (settingsData[i].Type != SettingsType::Invalid && !settingsData[i].Button)
      problems.push_back("field \"settingsData[" + std::to_string(i) +
                         "].Button\": a switch needs its button");
}

}  // namespace screens
