#include "core/game_consts.h"

#include "platform/engine/log.h"

namespace core {

namespace {
// Reads before writing so the key's handler carries the setting's default of 1 (on), not
// the 0 a set would give it: otherwise turning haptics off before ever reading it would
// match that 0, never be written, and come back on at the next launch.
void SetSetting(const char* key, int value) {
  PrefsValueHandler::GetInt(key, 1);
  PrefsValueHandler::SetInt(key, value);
}
}  // namespace

std::string GameConsts::Scenes::GetRaceScene(int raceId) {
  return (raceId <= 9 ? "Race 1.0" : "Race 1.") + std::to_string(raceId);
}

bool GameConsts::Prefs::IsFTUEActive() {
  const bool superPowerDone = PrefsValueHandler::GetInt(HasCompletedSuperPowerFTUE, 0) == 1;
  const bool beanDone = PrefsValueHandler::GetInt(HasCompletedBeanFTUE, 0) == 1;
  return !(superPowerDone && beanDone);
}

int GameConsts::Prefs::ReadCount(const std::string& key) {
  return PrefsValueHandler::GetInt(key, 0, PrefsValueHandler::CountRange);
}

int GameConsts::Prefs::AddToCount(const std::string& key, int count, int amount) {
  constexpr PrefsValueHandler::IntRange range = PrefsValueHandler::CountRange;
  const long long sum = static_cast<long long>(count) + amount;
  if (sum >= range.min && sum <= range.max) return static_cast<int>(sum);
  const int kept = sum < range.min ? range.min : range.max;
  platform::Log::Error("Pref [" + key + "]: " + std::to_string(count) + " + " +
                       std::to_string(amount) + " is outside " + std::to_string(range.min) +
                       " to " + std::to_string(range.max) + "; keeping " + std::to_string(kept) +
                       ".");
  return kept;
}

void GameConsts::Prefs::CompleteSideGoal() {
  PrefsValueHandler::SetInt(CompletedSideGoals,
                            AddToCount(CompletedSideGoals, ReadCount(CompletedSideGoals), 1));
}

bool GameConsts::Prefs::IsMusicOn() { return PrefsValueHandler::GetInt(MusicOn, 1) == 1; }
void GameConsts::Prefs::SetMusicOn(bool on) { SetSetting(MusicOn, on ? 1 : -1); }
bool GameConsts::Prefs::IsSoundOn() { return PrefsValueHandler::GetInt(SoundOn, 1) == 1; }
void GameConsts::Prefs::SetSoundOn(bool on) { SetSetting(SoundOn, on ? 1 : -1); }
bool GameConsts::Prefs::IsHapticsOn() { return PrefsValueHandler::GetInt(HapticsOn, 1) == 1; }
void GameConsts::Prefs::SetHapticsOn(bool on) { SetSetting(HapticsOn, on ? 1 : 0); }

}  // namespace core
