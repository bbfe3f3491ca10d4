/*
 * Builds colon-separated event names from race and interface happenings and hands them to the
 * analytics SDK. The Log methods compose a name and pass it to SendGameAnalyticEvent, which
 * forwards it unchanged. LogTrackStarted, LogDeath and LogTrackComplete share deathsThisTrack, so
 * a race has to be logged in that order for its death count to be right. The lifetime count and
 * the first-boot flag sit in preference handlers that Save writes out.
 */
#include "services/analytics_manager.h"

#include <array>
#include <cstdio>

#include "core/play_time_tracker.h"
#include "core/race_index.h"
#include "core/race_lineup.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/enum_names.h"
#include "platform/sdk/analytics.h"

namespace services {

SK_REGISTER_COMPONENT(AnalyticsManager);

namespace {
// The interface's panel ids, in number order.
constexpr std::array<const char*, 21> kPanelNames = {
    "Popups",   "HUD",          "MainMenu",     "Settings",    "Elimination", "SOR",
    "Pause",    "Vanity",       "EOR",          "Store",       "Currency",    "Rewards",
    "Progress", "BeanBG",       "Splash",       "Matchmaking", "Darkenator",  "Notifications",
    "Goals",    "EventSummary", "EndEventPanel"};
}  // namespace

void AnalyticsManager::Initialise() {
  // The consent, social and attribution services are not part of this build.
  platform::Analytics::Initialise();
}

void AnalyticsManager::Save() {
  isFirstBootPrefHandler.Save();
  totalDeathsLifetime.Save();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  // Resuming arrives here with paused false and sends nothing.
  if (paused) SendGameAnalyticEventWithSessionTime(EventSessionLength);
}

void AnalyticsManager::OnApplicationQuit() {
  // The flag is cleared before Save so that the stored value is false at the next start; until
  // then this run still counts as the first boot.
  isFirstBootPrefHandler.SetValue(false);
  Save();
}

int AnalyticsManager::RaceIndex() { return core::StoredRaceIndex(); }

float AnalyticsManager::MinutesInTrack() {
  core::PlayTimeTracker* tracker = core::PlayTimeTracker::Instance();
  return tracker ? tracker->GetMinutesInTrack() : 0.0f;
}

std::string AnalyticsManager::FormatMinutes(float minutes) {
  char text[64];
  // The longest float needs 46 bytes here (sign, 39 digits, point, four decimals, terminator), so
  // the text is not cut. 1.5 becomes "1.5000".
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(minutes));
  return text;
}

std::string AnalyticsManager::PanelName(int panel) {
  // The range is checked before the cast, since a negative id would turn into a huge index. Panel
  // 4 gives "Elimination", 21 gives "21".
  if (panel >= 0 && panel < static_cast<int>(kPanelNames.size()))
    return kPanelNames[static_cast<size_t>(panel)];
  return std::to_string(panel);
}

void AnalyticsManager::LogTrackStarted() {
  deathsThisTrack = 0;
  SendGameAnalyticEvent("TrackStarted:L_" + std::to_string(RaceIndex()));
}

void AnalyticsManager::LogDeath(course::ObstructionDeathType deathType) {
  // Both counts rise before the name is built, so the event includes this death: the first ever
  // reports 1.
  totalDeathsLifetime.SetValue(totalDeathsLifetime.Value() + 1);
  ++deathsThisTrack;
  SendGameAnalyticEvent("Death:L_" + std::to_string(RaceIndex()) + ":" +
                        platform::EnumName(deathType) + ":" +
                        std::to_string(totalDeathsLifetime.Value()) + ":TimeInTrack_" +
                        FormatMinutes(MinutesInTrack()));
}

void AnalyticsManager::LogTrackComplete() {
  const core::IRaceLineup* level = core::IRaceLineup::Current();
  // With two bots home the player is third; without a lineup the placement is 1.
  const int placement = (level ? level->TotalBotsFinishedRace() : 0) + 1;
  SendGameAnalyticEvent("TrackComplete:L_" + std::to_string(RaceIndex()) + ":Placement_" +
                        std::to_string(placement) + ":TimeInTrack_" +
                        FormatMinutes(MinutesInTrack()) + ":DeathsThisTrack_" +
                        std::to_string(deathsThisTrack));
}

void AnalyticsManager::LogScreenVisitEvent(int panel) {
  SendGameAnalyticEvent("Screen_Visit:" + PanelName(panel));
}

void AnalyticsManager::OnRewardedAdWatch(std::string_view adAnalyticsName) {
  SendGameAnalyticEvent("RewardedAdWatched:" + std::string(adAnalyticsName));
}

void AnalyticsManager::SendGameAnalyticEvent(std::string_view name) {
  platform::Analytics::NewDesignEvent(name);
}

void AnalyticsManager::SendGameAnalyticEvent(std::string_view name, float value) {
  platform::Analytics::NewDesignEvent(name, value);
}

void AnalyticsManager::SendGameAnalyticEventWithSessionTime(std::string_view name) {
  core::PlayTimeTracker* tracker = core::PlayTimeTracker::Instance();
  // Dividing by 60.0 keeps the fraction: a count of 90 gives 1.5 minutes. Without a tracker the
  // event still goes out, with 0.
  const double minutes = tracker ? tracker->GlobalPlayTime().count() / 60.0 : 0.0;
  SendGameAnalyticEvent(name, static_cast<float>(minutes));
}

}  // namespace services
