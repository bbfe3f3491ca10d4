#pragma once
// UiModelView: a window onto the world inside an interface rectangle — what `camera`
// sees, drawn in the element's place among the interface (over what lies under it, under
// what is drawn after it), such as a bean turning on the bean screen. The camera is best
// left disabled: an enabled one could become the scene's own. Only lit meshes are drawn;
// put the model where the race's camera never looks.
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"

namespace platform {

class UiModelView : public Graphic {
 public:
  static void DescribeFields(FieldTable<UiModelView>& t) {
    Graphic::DescribeFields(t);
    t.Add("camera", &UiModelView::camera);
  }

  Ref<Camera> camera;

  void Populate(UiDrawContext& context) override;
};

}  // namespace platform
