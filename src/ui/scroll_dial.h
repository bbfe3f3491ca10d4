#pragma once
// The digit dial: a looping scroll view of short texts (the randomiser's ten digits) whose
// position is driven by the ScrollPositionController on the same object. Each cell fills
// the viewport's width and moves five viewport heights per scroll unit, so with cells 0.2
// apart one cell stands in the viewport at a time.
#include <string>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/ui/ui_text.h"
#include "ui/scroll_position_controller.h"
#include "ui/scroll_view.h"

namespace ui {

struct ScrollDialCellData {
  std::string Message;
};

class ScrollDialCell : public ScrollViewCell<ScrollDialCellData, ScrollViewNullContext> {
 public:
  static void DescribeFields(platform::FieldTable<ScrollDialCell>& t) {
    t.Add("message", &ScrollDialCell::message);
  }
  platform::Ref<platform::UiText> message;

  // The cell's object is named after the text, which it shows.
  void UpdateContent(const ScrollDialCellData& itemData) override;
  void UpdatePosition(float position) override;

 protected:
  // Full width of the viewport, at its slot.
  void Start() override;

 private:
  float slot = 0.0f;
};

class ScrollView : public RecyclingScrollView<ScrollDialCellData, ScrollViewNullContext> {
 public:
  static void DescribeFields(platform::FieldTable<ScrollView>& t) {
    RecyclingScrollView::DescribeFields(t);
    t.Add("scrollPositionController", &ScrollView::scrollPositionController);
  }
  // Empty: the one on the same object.
  platform::Ref<ScrollPositionController> scrollPositionController;

  // New data: the controller learns their count and the view is laid out again.
  void UpdateData(std::vector<ScrollDialCellData> data);
  ScrollPositionController* Controller() const { return scrollPositionController.Get(); }

 protected:
  // Hears the controller's positions.
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::EventToken positionToken;
};

}  // namespace ui
