#pragma once
// ArmIK: the arm reach of a bean's body (an arm that reaches for a bar or a grip). The
// solver's and the arm's position and rotation weights say how much the reach overrides
// the animation; the ragdoll reset clears them all. The reaching itself joins with the
// items that need it; until then the weights are kept for them.
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace racers {

class ArmIK : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<ArmIK>& t) {
    t.Add("target", &ArmIK::target)
        .Add("solverPositionWeight", &ArmIK::solverPositionWeight)
        .Add("solverRotationWeight", &ArmIK::solverRotationWeight)
        .Add("armPositionWeight", &ArmIK::armPositionWeight)
        .Add("armRotationWeight", &ArmIK::armRotationWeight);
  }

  platform::Ref<platform::Transform> target;
  float solverPositionWeight = 0.0f;
  float solverRotationWeight = 0.0f;
  float armPositionWeight = 0.0f;
  float armRotationWeight = 0.0f;

  void ClearWeights() {
    solverPositionWeight = solverRotationWeight = armPositionWeight = armRotationWeight = 0.0f;
  }
};

}  // namespace racers
