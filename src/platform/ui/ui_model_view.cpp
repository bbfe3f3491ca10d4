/*
 * Hands the camera and the element's rectangle to the draw context, and draws nothing while either
 * of them is missing.
 */
#include "platform/ui/ui_model_view.h"

#include "platform/engine/component_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_context.h"

namespace platform {

SK_REGISTER_COMPONENT(UiModelView);

void UiModelView::Populate(UiDrawContext& context) {
  Camera* view = camera.Get();
  const RectTransform* rect = Rect();
  if (!view || !rect) return;
  context.ModelView(*view, rect->Rect());
}

}  // namespace platform
