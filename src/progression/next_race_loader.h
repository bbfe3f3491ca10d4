#pragma once
// What the goals need of the scene loader (a folder above): loading the next race when
// the last main goal of a race is claimed from the end-of-round line. The scene loader
// registers itself here (core::ServiceSlot<INextRaceLoader>).
namespace progression {

class INextRaceLoader {
 public:
  virtual ~INextRaceLoader() = default;
  virtual void LoadNextRaceScene() = 0;
};

}  // namespace progression
