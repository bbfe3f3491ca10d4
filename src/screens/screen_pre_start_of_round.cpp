#include "screens/screen_pre_start_of_round.h"

#include "localisation/loc_ids.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "progression/bean_manager.h"
#include "race/level_gameplay.h"
#include "screens/race_title.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenPreStartOfRound);

using localisation::LocIDs;

void ScreenPreStartOfRound::Initialise() {
  ui::ScreenBase::Initialise();
  continueClick.Hook(continueButton.Get(), [this] { ContinueToCountdown(); });
}

void ScreenPreStartOfRound::OnDestroy() {
  continueClick.Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenPreStartOfRound::Enable() {
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  // The gameplay music starts again from its beginning on every pre-start.
  if (platform::Audio::IsPlaying("Mus_Gameplay")) platform::Audio::Stop("Mus_Gameplay");
  platform::Audio::Stop("Mus_MainMenu");
  platform::Audio::Play("Mus_Gameplay");
  if (localisation::UILocLabelBase* title = titleText.Get())
    title->SetCSVLineNo(LocIDs::Title_Race_Number, std::vector<std::string>{RaceNumberText()});
  AssignBeansDefaultSuperPower();
}

void ScreenPreStartOfRound::AssignBeansDefaultSuperPower() {
  const progression::BeanData* bean = nullptr;
  if (const race::LevelGameplay* level = race::LevelGameplay::Instance()) bean = level->TrialBean();
  if (!bean && progression::BeanManager::HasInstance())
    bean = progression::BeanManager::Instance()->GetPlayerBeanData();
  LocIDs line = LocIDs::None;
  if (bean && bean->superPower != course::SuperPowerType::NONE)
    for (const SuperPowerName& entry : superPowerNames)
      if (entry.power == bean->superPower) line = entry.name;
  if (platform::Object* card = defaultBeanSuperPowerElement.Get())
    card->SetActive(line != LocIDs::None);
  if (line != LocIDs::None && defaultSuperPowerText) defaultSuperPowerText->SetCSVLineNo(line);
}

void ScreenPreStartOfRound::CheckConfiguration(std::vector<std::string>& problems) const {
  if (!continueButton)
    problems.push_back("field \"continueButton\": the pre-start screen needs its start button");
}

}  // namespace screens
