#pragma once
// ScreenSettings: the music, sound and vibration switches, the language and the credits.
// Each switch shows its on or off text and icon, stores its choice at once ("MusicOn" and
// "SoundOn" as 1 or -1, "HapticsOn" as 1 or 0) and applies it: music mutes the audio
// category "Music", sound every other category, vibration switches the haptics manager.
// The stored choices are read and applied before the screen's first update — when the
// screen is loaded with the race scene, disabled — so they hold from the game's start.
//
// The language button steps to the next language the interface font can show (English
// and those with a font override), switches every label to it and stores the choice.
// Close and credits raise Close_OnPress and Credits_OnPress, which the race flow binds.
//
// Its template is content/templates/screens/ScreenSettings.json; its default button closes.
#include <string>
#include <vector>

#include "localisation/loc_ids.h"
#include "localisation/loc_languages.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_image.h"
#include "race/race_flow_screens.h"
#include "screens/popup_common.h"
#include "ui/screen_base.h"

namespace screens {

enum class SettingsType { Invalid = 0, Music = 1, Audio = 2, Haptics = 3 };

}  // namespace screens

#define SK_SETTINGS_TYPE(V) SK_ENUM_VALUE(screens::SettingsType, V)
SK_ENUM_NAMES(screens::SettingsType, SK_SETTINGS_TYPE(Invalid), SK_SETTINGS_TYPE(Music),
              SK_SETTINGS_TYPE(Audio), SK_SETTINGS_TYPE(Haptics));
#undef SK_SETTINGS_TYPE

namespace screens {

class ScreenSettings : public ui::ScreenBase, public race::ISettingsScreen {
 public:
  using SettingsType = screens::SettingsType;

  // One switch: its kind, its label and icon with their on and off looks, its button.
  struct SettingsData {
    static void DescribeFields(platform::FieldTable<SettingsData>& t) {
      t.Add("Type", &SettingsData::Type)
          .Add("Text", &SettingsData::Text)
          .Add("OnText", &SettingsData::OnText)
          .Add("OffText", &SettingsData::OffText)
          .Add("Icon", &SettingsData::Icon)
          .Add("OnIcon", &SettingsData::OnIcon)
          .Add("OffIcon", &SettingsData::OffIcon)
          .Add("IsOn", &SettingsData::IsOn)
          .Add("Button", &SettingsData::Button);
    }
    SettingsType Type = SettingsType::Invalid;
    platform::Ref<localisation::UILocLabelBase> Text;
    localisation::LocIDs OnText = localisation::LocIDs::None;
    localisation::LocIDs OffText = localisation::LocIDs::None;
    platform::Ref<platform::UiImage> Icon;
    std::string OnIcon;  // sprites of the icon's atlas
    std::string OffIcon;
    bool IsOn = true;
    platform::Ref<platform::Object> Button;  // toggles this entry

    // Shows the on or off look and stores the choice (by its type).
    void SetSettingActive(bool active);
    void ToggleSetting() { SetSettingActive(!IsOn); }
  };

  static void DescribeFields(platform::FieldTable<ScreenSettings>& t) {
    ui::ScreenBase::DescribeFields(t);
    t.Add("settingsData", &ScreenSettings::settingsData)
        .Add("closeButton", &ScreenSettings::closeButton)
        .Add("creditsButton", &ScreenSettings::creditsButton)
        .Add("languageButton", &ScreenSettings::languageButton);
  }

  std::vector<SettingsData> settingsData;
  platform::Ref<platform::Object> closeButton;
  platform::Ref<platform::Object> creditsButton;
  platform::Ref<platform::Object> languageButton;

  void ButtonEvent_Close() { Close_OnPress.Invoke(); }
  void ButtonEvent_OpenCredits() { Credits_OnPress.Invoke(); }
  void ButtonEvent_ToggleMusic();
  void ButtonEvent_ToggleSound();
  void ButtonEvent_ToggleHaptics();
  // The next language the interface can show, applied and stored.
  void ButtonEvent_NextLanguage();

  // The entries of each kind (the last of its kind in settingsData); nullptr without one.
  const SettingsData* MusicData() const { return Entry(musicData); }
  const SettingsData* AudioData() const { return Entry(audioData); }
  const SettingsData* HapticsData() const { return Entry(hapticsData); }

  // The audio categories and the haptics manager follow the choices.
  static void ApplyMusic(bool on);
  static void ApplySound(bool on);
  static void ApplyHaptics(bool on);
  // English and the languages with a font override, in LocLanguages order.
  static std::vector<localisation::LocLanguages> OfferedLanguages();

  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override;
  void Start() override;
  void OnDestroy() override;

 private:
  const SettingsData* Entry(int index) const {
    return index < 0 ? nullptr : &settingsData[static_cast<size_t>(index)];
  }
  // Toggles the entry at `index` (when there is one) and returns its state.
  bool Toggle(int index, bool fallback);

  int musicData = -1;
  int audioData = -1;
  int hapticsData = -1;
  popup::ClickHook closeClick, creditsClick, languageClick;
  std::vector<popup::ClickHook> toggleClicks;
};

}  // namespace screens
