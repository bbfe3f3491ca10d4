#pragma once
// PlayerBody: the visual body of a racer, made from a bean's body template and placed
// under the racer. It names the bones the racer's effects and powers attach to and
// knows its owner. The body's animation controller and its cape's spring bone join it
// with the animation layer, its bean's settings with the beans, and forwarding contacts
// to the owner with physics.
#include "platform/animation/spring_bone.h"
#include "platform/engine/component.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/physics/collision.h"
#include "progression/bean_data.h"

namespace racers {

class PathFollower;

class PlayerBody : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<PlayerBody>& t) {
    t.Add("spine", &PlayerBody::spine)
        .Add("meshRoot", &PlayerBody::meshRoot)
        .Add("capeBone", &PlayerBody::capeBone);
  }

  // The racer that wears this body.
  void AssignPathFollower(PathFollower* owner);
  // Contacts of the body go to its racer (an obstruction's collider kills it).
  void OnCollisionEnter(const platform::Collision& collision) override;
  PathFollower* Owner() const;

  platform::Ref<platform::Transform> spine;
  platform::Ref<platform::Transform> meshRoot;
  // The cape's spring bone, if the body wears a cape; the animation handler tunes it.
  platform::Ref<platform::SpringBone> capeBone;
  // The bean this body was made for (set by the racer that creates it).
  platform::DataRef<progression::BeanData> beanData;

 private:
  platform::Ref<PathFollower> pathFollower;
};

}  // namespace racers
