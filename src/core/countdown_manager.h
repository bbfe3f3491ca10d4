#pragma once
// CountdownManager: named waits in real time. Each countdown has a start and an end in UTC
// and is stored under "CountdownSaveData", so it runs on while the game is closed. When one
// ends the manager raises OnCountdownComplete once (it stays present, marked complete, until
// its owner clears it); the timers it manages itself (configured) are cleared when they end
// and started again when missing. The energy refill, the randomiser's midnight refill and
// the super powers' cooldowns are countdowns.
//
// Owners: SubscribeOwner(id, handler) hears that id end. A countdown that ended while no
// owner listened (the game was closed, or its screen not loaded) is handed to the owner when
// it subscribes, so a refill that fell due in the meantime is never lost. An owner clears or
// restarts its countdown once it has acted on it.
//
// Clock set back: a countdown whose start lies in the future is restarted from now with its
// own length (a midnight countdown ends at the next midnight). So no wait is ever longer
// than its length, none is negative, and nothing is paid for time that did not pass.
//
// The stored text is one JSON object: id → {"startTime", "endTime", "complete"}, times as
// ISO 8601 UTC text. A damaged entry is reported and dropped (a self-managed timer then
// starts afresh); damaged text as a whole is reported and the manager starts empty.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/manager.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/event.h"
#include "platform/engine/time.h"

namespace core {

enum class CountdownIds {
  None = 0,
  FreeGemsPack = 1,
  FreeCoinPack = 2,
  Energy = 3,
  RandomLevelEnergy = 4
};

}  // namespace core

#define SK_COUNTDOWN_ID(V) SK_ENUM_VALUE(core::CountdownIds, V)
SK_ENUM_NAMES(core::CountdownIds, SK_COUNTDOWN_ID(None), SK_COUNTDOWN_ID(FreeGemsPack),
              SK_COUNTDOWN_ID(FreeCoinPack), SK_COUNTDOWN_ID(Energy),
              SK_COUNTDOWN_ID(RandomLevelEnergy));
#undef SK_COUNTDOWN_ID

namespace core {

class CountdownManager : public Manager::ManagerBase<CountdownManager> {
 public:
  using Span = std::chrono::microseconds;

  // One countdown as stored.
  struct CountdownSaveData {
    platform::UtcTime startTime{};
    platform::UtcTime endTime{};
    bool complete = false;
    // Starts now and ends after `durationMinutes`, or at the next UTC midnight.
    static CountdownSaveData Make(platform::UtcTime now, Span duration, bool finishAtMidnight);
  };

  // A countdown the manager runs by itself (configured).
  struct CountdownManagementData {
    static void DescribeFields(platform::FieldTable<CountdownManagementData>& t) {
      t.Add("id", &CountdownManagementData::id)
          .Add("duration", &CountdownManagementData::duration)
          .InRange(0, kMaxDurationMinutes)
          .Add("autoComplete", &CountdownManagementData::autoComplete)
          .Add("startComplete", &CountdownManagementData::startComplete)
          .Add("alwaysActive", &CountdownManagementData::alwaysActive)
          .Add("completeAtMidnight", &CountdownManagementData::completeAtMidnight);
    }
    CountdownIds id = CountdownIds::None;
    float duration = 0.0f;      // minutes
    bool autoComplete = false;  // an ended countdown is removed again
    bool startComplete = false;
    bool alwaysActive = false;  // a missing countdown is started again
    // Not read: the randomiser's countdown always ends at midnight, whatever is set here.
    bool completeAtMidnight = false;
  };

  // The longest countdown: one year, in minutes.
  static constexpr double kMaxDurationMinutes = 525600.0;

  static void DescribeFields(platform::FieldTable<CountdownManager>& t) {
    t.Add("selfManagedTimers", &CountdownManager::selfManagedTimers);
  }
  std::vector<CountdownManagementData> selfManagedTimers;

