#pragma once
// RaceStartListener: hands the start-of-round screen's countdown to a racer — its start
// to OnRaceCountdownStarted, its end to OnRaceStarted — from the racer's set-up until it
// is destroyed. Without a screen manager or that screen (tests, tools) there is nothing
// to follow.
#include "platform/engine/event.h"
#include "platform/engine/ref.h"

namespace ui {
class ScreenStartOfRound;
}

namespace racers {

class PathFollower;

class RaceStartListener {
 public:
  void Subscribe(PathFollower& racer);
  void Unsubscribe();

 private:
  platform::Ref<ui::ScreenStartOfRound> startOfRoundScreen;
  platform::EventToken countdownStartedToken;
  platform::EventToken countdownFinishedToken;
};

}  // namespace racers
