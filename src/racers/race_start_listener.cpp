/*
 * Connects a racer to the two countdown events of the start-of-round screen and later disconnects
 * it. The screen is remembered along with both tokens, because Unsubscribe must hand them back to
 * the screen that issued them.
 */
#include "racers/race_start_listener.h"

#include "racers/path_follower.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/screen_type.h"

namespace racers {

// Call Unsubscribe before subscribing again: the tokens are overwritten here, and the earlier
// handlers could then no longer be removed.
void RaceStartListener::Subscribe(PathFollower& racer) {
  if (!ui::ScreenManager::HasInstance()) return;
  auto* screen = ui::ScreenManager::Instance()->GetScreen<ui::ScreenStartOfRound>(
      ui::ScreenType::ScreenStartOfRound);
  if (!screen) return;
  startOfRoundScreen = screen;
  // The handlers check that the racer is still alive, so a screen that outlives it
  // without being told calls nothing.
  const platform::Ref<PathFollower> self(&racer);
  countdownStartedToken = screen->OnCountdownStarted.Subscribe([self] {
    if (PathFollower* r = self.Get()) r->OnRaceCountdownStarted();
  });
  countdownFinishedToken = screen->OnCountdownFinished.Subscribe([self] {
    if (PathFollower* r = self.Get()) r->OnRaceStarted();
  });
}

void RaceStartListener::Unsubscribe() {
  if (ui::ScreenStartOfRound* screen = startOfRoundScreen.Get()) {
    screen->OnCountdownStarted.Unsubscribe(countdownStartedToken);
    screen->OnCountdownFinished.Unsubscribe(countdownFinishedToken);
  }
  // With the screen forgotten, a second call finds nothing to unsubscribe.
  startOfRoundScreen.Reset();
  countdownStartedToken = {};
  countdownFinishedToken = {};
}

}  // namespace racers
