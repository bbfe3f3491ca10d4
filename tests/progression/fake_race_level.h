#pragma once
// A level for manager tests: as many racers as asked (the player's counted first when
// there is one), a chosen number of bots over the line, registered while it lives.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "racers/race_level.h"

namespace progressiontest {

class FakeRaceLevel : public platform::Component, public racers::IRaceLevel {
 public:
  // A level object with `bots` bots, and the player's racer when `withPlayer`.
  static FakeRaceLevel* Make(int bots, bool withPlayer) {
    auto* level = platform::Object::Create("Level")->AddComponent<FakeRaceLevel>();
    level->bots = bots;
    level->beans.resize(static_cast<size_t>(bots + (withPlayer ? 1 : 0)));
    return level;
  }

  int bots = 0;
  int botsFinished = 0;

  bool IsGameplayActive() const override { return true; }
  bool IsCountingDown() const override { return false; }
  const std::vector<platform::Ref<racers::PathFollower>>& AllBeans() const override {
    return beans;
  }
  int NumberOfBots() const override { return bots; }
  int TotalBotsFinishedRace() const override { return botsFinished; }
  void PlayerLostRace() override {}
  void TransitionToEndOfRound() override {}
  void SetGameplayActive(bool) override {}

 protected:
  void Awake() override { racers::IRaceLevel::Register(*this, *this); }
  void OnDestroy() override { racers::IRaceLevel::Unregister(*this); }

 private:
  std::vector<platform::Ref<racers::PathFollower>> beans;
};

}  // namespace progressiontest
