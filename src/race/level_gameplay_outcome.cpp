// How a race of LevelGameplay ends: live placings, the finish line, win and loss, the
// level reward and the rating prompt before the round ends, the trial bean, the powers
// used in the race and the hand-placed collectibles.
#include <algorithm>

#include "core/game_manager.h"
#include "platform/audio/audio.h"
#include "progression/bean_manager.h"
#include "race/level_gameplay.h"
#include "race/race_flow_screens.h"
#include "race/scene_manager.h"
#include "services/rate_me.h"
#include "ui/header_flags.h"
#include "ui/screen_manager.h"

namespace race {
using Usage = LevelGameplay::UsageState;
using ui::ScreenType;

int LevelGameplay::TotalBotsFinishedRace() const {
  int finished = 0;
  for (const auto& bean : allBeans)
    if (const racers::PathFollower* racer = bean.Get();
        racer && !racer->IsPlayer() && racer->HasFinishedRace())
      ++finished;
  return finished;
}

void LevelGameplay::UpdateBeanPodiumPosition() {
  rankScratch.clear();
  int bots = 0;
  for (const auto& ref : allBeans)
    if (racers::PathFollower* racer = ref.Get()) {
      rankScratch.emplace_back(racer->RaceProgress(), racer);
      if (!racer->IsPlayer()) ++bots;
    }
  if (bots == 0) return;
  // By the share of the race run, furthest first (only the shares are compared: the
  // order is the one the same comparisons always give).
  std::sort(rankScratch.begin(), rankScratch.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < rankScratch.size(); ++i)
    if (!rankScratch[i].second->HasFinishedRace())
      rankScratch[i].second->SetPodiumPosition(static_cast<int>(i) + 1);
}

void LevelGameplay::OnFinishLineReached() {
  if (ui::ScreenManager::HasInstance())
    ui::ScreenManager::Instance()->DisableScreen(ScreenType::ScreenHUD);
  ui::ScreenManager::SetHeaderItemActive(ui::HeaderFlags::Both);
  if (IHUDScreen* hud = HUD()) hud->DisableAllSuperPowers();
  platform::Audio::StopCategory("Superpower");
  platform::Audio::Play("UI_EndOfRace");
  platform::Audio::Stop("Mus_Gameplay");
  platform::Audio::Play("MUS_Gameplay_EndSting");
  if (core::GameManager::HasInstance()) core::GameManager::Instance()->Save();
}

void LevelGameplay::PlayerLostRace() {
  if (trialBean) {
    trialBean = nullptr;
    SetNewActiveBean();
  }
  // A second bot over the line, or one after the round ended, changes nothing: the race
  // was lost once.
  if (HasRoundEnded() || playerHasLostRace) return;
  playerHasLostRace = true;
  ++consecutiveLoses;
  gameplayActive = false;
  TransitionToEndOfRound();
  platform::Audio::Play("Music_Gameplay_Lose");
  platform::Audio::Stop("Mus_Gameplay");
}

void LevelGameplay::TransitionToEndOfRound() {
  const UsageState now = CurrentState();
  if (now == Usage::Idle || now == Usage::PreEndOfRound || now == Usage::EndOfRound) return;
  if (playerHasLostRace) {
    ChangeState(Usage::PreEndOfRound);
    return;
  }
  // Called every frame once the winner has posed long enough: the pop-up opens once.
  if (waitingForRoundEnd) return;
  const progression::RewardsData* reward = levelReward.Get();
  if (reward && reward->rewardType != progression::RewardType::Bean &&
      ui::ScreenManager::HasInstance()) {
    ui::ScreenManager* screens = ui::ScreenManager::Instance();
    if (screens->IsRewardScreenEnabled()) return;
    waitingForRoundEnd = true;
    screens->EnableRewardsScreen(
        reward, [this] { RequestRatingThenEndRound(); }, true);
    // Without the pop-up there is nothing to claim: the round ends as without a reward.
    if (screens->IsRewardScreenEnabled()) return;
    waitingForRoundEnd = false;
  }
  RequestRatingThenEndRound();
}

void LevelGameplay::RequestRatingThenEndRound() {
  const int raceNumber =
      SceneManager::HasInstance() ? SceneManager::Instance()->CurrentRaceIndex() + 1 : 0;
  if (services::RateMe::HasInstance() &&
      raceNumber == services::RateMe::Instance()->requestRateMeAtEndOfRaceID) {
    waitingForRoundEnd = true;
    const bool shown =
        services::RateMe::Instance()->ShowRateMe([this] { ChangeState(Usage::PreEndOfRound); });
    if (shown) return;
  }
  // Not that race, or the prompt cannot show: the round ends now.
  ChangeState(Usage::PreEndOfRound);
}

void LevelGameplay::SetTrialBean(progression::Bean bean) {
  hasAcceptedBeanTrial = true;
  trialBean = progression::BeanManager::HasInstance()
                  ? progression::BeanManager::Instance()->GetBeanData(bean)
                  : nullptr;
  SetNewActiveBean();
  TransitionFromPauseToStartOfRound();
}

void LevelGameplay::FlagSuperPowerAsUsedThisRace(powers::SuperPowerType superPowerType) {
  if (std::find(superPowersUsedThisRace.begin(), superPowersUsedThisRace.end(), superPowerType) ==
      superPowersUsedThisRace.end())
    superPowersUsedThisRace.push_back(superPowerType);
}

powers::SuperPowersData* LevelGameplay::ActivatePlayerSuperPower(
    const powers::SuperPowersData& power, float overrideDuration) {
  racers::PathFollowerPlayer* racer = Player();
  return racer ? racer->ActivateSuperPower(&power, overrideDuration) : nullptr;
}

void LevelGameplay::DeactivatePlayerSuperPower() {
  if (racers::PathFollowerPlayer* racer = Player()) racer->DeactivateSuperPower();
}

void LevelGameplay::RefreshCollectables() {
  if (isCoinLevel) {
    if (!coinPower.IsSet()) {
      if (racers::PathFollowerPlayer* p = Player()) coinPower.Start(*p);
    } else {
      coinPower.RefreshCollected();
    }
  }
  RefreshHandPlacedCollectibles();
}

void LevelGameplay::RefreshHandPlacedCollectibles() {
  const racers::PathFollower* p = PlayerRacer();
  const paths::PathHandler* path = p ? p->CurrentPath() : nullptr;
  // Rows are numbered consecutively: each row's gems go on from every gem of the rows
  // before it (numbering by the previous row's count alone gave two rows the same numbers
  // and so one saved key).
  int gemsBefore = 0;
  for (size_t i = 0; i < manuallyPlacedGems.size(); ++i) {
    course::InteractableCollectibleOnPathBase* gems = manuallyPlacedGems[i].Get();
    if (!gems) continue;
    gems->ClearAndRefresh(path);
    if (i > 0) gems->ReassignCollectableIDs(path, gemsBefore);
    gemsBefore += gems->CollectibleCount(path);
  }
}

void LevelGameplay::KeepCollectedCollectibles() {
  const racers::PathFollower* p = PlayerRacer();
  const paths::PathHandler* path = p ? p->CurrentPath() : nullptr;
  for (const auto& ref : manuallyPlacedGems)
    if (course::InteractableCollectibleOnPathBase* gems = ref.Get())
      gems->ClearAlreadyCollectedCollectibles(path);
}

}  // namespace race
