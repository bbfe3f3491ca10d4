/*
 * Answers rewarded requests on the spot through callbacks and counts the interstitials that are
 * due. The two are linked by lastRewardedAd, which a granted request sets and the interstitial
 * check reads.
 */
#include "services/ad_manager.h"

#include "core/race_index.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "services/analytics_manager.h"

namespace services {

SK_REGISTER_COMPONENT(AdManager);

bool AdManager::ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess,
                               std::function<void()> onFailure, const std::string& analyticsName) {
  if (!rewardedAdsAvailable) {
    platform::Log::Info("Rewarded Ad: False (" + placement + ")");
    // The callback runs before this function returns, so a caller must be ready for its answer
    // during the call.
    if (onFailure) onFailure();
    return false;
  }
  platform::Log::Info("Rewarded Ad: True (" + placement + ")");
  lastPlacement = placement;
  lastRewardedAd = platform::Time::UnscaledTime();
  ++rewardedAdsShown;
  // The stand-in's video opens and closes at once, with its reward.
  if (AnalyticsManager::HasInstance())
    AnalyticsManager::Instance()->OnRewardedAdWatch(analyticsName.empty() ? placement
                                                                          : analyticsName);
  if (onSuccess) onSuccess();
  return true;
}

void AdManager::CheckForInterstitial() {
  if (core::StoredRaceIndex() < RoundIDToStartPlayingIntersitials) return;
  // After a rewarded video at 100 seconds, interstitials are held back until 160. With none
  // watched yet, the empty optional skips the wait.
  if (lastRewardedAd && platform::Time::UnscaledTime() < *lastRewardedAd + AdCooldownAfterRewarded)
    return;
  ++interstitialsShown;
  platform::Log::Info("Playing an interstitial.");
}

}  // namespace services
