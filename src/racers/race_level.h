#pragma once
// What a racer needs of the level object of the loaded race scene: whether the race is
// on, whether its countdown runs, the level's racers (to compare placings) and the
// end of the race. The
// level (race::LevelGameplay) implements this and registers itself when it is created;
// racers never include the level, which is built on them. It is also the level's
// core::IRaceLineup (the counts of racers, bots and bots over the line), registered with it.
#include <vector>

#include "core/race_lineup.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace racers {

class PathFollower;

class IRaceLevel : public core::IRaceLineup {
 public:
  // Racers move only while gameplay is active.
  virtual bool IsGameplayActive() const = 0;
  // The start-of-round countdown is running.
  virtual bool IsCountingDown() const = 0;
  // The racers of the level: the player's first, then the bots.
  virtual const std::vector<platform::Ref<PathFollower>>& AllBeans() const = 0;
  // The player's racer: the first live racer of AllBeans that is the player, or nullptr.
  // Bots ask it every frame; the level answers from what it remembered at its start.
  virtual const PathFollower* PlayerRacer() const;
  // NumberOfBots and TotalBotsFinishedRace come from core::IRaceLineup.
  int NumberOfRacers() const final { return static_cast<int>(AllBeans().size()); }
  // PlayerRacer()'s position.
  std::optional<platform::Vector3> PlayerPosition() const final;
  // The player finished behind a bot (or a bot finished first): the race is lost.
  virtual void PlayerLostRace() = 0;
  // Ends the round; later calls do nothing.
  virtual void TransitionToEndOfRound() = 0;
  // Pauses (false) or resumes (true) the race.
  virtual void SetGameplayActive(bool active) = 0;

  // The registered level while its component lives, else nullptr (no error: racers
  // outside a race scene simply do not move).
  static IRaceLevel* Current() { return s_owner ? s_level : nullptr; }
  // Called by the level when it is created; replaces any earlier one.
  static void Register(platform::Component& owner, IRaceLevel& level) {
    s_owner = &owner;
    s_level = &level;
    core::ServiceSlot<core::IRaceLineup>::Register(owner, level);
  }
  // Called by the level when it goes; nothing when another level has taken its place.
  static void Unregister(const IRaceLevel& level) {
    core::ServiceSlot<core::IRaceLineup>::Unregister(level);
    if (s_level != &level) return;
    s_owner.Reset();
    s_level = nullptr;
  }

 private:
  static inline platform::Ref<platform::Component> s_owner;
  static inline IRaceLevel* s_level = nullptr;
};

}  // namespace racers
