#pragma once
// AdManager: the gateway to advertising — rewarded videos the player chooses to watch for
// a reward, and interstitials between races. A stand-in for the phone's ad-mediation SDK:
// no video is shown; a rewarded request is answered at once, with the reward when
// `rewardedAdsAvailable` is set (content, and tests switch it) and with the failure
// callback otherwise. Interstitials are counted and logged, following the rules of when
// one may show: from the third race on (race index 2), and not within a minute after a
// rewarded video.
#include <functional>
#include <optional>
#include <string>

#include "core/manager.h"
#include "platform/engine/fields.h"

namespace services {

class AdManager : public core::Manager::ManagerBase<AdManager> {
 public:
  static void DescribeFields(platform::FieldTable<AdManager>& t) {
    t.Add("rewardedAdsAvailable", &AdManager::rewardedAdsAvailable);
  }

  // Seconds after a rewarded video during which no interstitial shows.
  static constexpr double AdCooldownAfterRewarded = 60.0;
  // Interstitials show from this race index on.
  static constexpr int RoundIDToStartPlayingIntersitials = 2;

  // The stand-in SDK has a rewarded video to show.
  bool rewardedAdsAvailable = true;

  // Plays a rewarded video for `placement`: true and `onSuccess` once it has earned its
  // reward; false and `onFailure` (when given) when no video is available.
  bool ShowRewardedAd(const std::string& placement, std::function<void()> onSuccess,
                      std::function<void()> onFailure = {}, const std::string& analyticsName = "");
  bool IsRewardedAdAvailable() const { return rewardedAdsAvailable; }
  // Shows an interstitial when one is due (see above).
  void CheckForInterstitial();
  // Always true: the game offers rewarded videos wherever it has a place for them.
  static bool AllowedToPlayRewardedAds() { return true; }
  // An ad is on screen (never, with the stand-in: its videos end as they start).
  static bool IsAdActive() { return false; }

  int RewardedAdsShown() const { return rewardedAdsShown; }
  int InterstitialsShown() const { return interstitialsShown; }
  const std::string& LastPlacement() const { return lastPlacement; }

  void Save() override {}

 protected:
  void Initialise() override {}

 private:
  int rewardedAdsShown = 0;
  int interstitialsShown = 0;
  std::string lastPlacement;
  // Unscaled seconds of the last rewarded video.
  std::optional<double> lastRewardedAd;
};

}  // namespace services
