/*
 * Swaps the body standing on a turntable when another bean is asked for, and turns that turntable
 * a little each frame. `shown` holds the bean last asked for and `body` the instance made for it;
 * Show reads both to tell a repeated request from a new one.
 */
#include "progression/bean_preview.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/math/quaternion.h"
#include "progression/bean_data.h"

namespace progression {

SK_REGISTER_COMPONENT(BeanPreview);

void BeanPreview::OnEnable() { GetTransform().SetPosition(worldPosition); }

void BeanPreview::Show(const BeanData* bean) {
  // Testing `body` as well lets a bean whose body could not be made be tried again on the next
  // call.
  if (bean == shown && body) return;
  if (platform::Object* old = body.Get()) platform::Destroy(old);
  body.Reset();
  shown = bean;
  platform::Transform* parent = bodyParent.Get();
  if (!bean || !parent || bean->playerBody.Empty()) return;
  platform::Object* made = platform::Instantiate(bean->playerBody, parent);
  if (!made) {
    platform::Log::Error("The bean preview could not make the body of " + bean->BeanName());
    return;
  }
  made->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  made->GetTransform().SetLocalRotation(platform::Quaternion::Identity());
  body = made;
}

void BeanPreview::Update() {
  platform::Transform* parent = bodyParent.Get();
  if (!parent) return;
  // Scaled by frame time: at 40 degrees per second, a 0.05 s frame adds 2 degrees.
  parent->SetLocalRotation(
      parent->LocalRotation() *
      platform::Quaternion::Euler(0.0f, turnDegreesPerSecond * platform::Time::DeltaTime(), 0.0f));
}

}  // namespace progression
