#pragma once
// PathFollowerBot: a computer-driven racer. Its presses and releases come from its
// BotDecisions (see bot_decisions.h) instead of a finger; the shared racer code does the
// rest. Its skill comes from two tables: its difficulty level's entry in the
// DifficultyManager's settings (how far along its path it plays safe, how long it waits
// blindly) and the GameplayManager's row for the count of consecutive losses (the range
// of its chance to wait for a safe moment). The chance range drifts during a race: up
// after each death, down after each obstruction survived.
//
// It wears a bean other than the player's and the earlier bots' (the bean manager's
// choice for its index). A bot that reaches the end of its path before the player loses
// the race for the player. Bots behind the player stand still once the player has
// covered more than 95% of its path, so none overtakes a player about to finish.
#include <optional>

#include "platform/engine/data_asset.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "progression/bean_data.h"
#include "racers/bot_decisions.h"
#include "racers/bot_difficulty.h"
#include "racers/path_follower.h"

namespace racers {

class PathFollowerBot : public PathFollower {
 public:
  static void DescribeFields(platform::FieldTable<PathFollowerBot>& t) {
    PathFollower::DescribeFields(t);
    t.Add("bodyParent", &PathFollowerBot::bodyParent)
        .Add("difficulty", &PathFollowerBot::difficulty)
        .Add("minObstructionStoppingDistance", &PathFollowerBot::minObstructionStoppingDistance)
        .Add("obstructionWaitChanceModifierWhenKilled",
             &PathFollowerBot::obstructionWaitChanceModifierWhenKilled)
        .Add("obstructionWaitChanceModifierWhenEvaded",
             &PathFollowerBot::obstructionWaitChanceModifierWhenEvaded)
        .Add("minChanceToStopAtObstruction", &PathFollowerBot::minChanceToStopAtObstruction)
        .Add("maxChanceToStopAtObstruction", &PathFollowerBot::maxChanceToStopAtObstruction)
        .Add("minTimeToWaitForObstruction", &PathFollowerBot::minTimeToWaitForObstruction)
        .InRange(0, 60)
        .Add("maxTimeToWaitForObstruction", &PathFollowerBot::maxTimeToWaitForObstruction)
        .InRange(0, 60);
  }

  // ---- configured (copied into the decisions when the bot is created; the decisions
  // hold the live values from then on)
  platform::Ref<platform::Transform> bodyParent;
  Difficulty difficulty = Difficulty::Medium;
  float minObstructionStoppingDistance = 3.0f;
  float obstructionWaitChanceModifierWhenKilled = 0.05f;
  float obstructionWaitChanceModifierWhenEvaded = -0.025f;
  float minChanceToStopAtObstruction = 0.25f;
  float maxChanceToStopAtObstruction = 0.75f;
  float minTimeToWaitForObstruction = 4.0f;
  float maxTimeToWaitForObstruction = 7.0f;

  // The bot's index among the level's bots (in scene order while the level has not
  // listed them yet); 0 when not found.
  int AIIndex() const;

  // Wears the body of `bean` (kept when it is the same bean's), takes the bean's speed
  // and linger time and the body's collider, rigid body and ragdoll, then its
  // difficulty data.
  void SetPlayerBody(const platform::DataRef<progression::BeanData>& bean);
  // The bot's entry of the difficulty settings: its track completion fraction and
  // waiting range. Without an entry the bot keeps what it has.
  void AssignDifficultyData();

  // The live decisions and their settings.
  BotDecisions& Decisions() { return decisions; }
  const BotDecisions& Decisions() const { return decisions; }
  // The entry taken from the difficulty settings, if any.
  const std::optional<DifficultySettings::DifficultyData>& DifficultyData() const {
    return difficultyData;
  }

  // The racer's rule, and not while the player is past 95% of its path ahead of the bot.
  bool IsAllowedToUpdate() const override;
  void Kill(course::ObstructionDeathType deathType) override;
  void OnRespawn() override;
  void ResetBean() override;

 protected:
  // Takes its bean's body (and its difficulty data) before the racer's own creation step.
  void Awake() override;
  // The racer's own set-up, then the stopping-chance range of the loss table.
  void Start() override;
  // A fresh press becomes held (starting an idle bot); a fresh release becomes none
  // (stopping a moving bot).
  void UpdateInput() override;
  // The racer's movement, then the look-ahead.
  void UpdateMovement() override;
  void UpdateInteractingWithItemState() override;
  void OnExitedPathItemActivationRange(course::InteractablePathItemBase& item) override;
  void OnExitedObstructionKillZoneRange(course::PathObstructionBase& obstruction) override;
  void OnFinishedRaceStateEntered() override;
  void PredictionCheck() override;

 private:
  // The decisions' press goes straight to the bot's input state.
  class BotInput : public BotDecisions::Input {
   public:
    explicit BotInput(PathFollowerBot& bot) : bot(bot) {}
    bool HasMovementInput() const override { return bot.HasMovementInput(); }
    void Press(bool accelerate) override { bot.SetInputState(InputState::Triggered, accelerate); }
    void Release() override { bot.SetInputState(InputState::ReleasedTriggered, false); }

   private:
    PathFollowerBot& bot;
  };

  // The bean the bean manager picks for this bot; empty without a manager.
  platform::DataRef<progression::BeanData> InitialBean() const;
  // The player's racer of the level, or nullptr.
  const PathFollower* Player() const;

  BotDecisions decisions;
  BotInput input{*this};
  std::optional<DifficultySettings::DifficultyData> difficultyData;
};

}  // namespace racers
