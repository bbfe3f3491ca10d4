/*
 * Places the dial's text cells and relays the controller's moves to the recycling view. Awake
 * subscribes to OnUpdatePosition, so each raised position reaches the view's UpdatePosition, and
 * OnDestroy ends that. UpdateData tells the controller the count before the contents are
 * refreshed.
 */
#include "ui/scroll_dial.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"

namespace ui {

SK_REGISTER_COMPONENT(ScrollDialCell);
SK_REGISTER_COMPONENT(ScrollView);

// Viewport heights a cell moves per scroll unit.
constexpr float kDialCellTravel = 5.0f;

void ScrollDialCell::Start() {
  if (auto* rect = GetObject().GetComponent<platform::RectTransform>()) {
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
  }
  // At the slot the view gave it already (0 when none): its first frame keeps its place.
  UpdatePosition(slot);
}

void ScrollDialCell::UpdateContent(const ScrollDialCellData& itemData) {
  GetObject().SetName(itemData.Message);
  if (platform::UiText* text = message.Get()) text->SetText(itemData.Message);
}

// Both anchors get the same height, so the cell hangs on one line across the viewport: position
// 0.2 gives 5 × 0.2 = 1, the top edge. The slot is stored even without a rect, because Start
// places the cell from it.
void ScrollDialCell::UpdatePosition(float position) {
  slot = position;
  if (auto* rect = GetObject().GetComponent<platform::RectTransform>())
    rect->SetAnchors({0.0f, kDialCellTravel * position}, {1.0f, kDialCellTravel * position});
}

void ScrollView::Awake() {
  if (!scrollPositionController)
    scrollPositionController = GetObject().GetComponent<ScrollPositionController>();
  // The handler captures `this`, so the token is kept for OnDestroy to unsubscribe before the view
  // goes.
  if (ScrollPositionController* controller = scrollPositionController.Get())
    positionToken = controller->OnUpdatePosition.Subscribe([this](float p) { UpdatePosition(p); });
}

void ScrollView::OnDestroy() {
  if (ScrollPositionController* controller = scrollPositionController.Get())
    controller->OnUpdatePosition.Unsubscribe(positionToken);
}

void ScrollView::UpdateData(std::vector<ScrollDialCellData> data) {
  cellData = std::move(data);
  if (ScrollPositionController* controller = scrollPositionController.Get())
    controller->SetDataCount(static_cast<int>(cellData.size()));
  UpdateContents();
}

}  // namespace ui
