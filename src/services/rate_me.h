#pragma once
// RateMe: asks the player for a store rating after a race. A stand-in for the phone's
// rating service: the question is the confirmation pop-up (through the screen manager),
// and a yes opens no store here, it is only logged. Whether the question was ever shown
// is kept under "Rate_WasSeenPrior".
#include <functional>
#include <string>

#include "core/manager.h"
#include "platform/engine/fields.h"

namespace services {

class RateMe : public core::Manager::ManagerBase<RateMe> {
 public:
  static void DescribeFields(platform::FieldTable<RateMe>& t) {
    t.Add("requestRateMeAtEndOfRaceID", &RateMe::requestRateMeAtEndOfRaceID).InRange(0, 1000000);
    t.Add("appID", &RateMe::appID);
  }

  // The race (numbered from 1, as the player sees it) after whose win the level asks.
  int requestRateMeAtEndOfRaceID = 4;
  std::string appID;

  bool HasShownPopup() const { return hasShownPopup; }
  // Shows the question and remembers `callback` for when it is answered; false (nothing
  // shown, the callback dropped) when the confirmation pop-up cannot show.
  bool ShowRateMe(std::function<void()> callback);
  // The answer: yes asks for the store page; then the remembered callback runs, once.
  void ConfirmRateMe(bool confirm);

  void Save() override;

 protected:
  void Initialise() override;

 private:
  std::function<void()> onCloseCallback;
  bool hasShownPopup = false;
};

}  // namespace services