  // A countdown ended (its id). Raised once per countdown, inside the frame update.
  platform::Event<const std::string&> OnCountdownComplete;

  // Hears `id` end; when that countdown has already ended, hears it now. Unsubscribe the
  // token from OnCountdownComplete.
  platform::EventToken SubscribeOwner(const std::string& id,
                                      std::function<void(const std::string&)> handler);

  // Starts the countdown of that id with its self-managed timer's duration.
  void StartCountdown(CountdownIds id, bool refresh);
  // Nothing when `durationMinutes` ≤ 0 (an error when it is not a finite number of at most
  // a year), or when `refresh` is false and the id is present; otherwise replaces the
  // countdown of that id (ending at midnight for "RandomLevelEnergy") and saves.
  void StartCountdown(const std::string& id, float durationMinutes, bool refresh);
  // Moves a present countdown to start at `start`, keeping its length, not complete
  // (catching up whole intervals that passed while the game was closed).
  void RestartCountdownAt(const std::string& id, platform::UtcTime start);
  void ClearCountdown(const std::string& id);
  void ClearCountdown(CountdownIds id) { ClearCountdown(platform::EnumName(id)); }

  // Present, ended or not.
  bool IsActive(const std::string& id) const { return Find(id) != nullptr; }
  bool IsActive(CountdownIds id) const { return Find(id) != nullptr; }
  // Present and its end has passed.
  bool IsTimeExpired(const std::string& id) const;
  bool IsTimeExpired(CountdownIds id) const { return Expired(Find(id)); }
  bool GetAutoCompletes(CountdownIds id) const;
  // The first self-managed timer with that id, or nullptr.
  const CountdownManagementData* GetDefaultTimerData(CountdownIds id) const;

  std::optional<platform::UtcTime> GetStartTime(const std::string& id) const;
  std::optional<platform::UtcTime> GetEndTime(const std::string& id) const;
  std::optional<platform::UtcTime> GetStartTime(CountdownIds id) const { return StartOf(Find(id)); }
  std::optional<platform::UtcTime> GetEndTime(CountdownIds id) const { return EndOf(Find(id)); }
  // End − start of a present countdown.
  std::optional<Span> GetDuration(const std::string& id) const;
  // The stored countdown's length, else its self-managed timer's duration (0 without one).
  Span GetDuration(CountdownIds id) const;
  // End − now, never below zero.
  std::optional<Span> GetTimeRemaining(const std::string& id) const;
  std::optional<platform::UtcTime> GetCompleteTime(const std::string& id) const;

  // Every countdown, in the order they were started.
  const std::vector<std::pair<std::string, CountdownSaveData>>& Countdowns() const {
    return countdowns;
  }

  // Reads the stored countdowns (replacing those held).
  void Load();
  void Save() override;

  // Minutes as a span (rounded to the microsecond).
  static Span Minutes(double minutes);

 protected:
  void Initialise() override { Load(); }
  void Update() override;

 private:
  CountdownSaveData* Find(std::string_view id);
  const CountdownSaveData* Find(std::string_view id) const;
  // By the id's name (as EnumName gives it), without making the name: screens ask every frame.
  const CountdownSaveData* Find(CountdownIds id) const;
  static bool Expired(const CountdownSaveData* data);
  static std::optional<platform::UtcTime> StartOf(const CountdownSaveData* data);
  static std::optional<platform::UtcTime> EndOf(const CountdownSaveData* data);
  static std::optional<Span> DurationOf(const CountdownSaveData* data);
  // Restarts from now every countdown whose start lies in the future; true if any moved.
  bool RestartCountdownsFromTheFuture(platform::UtcTime now);
  void CompleteEndedCountdowns(platform::UtcTime now);
  void RunSelfManagedTimers(platform::UtcTime now);

  std::vector<std::pair<std::string, CountdownSaveData>> countdowns;
  // The self-managed timers' ids as text, in their order.
  std::vector<std::string> selfManagedIds;
};

}  // namespace core
