#include "race/level_gameplay.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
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
  const auto found = platform::FindObjectsOfType<racers::PathFollower>();
  for (racers::PathFollower* racer : found)
    if (racer->IsPlayer()) allBeans.emplace_back(racer);
  for (racers::PathFollower* racer : found)
    if (!racer->IsPlayer()) allBeans.emplace_back(racer);
}

void LevelGameplay::Update() {
  if (!countdownBegun) {
    BeginCountdown();
  } else if (countingDown) {
    countdownElapsed += platform::Time::DeltaTime();
  }
  if (countingDown && countdownElapsed >= countdownTime) FinishCountdown();
}

void LevelGameplay::OnDestroy() {
  if (s_instance.Get() == this) s_instance.Reset();
  racers::IRaceLevel::Unregister(*this);
}

ui::ScreenStartOfRound* LevelGameplay::StartOfRoundScreen() const {
  if (!ui::ScreenManager::HasInstance()) return nullptr;
  return ui::ScreenManager::Instance()->GetScreen<ui::ScreenStartOfRound>(ui::ScreenType::ScreenStartOfRound);
}

void LevelGameplay::BeginCountdown() {
  countdownBegun = true;
  countingDown = true;
  countdownElapsed = 0.0f;
  gameplayActive = false;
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
}

}  // namespace race
