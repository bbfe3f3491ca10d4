/*
 * Keeps the countdowns as id and data pairs in one vector, and mirrors that vector to a stored
 * JSON text through PrefsValueHandler. Look-ups go through Find and compare stored UTC times with
 * the clock, so nothing is counted down from frame to frame. Methods that start, move or clear a
 * countdown write the whole vector back when they change it. Once the managers have loaded, each
 * frame first pulls back future starts, then announces ended countdowns, then tends the
 * self-managed timers, and the later steps rely on that order.
 */
#include "core/countdown_manager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/game_consts.h"
#include "core/game_manager.h"
#include "core/prefs_value_handler.h"
#include "core/utc_text.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace core {

SK_REGISTER_COMPONENT(CountdownManager);

using platform::Time;
using platform::UtcTime;
using Json = nlohmann::ordered_json;

namespace {
// Ids are compared as text, so this has to match the name EnumName gives the enum value; otherwise
// a start by enum id would miss the midnight rule.
constexpr const char* kMidnightId = "RandomLevelEnergy";

std::string StoredKey() { return GameConsts::Prefs::CountdownSaveData; }
}  // namespace

CountdownManager::Span CountdownManager::Minutes(double minutes) {
  // A minute is 60e6 microseconds: 1.5 minutes gives 90,000,000.
  return Span{static_cast<long long>(std::llround(minutes * 60e6))};
}

CountdownManager::CountdownSaveData CountdownManager::CountdownSaveData::Make(
    UtcTime now, Span duration, bool finishAtMidnight) {
  CountdownSaveData data;
  data.startTime = now;
  // With `finishAtMidnight` the duration plays no part: started at 18:00 UTC, the countdown lasts
  // six hours whatever was asked for.
  data.endTime = finishAtMidnight ? NextUtcMidnight(now) : now + duration;
  return data;
}

// ---------------------------------------------------------------- look-ups

CountdownManager::CountdownSaveData* CountdownManager::Find(std::string_view id) {
  // The pointer returned points into the vector, so it holds only until a countdown is added or
  // erased. Look the id up again after anything that may do either, such as a handler.
  for (auto& [key, data] : countdowns)
    if (key == id) return &data;
  return nullptr;
}

const CountdownManager::CountdownSaveData* CountdownManager::Find(std::string_view id) const {
  for (const auto& [key, data] : countdowns)
    if (key == id) return &data;
  return nullptr;
}

const CountdownManager::CountdownSaveData* CountdownManager::Find(CountdownIds id) const {
  for (const auto& entry : platform::EnumEntries<CountdownIds>())
    if (entry.value == id) return Find(entry.name);
  return Find(platform::EnumName(id));  // an id without a name goes by its number
}

bool CountdownManager::Expired(const CountdownSaveData* data) {
  // Strictly before now: at the exact end time GetTimeRemaining already gives zero, but the
  // countdown does not yet count as expired.
  return data && data->endTime < Time::UtcNow();
}

std::optional<UtcTime> CountdownManager::StartOf(const CountdownSaveData* data) {
  return data ? std::optional<UtcTime>(data->startTime) : std::nullopt;
}

std::optional<UtcTime> CountdownManager::EndOf(const CountdownSaveData* data) {
  return data ? std::optional<UtcTime>(data->endTime) : std::nullopt;
}

std::optional<CountdownManager::Span> CountdownManager::DurationOf(const CountdownSaveData* data) {
  return data ? std::optional<Span>(data->endTime - data->startTime) : std::nullopt;
}

bool CountdownManager::IsTimeExpired(const std::string& id) const { return Expired(Find(id)); }

const CountdownManager::CountdownManagementData* CountdownManager::GetDefaultTimerData(
    CountdownIds id) const {
  for (const auto& timer : selfManagedTimers)
    if (timer.id == id) return &timer;
  return nullptr;
}

bool CountdownManager::GetAutoCompletes(CountdownIds id) const {
  const CountdownManagementData* timer = GetDefaultTimerData(id);
  return timer && timer->autoComplete;
}

std::optional<UtcTime> CountdownManager::GetStartTime(const std::string& id) const {
  return StartOf(Find(id));
}

std::optional<UtcTime> CountdownManager::GetEndTime(const std::string& id) const {
  return EndOf(Find(id));
}

std::optional<CountdownManager::Span> CountdownManager::GetDuration(const std::string& id) const {
  return DurationOf(Find(id));
}

CountdownManager::Span CountdownManager::GetDuration(CountdownIds id) const {
  // The stored length wins over the configured one, so a midnight countdown reports the time from
  // its start to midnight.
  if (auto stored = DurationOf(Find(id))) return *stored;
  const CountdownManagementData* timer = GetDefaultTimerData(id);
  return timer ? Minutes(timer->duration) : Span{0};
}

