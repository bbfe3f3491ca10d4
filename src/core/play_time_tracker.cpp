/*
 * Turns clock readings into play time, with focus changes as the turning points. Losing focus adds
 * the running session to the stored total and notes the moment; regaining it starts a new session
 * and records the gap as minutes to take off the race. Initialise must run first, since it sets
 * the session times.
 */
#include "core/play_time_tracker.h"

#include <cmath>
#include <string>

#include "core/prefs_value_handler.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/number_text.h"

namespace core {
using namespace platform;

SK_REGISTER_COMPONENT(PlayTimeTracker);

namespace {
constexpr const char* kStoredGlobalPlayTime = "StoredGlobalPlayTime";

double Seconds(UtcTime from, UtcTime to) {
  return std::chrono::duration<double>(to - from).count();
}
}  // namespace

void PlayTimeTracker::Initialise() { sessionStart = sessionEnd = Time::UtcNow(); }

void PlayTimeTracker::StartTrack() {
  trackStart = Time::UtcNow();
  minutesToRemoveFromTrackStartTime = 0.0f;
}

// Five minutes after StartTrack, with 90 seconds spent out of focus, this gives 5 - 1.5 = 3.5.
float PlayTimeTracker::GetMinutesInTrack() const {
  return static_cast<float>(Seconds(trackStart, Time::UtcNow()) / 60.0) -
         minutesToRemoveFromTrackStartTime;
}

PlayTimeTracker::TimeSpan PlayTimeTracker::StoredGlobalPlayTime() const {
  const std::string text = PrefsValueHandler::GetString(kStoredGlobalPlayTime, std::string("0"));
  double seconds = 0.0;
  // NaN is not below 0.0, so the range test alone would let it through.
  if (!platform::ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
    // A damaged total must not stop the game or poison the next save.
    Log::Warning("StoredGlobalPlayTime holds \"" + text +
                 "\", which is no number of seconds; counting from 0.");
    return TimeSpan(0.0);
  }
  return TimeSpan(seconds);
}

void PlayTimeTracker::SetStoredGlobalPlayTime(TimeSpan span) {
  PrefsValueHandler::SetString(kStoredGlobalPlayTime, platform::ShortestText(span.count()));
}

PlayTimeTracker::TimeSpan PlayTimeTracker::GlobalPlayTime() const {
  return StoredGlobalPlayTime() + TimeSpan(Seconds(sessionStart, Time::UtcNow()));
}

void PlayTimeTracker::OnApplicationFocus(bool hasFocus) {
  if (hasFocus == inFocus) return;
  inFocus = hasFocus;
  if (hasFocus) {
    const UtcTime now = Time::UtcNow();
    minutesToRemoveFromTrackStartTime += static_cast<float>(Seconds(sessionEnd, now) / 60.0);
    // The stored total already holds the session that ended at the loss of focus; keeping the old
    // start would count it twice.
    sessionStart = now;
  } else {
    // Written through the value store; it reaches the disk at the next save point.
    SetStoredGlobalPlayTime(GlobalPlayTime());
    sessionEnd = Time::UtcNow();
  }
}

}  // namespace core
