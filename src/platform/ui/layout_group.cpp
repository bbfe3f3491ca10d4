/*
 * Arranges children in rows, columns and grids, and sizes an object to what it holds. A group
 * gathers the children that take part, works out sizes and offsets from the upper-left corner with
 * y down, and hands each child to Place, which turns them into anchors, sizeDelta and
 * anchoredPosition. Final rectangles are left to the children's own RectTransform layout.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform {

SK_REGISTER_COMPONENT(LayoutElement);
SK_REGISTER_COMPONENT(HorizontalLayoutGroup);
SK_REGISTER_COMPONENT(VerticalLayoutGroup);
SK_REGISTER_COMPONENT(GridLayoutGroup);
SK_REGISTER_COMPONENT(ContentSizeFitter);

// ---- LayoutGroup ----

const std::vector<RectTransform*>& LayoutGroup::LaidOutChildren(RectTransform& self) {
  // One buffer serves each group, so a second call overwrites the list an earlier returned
  // reference points at.
  children.clear();
  for (Transform* t : self.GetTransform().Children()) {
    Object& o = t->GetObject();
    if (!o.ActiveSelf()) continue;
    auto* rect = o.GetComponent<RectTransform>();
    if (!rect) continue;
    const auto* element = o.GetComponent<LayoutElement>();
    // A disabled LayoutElement has no say: its child stays in the layout even with ignoreLayout
    // set.
    if (element && element->Enabled() && element->ignoreLayout) continue;
    children.push_back(rect);
  }
  return children;
}

Vector2 LayoutGroup::ChildSize(RectTransform& child) {
  // sizeDelta is the full size only while both anchors coincide, as they do after Place.
  Vector2 size = child.SizeDelta();
  if (const auto* e = child.GetObject().GetComponent<LayoutElement>(); e && e->Enabled()) {
    // A negative value means no wish, so 0 is a valid preferred size; each axis is decided
    // separately.
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

void LayoutGroup::Place(RectTransform& self, RectTransform& child, float x, float yDown,
                        Vector2 size) {
  (void)self;
  // Hung from the parent's upper-left corner, so the parent's size does not move it.
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  child.sizeDelta = size;
  // anchoredPosition locates the pivot, so the pivot's offset inside the child is added. A 100 x
  // 40 child with a centred pivot at x 10, yDown 20 gets (60, -40).
  child.anchoredPosition = {x + child.pivot.x * size.x, -yDown - (1.0f - child.pivot.y) * size.y};
}

// ---- LinearLayoutGroup ----

Vector2 LinearLayoutGroup::PreferredSize(RectTransform& self) {
  const auto& list = LaidOutChildren(self);
  float along = 0, across = 0;
  for (RectTransform* c : list) {
    const Vector2 s = ChildSize(*c);
    along += vertical ? s.y : s.x;
    across = std::max(across, vertical ? s.x : s.y);
  }
  // Spacing lies only between children. Without the check, size() - 1 would wrap to a huge number
  // for an empty list.
  if (!list.empty()) along += spacing * static_cast<float>(list.size() - 1);
  const float padAlong = vertical ? padding.top + padding.bottom : padding.left + padding.right;
  const float padAcross = vertical ? padding.left + padding.right : padding.top + padding.bottom;
  return vertical ? Vector2{across + padAcross, along + padAlong}
                  : Vector2{along + padAlong, across + padAcross};
}

void LinearLayoutGroup::Arrange(RectTransform& self) {
  const auto& list = LaidOutChildren(self);
  if (list.empty()) return;
  const RectF r = self.Rect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  const float roomAlong = vertical ? innerH : innerW;
  const float roomAcross = vertical ? innerW : innerH;
  const bool controlAlong = vertical ? childControlHeight : childControlWidth;
  const bool controlAcross = vertical ? childControlWidth : childControlHeight;
  const bool expandAlong = vertical ? childForceExpandHeight : childForceExpandWidth;
  const bool expandAcross = vertical ? childForceExpandWidth : childForceExpandHeight;

  float total = spacing * static_cast<float>(list.size() - 1);
  for (RectTransform* c : list) total += vertical ? ChildSize(*c).y : ChildSize(*c).x;
  const float spare = roomAlong - total;
  // Expanding children share out the spare room (when they are sized by the group), else
  // the row as a whole is placed by the alignment.
  const float extra = expandAlong && controlAlong && spare > 0 ? spare / list.size() : 0.0f;
  // Children the group does not size along the row get the spare room around them instead. With 60
  // spare and three children the gap is 20, and half of it goes before the first, leaving 10 free
  // at either end. A lone child follows the alignment.
  const float gap = expandAlong && !controlAlong && spare > 0 && list.size() > 1
                        ? spare / static_cast<float>(list.size())
                        : 0.0f;
  // pos grows downward in a column, so the vertical share is flipped to count from the top.
  const float alignAlong =
      vertical ? 1.0f - AlignmentY(childAlignment) : AlignmentX(childAlignment);
  const float alignAcross =
      vertical ? AlignmentX(childAlignment) : 1.0f - AlignmentY(childAlignment);
  // A row too long for its room starts at the padding edge whatever the alignment, so it runs over
  // at the far end only.
  float pos = (extra > 0 || gap > 0 || spare <= 0) ? 0.0f : spare * alignAlong;
  if (gap > 0) pos = gap * 0.5f;

  for (size_t k = 0; k < list.size(); ++k) {
    RectTransform* c = list[reverseArrangement ? list.size() - 1 - k : k];
    Vector2 size = ChildSize(*c);
    float& sAlong = vertical ? size.y : size.x;
    float& sAcross = vertical ? size.x : size.y;
    if (controlAlong) sAlong += extra;
    if (controlAcross && expandAcross) sAcross = roomAcross;
    const float offAcross = (roomAcross - sAcross) * alignAcross;
    if (vertical)
      Place(self, *c, padding.left + offAcross, padding.top + pos, size);
    else
      Place(self, *c, padding.left + pos, padding.top + offAcross, size);
    pos += sAlong + spacing + gap;
  }
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::GridShape(RectTransform& self, int count, int& columns, int& rows) const {
  if (count <= 0) {
    columns = rows = 0;
    return;
  }
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
    rows = (count + columns - 1) / columns;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    columns = (count + rows - 1) / rows;
  } else {
    const float inner = self.Rect().width - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    // The last column has no spacing after it, hence the added spacing.x: 320 of room with cells
    // of 100 and spacing of 10 gives 330 / 110 = 3 columns. One column is kept even when a single
    // cell does not fit, and a step of 0 or less never reaches the division.
    columns = step > 0 ? std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step))) : 1;
    // Columns without children would widen the block and throw off its alignment.
    columns = std::min(columns, count);
    rows = (count + columns - 1) / columns;
  }
}

Vector2 GridLayoutGroup::PreferredSize(RectTransform& self) {
  const auto& list = LaidOutChildren(self);
  int columns = 0, rows = 0;
  // In Flexible mode the shape follows the current width, so the preferred height does too.
  GridShape(self, static_cast<int>(list.size()), columns, rows);
  const float w = columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
  const float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  const auto& list = LaidOutChildren(self);
  int columns = 0, rows = 0;
  GridShape(self, static_cast<int>(list.size()), columns, rows);
  // With no children, leaves before the division by columns below.
  if (columns == 0) return;
  const RectF r = self.Rect();
  const float w = columns * cellSize.x + (columns - 1) * spacing.x;
  const float h = rows * cellSize.y + (rows - 1) * spacing.y;
  // A grid wider than its room makes the remainder negative, so a centred one spills over both
  // sides equally.
  const float x0 =
      padding.left + (r.width - padding.left - padding.right - w) * AlignmentX(childAlignment);
  const float y0 = padding.top + (r.height - padding.top - padding.bottom - h) *
                                     (1.0f - AlignmentY(childAlignment));
  for (size_t i = 0; i < list.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    Place(self, *list[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
          cellSize);
  }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::Fit(RectTransform& self) {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  Vector2 preferred;
  Object& o = GetObject();
  LayoutGroup* group = o.GetComponent<LayoutGroup>();
  // A disabled group is passed over, and the text or image decides instead.
  if (group && group->Enabled()) {
    preferred = group->PreferredSize(self);
  } else if (auto* text = o.GetComponent<UiText>()) {
    preferred = text->PreferredSize();
  } else if (auto* image = o.GetComponent<UiImage>()) {
    preferred = image->NativeSize();
  } else {
    return;
  }
  if (horizontalFit == FitMode::PreferredSize)
    self.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
  if (verticalFit == FitMode::PreferredSize)
    self.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace platform
