#pragma once
// The start-of-round screen: counts down before the race. Racers and course objects
// subscribe to its two events to start their race (the countdown itself comes with
// the round start screens).
#include "platform/engine/event.h"
#include "ui/screen_base.h"

namespace ui {

class ScreenStartOfRound : public ScreenBase {
 public:
  static void DescribeFields(platform::FieldTable<ScreenStartOfRound>& t) {
    ScreenBase::DescribeFields(t);
  }

  platform::Event<> OnCountdownStarted;
  platform::Event<> OnCountdownFinished;
};

}  // namespace ui
