#include "race/level_gameplay.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "racers/path_follower_obstruction.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/screen_type.h"

namespace race {

SK_REGISTER_COMPONENT(LevelGameplay);

LevelGameplay* LevelGameplay::Instance() { return s_instance.Get(); }

void LevelGameplay::SetGameplayActive(bool active) {
  platform::Time::SetTimeScale(active ? 1.0f : 0.0f);
  gameplayActive = active;
}

void LevelGameplay::Awake() {
  s_instance = this;
  racers::IRaceLevel::Register(*this, *this);
}

void LevelGameplay::Start() {
  allBeans.clear();
  // Course objects that run on paths (a chasing fire) move like racers but do not race.
  std::vector<racers::PathFollower*> found;
  for (racers::PathFollower* racer : platform::FindObjectsOfType<racers::PathFollower>())
    if (!dynamic_cast<racers::PathFollowerObstruction*>(racer)) found.push_back(racer);
  for (racers::PathFollower* racer : found)
    if (racer->IsPlayer()) allBeans.emplace_back(racer);
  for (racers::PathFollower* racer : found)
    if (!racer->IsPlayer()) allBeans.emplace_back(racer);
  firstPlayer =
      !allBeans.empty() && allBeans.front()->IsPlayer() ? allBeans.front().Get() : nullptr;
  player = platform::FindObjectOfType<racers::PathFollowerPlayer>();
  if (racers::PathFollowerPlayer* p = player.Get())
    finishLineToken = p->OnFinishedLineReached.Subscribe([this] { OnFinishLineReached(); });
}

const racers::PathFollower* LevelGameplay::PlayerRacer() const {
  // Which racers are players never changes, and nothing before the first player is one:
  // while it lives it is the answer the list would give.
  if (const racers::PathFollower* first = firstPlayer.Get()) return first;
  return IRaceLevel::PlayerRacer();
}

int LevelGameplay::TotalBotsFinishedRace() const {
  int finished = 0;
  for (const auto& bean : allBeans)
    if (const racers::PathFollower* racer = bean.Get();
        racer && !racer->IsPlayer() && racer->HasFinishedRace())
      ++finished;
  return finished;
}

void LevelGameplay::PlayerLostRace() {
  playerHasLostRace = true;
  ++consecutiveLoses;
  gameplayActive = false;
  TransitionToEndOfRound();
  platform::Audio::Play("Music_Gameplay_Lose");
  platform::Audio::Stop("Mus_Gameplay");
}

void LevelGameplay::TransitionToEndOfRound() {
  if (roundEnded) return;
  roundEnded = true;
  OnRoundEnded.Invoke();
}

void LevelGameplay::OnFinishLineReached() {
  platform::Audio::StopCategory("Superpower");
  platform::Audio::Play("UI_EndOfRace");
  platform::Audio::Stop("Mus_Gameplay");
  platform::Audio::Play("MUS_Gameplay_EndSting");
  if (core::GameManager::HasInstance()) core::GameManager::Instance()->Save();
}

void LevelGameplay::ResetLevel() {
  if (racers::PathFollowerPlayer* p = player.Get()) p->ResetCamera();
  ResetBeans();
  playerHasLostRace = false;
  roundEnded = false;
}

void LevelGameplay::ResetBeans() {
  for (const auto& bean : allBeans)
    if (racers::PathFollower* racer = bean.Get()) racer->ResetBean();
}

int LevelGameplay::NumberOfBots() const {
  int bots = 0;
  for (const auto& ref : allBeans)
    if (const racers::PathFollower* racer = ref.Get(); racer && !racer->IsPlayer()) ++bots;
  return bots;
}

void LevelGameplay::Update() {
  if (!countdownBegun) {
    BeginCountdown();
  } else if (countingDown) {
    countdownElapsed += platform::Time::DeltaTime();
    PlayCountdownBeep();
  }
  if (countingDown && countdownElapsed >= countdownTime) FinishCountdown();
  if (gameplayActive) UpdateBeanPodiumPosition();
}

void LevelGameplay::UpdateBeanPodiumPosition() {
  if (NumberOfBots() == 0) return;
  rankScratch.clear();
  for (const auto& ref : allBeans)
    if (racers::PathFollower* racer = ref.Get())
      rankScratch.emplace_back(racer->RaceProgress(), racer);
  // By the share of the course run, furthest first (only the shares are compared: the
  // order is the one the same comparisons always give).
  std::sort(rankScratch.begin(), rankScratch.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < rankScratch.size(); ++i)
    if (!rankScratch[i].second->HasFinishedRace())
      rankScratch[i].second->SetPodiumPosition(static_cast<int>(i) + 1);
}

void LevelGameplay::OnDestroy() {
  if (racers::PathFollowerPlayer* p = player.Get())
    p->OnFinishedLineReached.Unsubscribe(finishLineToken);
  if (s_instance.Get() == this) s_instance.Reset();
  racers::IRaceLevel::Unregister(*this);
}

ui::ScreenStartOfRound* LevelGameplay::StartOfRoundScreen() const {
  if (!ui::ScreenManager::HasInstance()) return nullptr;
  return ui::ScreenManager::Instance()->GetScreen<ui::ScreenStartOfRound>(
      ui::ScreenType::ScreenStartOfRound);
}

void LevelGameplay::BeginCountdown() {
  if (resetLevelBeforeCountdown) ResetLevel();
  countdownBegun = true;
  countingDown = true;
  countdownElapsed = 0.0f;
  countdownBeeped = 0;
  gameplayActive = false;
  PlayCountdownBeep();
  if (ui::ScreenStartOfRound* screen = StartOfRoundScreen()) {
    ui::ScreenManager::Instance()->EnableScreen(ui::ScreenType::ScreenStartOfRound, true);
    screen->OnCountdownStarted.Invoke();
  }
}

void LevelGameplay::FinishCountdown() {
  // The racers hear the end of the countdown while it still counts, as when the race
  // flow binds the same event; then the race is on.
  ui::ScreenStartOfRound* screen = StartOfRoundScreen();
  if (screen) screen->OnCountdownFinished.Invoke();
  countingDown = false;
  gameplayActive = true;
  if (screen) ui::ScreenManager::Instance()->DisableScreen(ui::ScreenType::ScreenStartOfRound);
  platform::Audio::Play("UI_RaceCountDownGo");
  if (!platform::Audio::IsPlaying("Mus_Gameplay")) platform::Audio::Play("Mus_Gameplay");
}

void LevelGameplay::PlayCountdownBeep() {
  // One beep as each of the last three whole seconds begins.
  const int left = static_cast<int>(std::ceil(countdownTime - countdownElapsed - 1e-4f));
  if (left == countdownBeeped || left < 1 || left > 3) return;
  countdownBeeped = left;
  static constexpr const char* kBeeps[] = {"UI_RaceCountdown1", "UI_RaceCountdown2",
                                           "UI_RaceCountdown3"};
  platform::Audio::Play(kBeeps[left - 1]);
}

}  // namespace race
