#pragma once
// Stand-ins that course designers place on ranges while an item's behaviour is not
// built yet: one per category, each with the category's configured fields and nothing
// else. They mark their ranges on the paths, so racers and bots already meet them.
#include "course/interactable_animation_mod_point_on_path.h"
#include "course/interactable_collectible_on_path_base.h"
#include "course/interactable_path_item_base.h"
#include "course/interactable_spawn_point_base.h"
#include "course/path_obstruction_base.h"
#include "course/simple_animator_obstruction.h"

namespace course {

// Obstructions are SimpleAnimatorObstructions now; this name stays for the course
// objects that still use it. Without an animator it never switches a kill zone on, so it
// only marks its ranges.
class PlaceholderObstruction : public SimpleAnimatorObstruction {
 public:
  static void DescribeFields(platform::FieldTable<PlaceholderObstruction>& t) {
    SimpleAnimatorObstruction::DescribeFields(t);
  }
};

class PlaceholderPathItem : public InteractablePathItemBase {
 public:
  static void DescribeFields(platform::FieldTable<PlaceholderPathItem>& t) {
    InteractablePathItemBase::DescribeFields(t);
  }

 protected:
  // Stands in for an item whose behaviour comes later; it only marks its ranges.
  void Initialise() override {}
};

class PlaceholderCollectible : public InteractableCollectibleOnPathBase {
 public:
  static void DescribeFields(platform::FieldTable<PlaceholderCollectible>& t) {
    InteractableCollectibleOnPathBase::DescribeFields(t);
  }

 protected:
  // Stands in for an item whose behaviour comes later; it only marks its ranges.
  void Initialise() override {}
};

class PlaceholderSpawnPoint : public InteractableSpawnPointBase {
 public:
  static void DescribeFields(platform::FieldTable<PlaceholderSpawnPoint>& t) {
    InteractableSpawnPointBase::DescribeFields(t);
  }

 protected:
  // Stands in for an item whose behaviour comes later; it only marks its ranges.
  void Initialise() override {}
};

class PlaceholderAnimationChangePoint : public InteractableAnimationModPointOnPath {
 public:
  static void DescribeFields(platform::FieldTable<PlaceholderAnimationChangePoint>& t) {
    InteractableAnimationModPointOnPath::DescribeFields(t);
  }

 protected:
  // Stands in for an item whose behaviour comes later; it only marks its ranges.
  void Initialise() override {}
};

}  // namespace course
