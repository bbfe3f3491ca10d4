#pragma once
// BeanPreview: the bean select screen's 3D picture of the chosen bean. It holds a small
// rig — a camera and a turntable (`bodyParent`) — kept at `worldPosition`, far from any
// race, where it wears the body of the bean shown (the bean's own body template) and
// turns it slowly. The screen shows what the rig's camera sees through a UiModelView on
// its details panel; the rig is shown while the screen is.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/math/vector3.h"

namespace progression {

struct BeanData;

class BeanPreview : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<BeanPreview>& t) {
    t.Add("bodyParent", &BeanPreview::bodyParent)
        .Add("worldPosition", &BeanPreview::worldPosition)
        .Add("turnDegreesPerSecond", &BeanPreview::turnDegreesPerSecond)
        .InRange(-720, 720);
  }

  platform::Ref<platform::Transform> bodyParent;
  platform::Vector3 worldPosition{0.0f, -500.0f, 0.0f};
  float turnDegreesPerSecond = 40.0f;

  // Wears that bean's body (the one worn before goes); nothing changes for the bean shown.
  void Show(const BeanData* bean);
  const BeanData* Shown() const { return shown; }
  // The body worn now, or nullptr.
  platform::Object* Body() const { return body.Get(); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  const BeanData* shown = nullptr;
  platform::Ref<platform::Object> body;
};

}  // namespace progression
