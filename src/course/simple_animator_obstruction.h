#pragma once
// SimpleAnimatorObstruction: the obstruction every killing course object is. Its
// looping animation (and, for collision-based ones, its colliders) does the work;
// content chooses the hazard family, what decides a kill and how the racer dies.
#include "course/path_obstruction_base.h"
#include "platform/engine/fields.h"

namespace course {

class SimpleAnimatorObstruction : public PathObstructionBase {
 public:
  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    PathObstructionBase::DescribeFields(t);
    t.Add("obstructionVariation", &SimpleAnimatorObstruction::obstructionVariation);
    t.Add("killCheckType", &SimpleAnimatorObstruction::killCheckType);
    t.Add("typeOfDeath", &SimpleAnimatorObstruction::typeOfDeath);
  }

  ObstructionKillCheckType KillCheckType() const override { return killCheckType; }
  ObstructionDeathType DeathType() const override { return typeOfDeath; }
  ObstructionVariationType ObstructionVariation() const override { return obstructionVariation; }

  // Configured in content.
  ObstructionVariationType obstructionVariation = ObstructionVariationType::NONE;
  ObstructionKillCheckType killCheckType = ObstructionKillCheckType::KillZoneBased;
  ObstructionDeathType typeOfDeath = ObstructionDeathType::FallOffMap;
};

}  // namespace course
