#pragma once
// AnalyticsManager: reports the game's progress to the analytics service as design
// events (a colon-separated name, optionally with a number) and keeps two counters of its
// own: whether this is the first boot, and the player's deaths over all time.
//
// The events it builds, with the current race index as L_:
//   TrackStarted:L_{race}
//   Death:L_{race}:{death type}:{lifetime deaths}:TimeInTrack_{minutes}
//   TrackComplete:L_{race}:Placement_{bots finished + 1}:TimeInTrack_{minutes}:DeathsThisTrack_{deaths}
//   Screen_Visit:{panel}        RewardedAdWatched:{ad}        SessionLength (value: play minutes)
// Minutes are written with four decimals ("0.0000").
#include <string>
#include <string_view>

#include "core/game_consts.h"
#include "core/manager.h"
#include "core/prefs_value_handler.h"
#include "course/path_obstruction_base.h"

namespace services {

class AnalyticsManager : public core::Manager::ManagerBase<AnalyticsManager> {
 public:
  static constexpr const char* IsFirstBootPrefKey = core::GameConsts::Prefs::IsFirstBoot;
  static constexpr const char* EventSessionLength = "SessionLength";

  // The player's racer started a race: the per-race death count restarts.
  void LogTrackStarted();
  // The player's racer was killed.
  void LogDeath(course::ObstructionDeathType deathType);
  // The player's racer crossed the line.
  void LogTrackComplete();
  // A panel flagged for it was shown; `panel` is the panel's id number.
  void LogScreenVisitEvent(int panel);
  // A rewarded advert paid; `adAnalyticsName` is the placement's analytics name.
  void OnRewardedAdWatch(std::string_view adAnalyticsName);

  static void SendGameAnalyticEvent(std::string_view name);
  static void SendGameAnalyticEvent(std::string_view name, float value);
  // Sends the event with the total play time in minutes as its value.
  static void SendGameAnalyticEventWithSessionTime(std::string_view name);

  int DeathsThisTrack() const { return deathsThisTrack; }
  int TotalDeathsLifetime() const { return totalDeathsLifetime.Value(); }
  bool IsFirstBoot() const { return isFirstBootPrefHandler.Value(); }

  // Writes both counters.
  void Save() override;

  // Minutes as the events write them: four decimals.
  static std::string FormatMinutes(float minutes);
  // The name of a panel id as the screen-visit event writes it (the number when unknown).
  static std::string PanelName(int panel);

 protected:
  void Initialise() override;
  // Pausing reports the session length.
  void OnApplicationPause(bool paused) override;
  // Quitting ends the first boot.
  void OnApplicationQuit() override;

 private:
  static int RaceIndex();
  static float MinutesInTrack();

  core::PrefBoolValueHandler isFirstBootPrefHandler{IsFirstBootPrefKey, true};
  core::PrefIntValueHandler totalDeathsLifetime{core::GameConsts::Prefs::TotalDeathsOverLifetime,
                                                0};
  int deathsThisTrack = 0;
};

}  // namespace services