std::optional<CountdownManager::Span> CountdownManager::GetTimeRemaining(
    const std::string& id) const {
  const CountdownSaveData* data = Find(id);
  if (!data) return std::nullopt;
  return std::max(Span{0}, data->endTime - Time::UtcNow());
}

std::optional<UtcTime> CountdownManager::GetCompleteTime(const std::string& id) const {
  const CountdownSaveData* data = Find(id);
  // The sum comes to the stored end: 10:00 to 10:30 gives 10:30, as GetEndTime does.
  return data ? std::optional<UtcTime>(data->startTime + (data->endTime - data->startTime))
              : std::nullopt;
}

// ---------------------------------------------------------------- starting and clearing

void CountdownManager::StartCountdown(CountdownIds id, bool refresh) {
  const CountdownManagementData* timer = GetDefaultTimerData(id);
  if (!timer) {
    platform::Log::Error("CountdownManager has no timer for " + platform::EnumName(id) +
                         "; the countdown was not started.");
    return;
  }
  StartCountdown(platform::EnumName(id), timer->duration, refresh);
}

void CountdownManager::StartCountdown(const std::string& id, float durationMinutes, bool refresh) {
  // This test has to come before the range tests: NaN compares false with everything, so it would
  // pass both of them and reach the rounding in Minutes.
  if (!std::isfinite(durationMinutes)) {
    platform::Log::Error("Countdown \"" + id +
                         "\" was not started: its duration is not a finite number.");
    return;
  }
  if (durationMinutes > kMaxDurationMinutes) {
    platform::Log::Error("Countdown \"" + id + "\" was not started: its duration is over a year.");
    return;
  }
  // Returns before the look-up, so even with `refresh` a zero or negative duration leaves a
  // present countdown as it was.
  if (durationMinutes <= 0.0f) return;
  CountdownSaveData* present = Find(id);
  if (present && !refresh) return;
  const CountdownSaveData data =
      CountdownSaveData::Make(Time::UtcNow(), Minutes(durationMinutes), id == kMidnightId);
  // Overwriting the whole entry also sets `complete` back to false, so the new run is announced
  // when it ends. The entry keeps its place in the order.
  if (present)
    *present = data;
  else
    countdowns.emplace_back(id, data);
  Save();
}

void CountdownManager::RestartCountdownAt(const std::string& id, UtcTime start) {
  CountdownSaveData* data = Find(id);
  if (!data) return;
  // Taken before the start is overwritten, as the length is not stored by itself. A countdown from
  // 10:00 to 10:30 moved to 10:30 ends at 11:00; if that has passed too, the next Update announces
  // it again, because `complete` is cleared. A midnight countdown keeps its length here as well.
  const Span length = data->endTime - data->startTime;
  data->startTime = start;
  data->endTime = start + length;
  data->complete = false;
  Save();
}

void CountdownManager::ClearCountdown(const std::string& id) {
  const auto erased =
      std::erase_if(countdowns, [&](const auto& entry) { return entry.first == id; });
  // Clearing an absent id writes nothing, and clearing never raises OnCountdownComplete.
  if (erased) Save();
}

platform::EventToken CountdownManager::SubscribeOwner(
    const std::string& id, std::function<void(const std::string&)> handler) {
  if (!handler) return {};
  // The lambda holds its own copies of the id and the handler, since it outlives this call. The
  // check after it looks at the end time and not at `complete`, so a countdown that was announced
  // earlier but never cleared is handed over as well.
  const platform::EventToken token =
      OnCountdownComplete.Subscribe([id, handler](const std::string& ended) {
        if (ended == id) handler(ended);
      });
  // Ended while nobody listened: the owner acts on it now.
  if (IsTimeExpired(id)) handler(id);
  return token;
}

// ---------------------------------------------------------------- every frame

void CountdownManager::Update() {
  if (GameManager::HasInstance() && !GameManager::Instance()->HasLoadedManagers()) return;
  // One reading of the clock serves all three steps, so they agree on what has ended. Announcing
  // comes before the self-managed timers because those erase ended entries, which would then
  // vanish unannounced.
  const UtcTime now = Time::UtcNow();
  if (RestartCountdownsFromTheFuture(now)) Save();
  CompleteEndedCountdowns(now);
  RunSelfManagedTimers(now);
}

bool CountdownManager::RestartCountdownsFromTheFuture(UtcTime now) {
  bool moved = false;
  for (auto& [id, data] : countdowns) {
    if (data.startTime <= now) continue;
    // With the clock set back from 12:00 to 09:00, a countdown from 11:50 to 12:20 becomes 09:00
    // to 09:30. The caller saves when true is returned.
    const Span length = data.endTime - data.startTime;
    data.startTime = now;
    data.endTime = id == kMidnightId ? NextUtcMidnight(now) : now + length;
    moved = true;
    platform::Log::Warning("Countdown \"" + id +
                           "\" started after the current time (the clock was set back); it "
                           "starts again from now.");
  }
  return moved;
}

