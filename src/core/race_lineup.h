#pragma once
// What folders below the race need to know of the loaded race's level: how many racers and
// bots it has and how many bots are over the line (the bean list keeps bots' beans apart,
// analytics reports the player's placing), and where the player's racer is (callouts over
// the racer). The level's racer interface
// (racers::IRaceLevel, implemented by race::LevelGameplay) extends this one and registers it
// with itself.
#include <optional>

#include "core/service_slot.h"
#include "platform/math/vector3.h"

namespace core {

class IRaceLineup {
 public:
  virtual ~IRaceLineup() = default;

  // Every racer of the level, the player's included.
  virtual int NumberOfRacers() const = 0;
  // How many of the level's racers are not the player.
  virtual int NumberOfBots() const = 0;
  // How many racers other than the player have finished.
  virtual int TotalBotsFinishedRace() const = 0;
  // The world position of the player's racer; none without one.
  virtual std::optional<platform::Vector3> PlayerPosition() const { return std::nullopt; }

  // The loaded race's level, or nullptr outside a race.
  static IRaceLineup* Current() { return ServiceSlot<IRaceLineup>::Current(); }
};

}  // namespace core
