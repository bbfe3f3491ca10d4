#pragma once
// Measures play time: the stored total across runs, the current session, and the time
// in the current race with the time spent out of focus taken off.
#include <chrono>

#include "core/manager.h"
#include "platform/engine/time.h"

namespace core {

class PlayTimeTracker : public Manager::ManagerBase<PlayTimeTracker> {
 public:
  using TimeSpan = std::chrono::duration<double>;

  void Save() override {}

  // Called when the player's racer starts a race.
  void StartTrack();
  // Minutes since the race started, less the minutes spent out of focus.
  float GetMinutesInTrack() const;

  // The total kept in "StoredGlobalPlayTime" (seconds as decimal text).
  TimeSpan StoredGlobalPlayTime() const;
  void SetStoredGlobalPlayTime(TimeSpan span);
  // The stored total plus the current session.
  TimeSpan GlobalPlayTime() const;

 protected:
  void Initialise() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  platform::UtcTime sessionStart{};
  platform::UtcTime sessionEnd{};
  platform::UtcTime trackStart{};
  float minutesToRemoveFromTrackStartTime = 0.0f;
  bool inFocus = true;  // a second loss of focus in a row must not count the session twice
};

}  // namespace core
