#pragma once
// IRaceReplayState: whether the race being played is an earlier one played again. Gems
// then show and store nothing of what was collected. The scene loader implements it
// (through core::ServiceSlot); without one, no race is a replay.
namespace course {

class IRaceReplayState {
 public:
  virtual ~IRaceReplayState() = default;
  virtual bool IsReplayingEarlierRace() const = 0;
};

// Whether the registered scene loader says an earlier race is being played again.
bool IsReplayingEarlierRace();

}  // namespace course