void CountdownManager::CompleteEndedCountdowns(UtcTime now) {
  // A handler may start or clear countdowns: walk a copy of the ids.
  std::vector<std::string> ended;
  for (const auto& [id, data] : countdowns)
    if (!data.complete && data.endTime < now) ended.push_back(id);
  for (const std::string& id : ended) {
    CountdownSaveData* data = Find(id);
    // A handler called earlier in this loop may have cleared this countdown or started it afresh,
    // so its state is tested again.
    if (!data || data->complete || !(data->endTime < now)) continue;
    // Marked before the event: a handler may restart this countdown, and marking it afterwards
    // would silence the new run or write through a stale pointer. The save comes last, to store
    // what the handlers left.
    data->complete = true;
    OnCountdownComplete.Invoke(id);
    Save();
  }
}

void CountdownManager::RunSelfManagedTimers(UtcTime now) {
  // The ids as text, made once: a name longer than a short string would otherwise be made
  // on the heap every frame.
  if (selfManagedIds.size() != selfManagedTimers.size()) {
    selfManagedIds.clear();
    for (const CountdownManagementData& timer : selfManagedTimers)
      selfManagedIds.push_back(platform::EnumName(timer.id));
  }
  // The two vectors run in step, index by index. An ended timer is cleared in one frame and, if
  // always active, started again in a later one, since `data` was looked up before the clearing.
  for (size_t i = 0; i < selfManagedTimers.size(); ++i) {
    const CountdownManagementData& timer = selfManagedTimers[i];
    const std::string& id = selfManagedIds[i];
    const CountdownSaveData* data = Find(id);
    if (data && timer.autoComplete && data->endTime < now)
      ClearCountdown(id);
    else if (!data && timer.alwaysActive)
      StartCountdown(id, timer.startComplete ? 0.0f : timer.duration, true);
  }
}

// ---------------------------------------------------------------- storage

void CountdownManager::Load() {
  countdowns.clear();
  const std::string text = PrefsValueHandler::GetString(StoredKey(), std::string());
  if (text.empty()) return;
  // With exceptions turned off, malformed text yields a discarded value, which is tested next.
  const Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    platform::Log::Error("Stored value \"" + StoredKey() +
                         "\" is not a JSON object; every countdown starts again.");
    // The vector is empty here, so this replaces the damaged text and the error is not reported
    // again at the next load.
    Save();
    return;
  }
  bool dropped = false;
  for (const auto& [id, entry] : parsed.items()) {
    std::string problem;
    CountdownSaveData data;
    // Each test guards the ones after it: a key is read only once it is known to be present and of
    // the right type. An entry whose end equals its start is accepted. The length limit is a year
    // plus one day, 525,600 + 1,440 = 527,040 minutes.
    if (id.empty()) {
      problem = "has no name";
    } else if (!entry.is_object()) {
      problem = "is not an object";
    } else if (!entry.contains("startTime") || !entry["startTime"].is_string()) {
      problem = "has no \"startTime\" text";
    } else if (!entry.contains("endTime") || !entry["endTime"].is_string()) {
      problem = "has no \"endTime\" text";
    } else if (!entry.contains("complete") || !entry["complete"].is_boolean()) {
      problem = "has no \"complete\" true or false";
    } else {
      const auto start = ParseUtc(entry["startTime"].get<std::string>());
      const auto end = ParseUtc(entry["endTime"].get<std::string>());
      if (!start)
        problem = "has a \"startTime\" that is not a UTC date-time";
      else if (!end)
        problem = "has an \"endTime\" that is not a UTC date-time";
      else if (*end < *start)
        problem = "ends before it starts";
      else if (*end - *start > Minutes(kMaxDurationMinutes + 24 * 60))
        problem = "is longer than a year";
      else
        data = CountdownSaveData{*start, *end, entry["complete"].get<bool>()};
    }
    if (!problem.empty()) {
      platform::Log::Error("Stored value \"" + StoredKey() + "\": countdown \"" + id + "\" " +
                           problem + "; it was dropped.");
      dropped = true;
      continue;
    }
    if (!Find(id)) countdowns.emplace_back(id, data);
  }
  // The damaged entries are gone from the stored text at once, as are future starts.
  if (RestartCountdownsFromTheFuture(Time::UtcNow()) || dropped) Save();
}

void CountdownManager::Save() {
  // The ordered JSON type keeps keys as inserted, so the countdowns come back from Load in the
  // same order.
  Json all = Json::object();
  for (const auto& [id, data] : countdowns)
    all[id] = {{"startTime", FormatUtc(data.startTime)},
               {"endTime", FormatUtc(data.endTime)},
               {"complete", data.complete}};
  // No countdowns are stored as empty text instead of "{}", which Load takes as nothing to read.
  PrefsValueHandler::SetString(StoredKey(), countdowns.empty() ? std::string() : all.dump());
}

}  // namespace core
