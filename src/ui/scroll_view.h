#pragma once
// A recycling list: a handful of cell objects laid out along the view stand for any number
// of data items. The position is counted in data items; the viewport spans 0 to 1 in scroll
// units and cells sit `cellInterval` apart. Only the cells whose slots fall inside the
// viewport (plus one) exist; scrolling hands each cell the item of its new slot. With `loop`
// the data repeat without end (item −1 is the last one).
//
// RecyclingScrollView<TData, TContext> is the generic list (C++ cannot give a class template
// and the dial class of ui/scroll_dial.h the same name, so the dial keeps `ScrollView`).
// Cells come from the `cellBase` template, made under `cellParent`, each carrying a
// ScrollViewCell<TData, TContext> component.
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "platform/engine/transform.h"

namespace ui {

// The context of a view that needs none.
struct ScrollViewNullContext {};

// The base of a cell: the view gives it a context, an item and a slot position.
template <class TData, class TContext>
class ScrollViewCell : public platform::Component {
 public:
  int DataIndex() const { return dataIndex; }
  void SetDataIndex(int index) { dataIndex = index; }

  virtual void SetContext(TContext* context) { (void)context; }
  virtual void UpdateContent(const TData& itemData) { (void)itemData; }
  // The cell's slot in viewport units (0 the first slot, 1 the end of the viewport).
  virtual void UpdatePosition(float position) { (void)position; }
  virtual void SetVisible(bool visible) { GetObject().SetActive(visible); }

 private:
  int dataIndex = 0;
};

// index wrapped into 0 … length − 1 (−1 is length − 1); length must be above 0.
inline int GetLoopIndex(int index, int length) {
  if (index < 0) return (length - 1) + (index + 1) % length;
  if (index > length - 1) return index % length;
  return index;
}

template <class TData, class TContext>
class RecyclingScrollView : public platform::Component {
 public:
  using Cell = ScrollViewCell<TData, TContext>;

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("cellInterval", &RecyclingScrollView::cellInterval).InRange(0.01, 10);
    t.Add("cellOffset", &RecyclingScrollView::cellOffset).InRange(-10, 10);
    t.Add("loop", &RecyclingScrollView::loop);
    t.Add("cellBase", &RecyclingScrollView::cellBase);
    t.Add("cellParent", &RecyclingScrollView::cellParent);
  }

  // Configured.
  float cellInterval = 0.2f;
  float cellOffset = 0.0f;
  bool loop = false;
  platform::TemplateRef cellBase;
  platform::Ref<platform::Transform> cellParent;  // empty: this object

  void SetContext(const TContext& newContext) {
    context = newContext;
    for (const auto& cell : cells)
      if (Cell* c = cell.Get()) c->SetContext(&context);
  }
  void UpdateContents() { UpdatePosition(currentPosition); }

  // Lays the cells out for `position` (in data items).
  void UpdatePosition(float position) {
    if (!std::isfinite(position)) {
      platform::Log::Error(Name() + ": scroll position is not a finite number");
      return;
    }
    currentPosition = position;
    const float p = position - cellOffset / cellInterval;
    const int first = static_cast<int>(std::ceil(p));
    const float offset = (static_cast<float>(first) - p) * cellInterval;
    const float end = 1.0f + cellInterval;
    // Enough cells for every slot inside the viewport plus one.
    int needed = 0;
    while (offset + static_cast<float>(needed) * cellInterval <= end) ++needed;
    while (static_cast<int>(cells.size()) < needed)
      if (!CreateCell()) return;
    const int count = static_cast<int>(cells.size());
    int j = 0;
    for (; j < needed; ++j) {
      Cell* cell = cells[GetLoopIndex(first + j, count)].Get();
      if (!cell) continue;
      // Filled first, so a cell shown again this frame is also placed this frame.
      Fill(*cell, first + j);
      if (cell->GetObject().ActiveSelf())
        cell->UpdatePosition(offset + static_cast<float>(j) * cellInterval);
    }
    for (; j < count; ++j)
      if (Cell* cell = cells[GetLoopIndex(first + j, count)].Get()) cell->SetVisible(false);
  }

  void CheckConfiguration(std::vector<std::string>& problems) const override {
    if (cellBase.Empty())
      problems.push_back("field \"cellBase\": the view needs its cell template");
  }

  float CurrentPosition() const { return currentPosition; }
  const std::vector<TData>& CellData() const { return cellData; }
  const std::vector<platform::Ref<Cell>>& Cells() const { return cells; }

 protected:
  std::vector<TData> cellData;
  TContext context{};

 private:
  void Fill(Cell& cell, int dataIndex) {
    const int count = static_cast<int>(cellData.size());
    if (count == 0) {
      cell.SetVisible(false);
      return;
    }
    if (loop) dataIndex = GetLoopIndex(dataIndex, count);
    if (dataIndex < 0 || dataIndex > count - 1) {
      cell.SetVisible(false);
      return;
    }
    cell.SetVisible(true);
    cell.SetDataIndex(dataIndex);
    cell.UpdateContent(cellData[static_cast<size_t>(dataIndex)]);
  }

  bool CreateCell() {
    platform::Transform* parent = cellParent ? cellParent.Get() : &GetTransform();
    platform::Object* made = platform::Instantiate(cellBase, parent);
    Cell* cell = made ? made->GetComponent<Cell>() : nullptr;
    if (!cell) {
      platform::Log::Error(Name() + ": the cell template \"" + cellBase.name +
                           "\" makes no cell of this view");
      if (made) platform::Engine::Current().Destroy(made);
      return false;
    }
    made->SetActive(true);
    cell->SetContext(&context);
    cell->SetVisible(false);
    cells.emplace_back(cell);
    return true;
  }

  float currentPosition = 0.0f;
  std::vector<platform::Ref<Cell>> cells;
};

}  // namespace ui
