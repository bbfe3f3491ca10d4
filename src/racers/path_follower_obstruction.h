#pragma once
// PathFollowerObstruction: a course object that travels along a path with the racers'
// movement code (a chasing fire). It is its own body, has no cape, and holds its input
// down on every input update, so it keeps moving while the race is on.
//
// Given `pathToFollow` it runs on that path from its first node; without one it is
// placed like a racer, on the path the paths manager assigns.
#include "paths/path_handler.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "racers/path_follower.h"

namespace racers {

class PathFollowerObstruction : public PathFollower {
 public:
  static void DescribeFields(platform::FieldTable<PathFollowerObstruction>& t) {
    PathFollower::DescribeFields(t);
    t.Add("pathToFollow", &PathFollowerObstruction::pathToFollow);
  }

  // Configured in content.
  platform::Ref<paths::PathHandler> pathToFollow;

 protected:
  platform::Transform* BodyTransform() const override { return &GetTransform(); }
  platform::Transform* Spine() const override { return &GetTransform(); }
  platform::Transform* MeshRoot() const override { return &GetTransform(); }
  // Held, always; a follower standing idle (at the start, after a reset) sets off.
  void UpdateInput() override;
  void Start() override;
};

}  // namespace racers
