/*
 * Runs a racer on computed presses. Awake picks a bean and fills the decisions' settings, Start
 * narrows the stopping chances and makes the first roll, and from then on the look-ahead after
 * each movement step sets input states that UpdateInput turns into Moving or Idle. Kills,
 * respawns, resets and exits from items and obstructions are passed on to the decisions, which
 * hold the live settings and any pending stop.
 */
#include "racers/path_follower_bot.h"

#include <vector>

#include "paths/path_handler.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "progression/bean_manager.h"
#include "racers/race_level.h"

namespace racers {

SK_REGISTER_COMPONENT(PathFollowerBot);

namespace {
constexpr paths::PathParseType kGlobal = paths::PathParseType::Global;
// Past this fraction of its path the player is about to finish: bots behind it stop.
constexpr float kPlayerFinishingFraction = 0.95f;
}  // namespace

// ---------------------------------------------------------------- identity and body

int PathFollowerBot::AIIndex() const {
  // Null entries and the player are skipped without being counted, so with a list of bot A,
  // player, bot B, the index of B is 1.
  int index = 0;
  if (const IRaceLevel* level = IRaceLevel::Current()) {
    for (const auto& ref : level->AllBeans()) {
      const PathFollower* racer = ref.Get();
      if (!racer || racer->IsPlayer()) continue;
      if (racer == this) return index;
      ++index;
    }
  }
  // The level lists its racers only once it starts; until then the scene's order is its order.
  index = 0;
  for (const PathFollowerBot* bot : platform::FindObjectsOfType<PathFollowerBot>(true)) {
    if (bot == this) return index;
    ++index;
  }
  return 0;
}

const PathFollower* PathFollowerBot::Player() const {
  const IRaceLevel* level = IRaceLevel::Current();
  return level ? level->PlayerRacer() : nullptr;
}

platform::DataRef<progression::BeanData> PathFollowerBot::InitialBean() const {
  if (!progression::BeanManager::HasInstance()) return {};
  progression::BeanManager& beans = *progression::BeanManager::Instance();
  const int aiIndex = AIIndex();
  const IRaceLevel* level = IRaceLevel::Current();
  // A level can exist before its racer list is filled, so being in that list, not the level's
  // existence, decides which way the bean is chosen.
  bool listed = false;
  if (level)
    for (const auto& ref : level->AllBeans()) listed = listed || ref.Get() == this;

  const progression::BeanData* chosen = nullptr;
  if (!level || listed) {
    chosen = beans.GetInitialAIBeanData(aiIndex);
  } else {
    // The level has not listed its racers yet (bots are created before it starts): the
    // same choice, with the player's bean and the earlier bots' beans taken from the scene.
    std::vector<progression::Bean> inUse;
    // The player's bean is held back only when a player racer is in the scene; otherwise a bot may
    // be given it.
    bool scenePlayer = false;
    for (const PathFollower* racer : platform::FindObjectsOfType<PathFollower>(true))
      scenePlayer = scenePlayer || racer->IsPlayer();
    if (scenePlayer)
      if (const progression::BeanData* player = beans.GetPlayerBeanData())
        inUse.push_back(player->character);
    // Only bots with a lower index count: bot 2 avoids the beans of bots 0 and 1, and an index
    // whose bean is still None adds nothing.
    for (int i = 0; i < aiIndex; ++i)
      if (beans.AIBean(i) != progression::Bean::None) inUse.push_back(beans.AIBean(i));
    chosen = beans.GetInitialAIBeanData(aiIndex, inUse);
  }
  // The manager hands out a plain pointer, so the matching reference is found by address in the
  // full bean list. No choice or no match gives an empty reference, and Awake then falls back to
  // the configured bean.
  for (const auto& bean : progression::BeanManager::AllBeanData())
    if (chosen && bean.Get() == chosen) return bean;
  return {};
}

// The configured values must be copied first, because loading the difficulty entry below
// overwrites both waiting times. The configured 4 to 7 seconds therefore stay live only when no
// entry is found.
void PathFollowerBot::Awake() {
  BotDecisions::Settings& s = decisions.settings;
  s.difficulty = difficulty;
  s.minObstructionStoppingDistance = minObstructionStoppingDistance;
  s.minChanceToStopAtObstruction = minChanceToStopAtObstruction;
  s.maxChanceToStopAtObstruction = maxChanceToStopAtObstruction;
  s.minTimeToWaitForObstruction = minTimeToWaitForObstruction;
  s.maxTimeToWaitForObstruction = maxTimeToWaitForObstruction;

  platform::DataRef<progression::BeanData> bean = InitialBean();
  if (!bean) bean = beanData;
  // Wearing a bean loads the difficulty data as well; with no bean at all it is loaded directly,
  // so the bot still gets its settings.
  if (bean)
    SetPlayerBody(bean);
  else
    AssignDifficultyData();
  PathFollower::Awake();
}

// When WearBean returns false, the difficulty data and any pending stop decision are left as they
// were.
void PathFollowerBot::SetPlayerBody(const platform::DataRef<progression::BeanData>& bean) {
  if (!WearBean(bean, bodyParent.Get())) return;
  AssignDifficultyData();
}

// The pending stop is dropped even if no entry is found, since that happens before the early
// returns.
void PathFollowerBot::AssignDifficultyData() {
  decisions.ClearStopDecision();
  const IDifficultySettingsSource* source = IDifficultySettingsSource::Current();
  if (!source) return;
  const DifficultySettings* settings = source->Difficulty();
  const DifficultySettings::DifficultyData* entry =
      settings ? settings->GetDifficultyData(difficulty) : nullptr;
  if (!entry) return;
  difficultyData = *entry;
  decisions.settings.trackCompletionPercent = entry->TrackToCompletePercent;
  decisions.settings.minTimeToWaitForObstruction = entry->MinTimeToWaitForObstruction;
  decisions.settings.maxTimeToWaitForObstruction = entry->MaxTimeToWaitForObstruction;
}

void PathFollowerBot::Start() {
  PathFollower::Start();
  const IStoppingChanceSource* source = IStoppingChanceSource::Current();
  // This runs after Awake, so a range found here replaces the configured chances. Without one the
  // configured range, 0.25 to 0.75 by default, stays. The roll below has to come after this choice
  // because it draws from the range.
  if (const auto range = source ? source->CurrentStoppingChances() : std::nullopt) {
    decisions.settings.minChanceToStopAtObstruction = range->minStoppingChance;
    decisions.settings.maxChanceToStopAtObstruction = range->maxStoppingChance;
  }
  // The first dangerous object is rolled with a chance from the range too (each new
  // object draws the chance for the next roll).
  decisions.CalculateDifficulty();
}

// ---------------------------------------------------------------- update

bool PathFollowerBot::IsAllowedToUpdate() const {
  if (!PathFollower::IsAllowedToUpdate()) return false;
  const PathFollower* player = Player();
  // Both comparisons are strict. With the player at progress 0.96 and distance 48, a bot at 45
  // stops, while one at 48 or 50 goes on. The second test compares distances travelled, not
  // fractions of a path.
  return !(player && player->RaceProgress() > kPlayerFinishingFraction &&
           DistanceTravelledOnCurrentPath() < player->DistanceTravelledOnCurrentPath());
}

void PathFollowerBot::UpdateInput() {
  // Triggered and ReleasedTriggered last until this method consumes them. A press made by the
  // look-ahead during movement is thus acted on at the next input update. In other statuses, such
  // as Dead, the edge is used up without changing the status.
  if (inputState == InputState::Triggered) {
    if (characterStatus == CharacterStatus::Idle) SetState(CharacterStatus::Moving);
    SetInputState(InputState::Held, false);
  } else if (inputState == InputState::ReleasedTriggered) {
    if (characterStatus == CharacterStatus::Moving) SetState(CharacterStatus::Idle);
    SetInputState(InputState::NotPressed, false);
  }
}

void PathFollowerBot::UpdateMovement() {
  // The base step moves the bot first, so the look-ahead judges from the new position. The path is
  // tested after the move, not before it.
  PathFollower::UpdateMovement();
  if (currentPath) PredictionCheck();
}

void PathFollowerBot::PredictionCheck() { decisions.PredictionCheck(*this, input); }

void PathFollowerBot::UpdateInteractingWithItemState() {
  // The time is added before the decisions run, so they see this frame included, and the base step
  // comes last so that it works with any press or release they make.
  decisions.timeSpentInteractingWithItem += platform::Time::DeltaTime();
  decisions.RunItemInteractionStateAI(*this, input);
  PathFollower::UpdateInteractingWithItemState();
}

// ---------------------------------------------------------------- events

void PathFollowerBot::Kill(course::ObstructionDeathType deathType) {
  PathFollower::Kill(deathType);
  decisions.OnKilled(obstructionWaitChanceModifierWhenKilled);
}

void PathFollowerBot::OnRespawn() {
  PathFollower::OnRespawn();
  // A stop decided before the death refers to an obstruction ahead of the old position, so it must
  // not carry over to the respawn point.
  decisions.ClearStopDecision();
}

void PathFollowerBot::ResetBean() {
  PathFollower::ResetBean();
  decisions.ClearStopDecision();
}

void PathFollowerBot::OnExitedPathItemActivationRange(course::InteractablePathItemBase& item) {
  decisions.OnExitedPathItem();
  PathFollower::OnExitedPathItemActivationRange(item);
}

void PathFollowerBot::OnExitedObstructionKillZoneRange(course::PathObstructionBase& obstruction) {
  PathFollower::OnExitedObstructionKillZoneRange(obstruction);
  // Survival is read after the base step: no recorded killer means the obstruction was evaded.
  decisions.OnExitedObstruction(obstruction, ObstructionThatKilledMe() == nullptr,
                                obstructionWaitChanceModifierWhenEvaded);
}

void PathFollowerBot::OnFinishedRaceStateEntered() {
  const paths::PathHandler* path = currentPath.Get();
  // Entering the finished state away from the path's end node does not count against the player;
  // the base step below still runs.
  if (path && path->IsAtEndPointNode(CurrentNodeId(), kGlobal)) {
    // A bot over the line first loses the race for the player; one that arrives after
    // the player has finished changes nothing.
    const PathFollower* player = Player();
    if (IRaceLevel* level = IRaceLevel::Current(); level && !(player && player->HasFinishedRace()))
      level->PlayerLostRace();
    SetInputState(InputState::ReleasedTriggered, false);
  }
  PathFollower::OnFinishedRaceStateEntered();
}

}  // namespace racers
