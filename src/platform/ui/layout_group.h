#pragma once
// Layout groups: place the children of their object (the active ones whose RectTransform
// has no LayoutElement with ignoreLayout) in a row, a column or a grid, inside the
// padding, with spacing between them. Children keep their own size unless the group
// controls it (childControlWidth / Height: each child takes its preferred size, and with
// childForceExpand the children share out the room left). The group lays its children out
// before they place themselves, once a frame (UiSystem).
//
// ContentSizeFitter: sizes its own rectangle to what it holds — the preferred size of the
// layout group on the same object, else of its text, else its image's sprite size — on
// each axis set to PreferredSize.
#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/math/vector2.h"
#include "platform/ui/ui_geometry.h"

namespace platform {
enum class GridConstraint { Flexible = 0, FixedColumnCount, FixedRowCount };
enum class FitMode { Unconstrained = 0, PreferredSize };
}  // namespace platform
SK_ENUM_NAMES(platform::GridConstraint, SK_ENUM_VALUE(platform::GridConstraint, Flexible),
              SK_ENUM_VALUE(platform::GridConstraint, FixedColumnCount),
              SK_ENUM_VALUE(platform::GridConstraint, FixedRowCount));
SK_ENUM_NAMES(platform::FitMode, SK_ENUM_VALUE(platform::FitMode, Unconstrained),
              SK_ENUM_VALUE(platform::FitMode, PreferredSize));

namespace platform {

class RectTransform;

struct RectOffset {
  static void DescribeFields(FieldTable<RectOffset>& t) {
    t.Add("left", &RectOffset::left).InRange(-1e5, 1e5);
    t.Add("right", &RectOffset::right).InRange(-1e5, 1e5);
    t.Add("top", &RectOffset::top).InRange(-1e5, 1e5);
    t.Add("bottom", &RectOffset::bottom).InRange(-1e5, 1e5);
  }
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Per-child layout wishes.
class LayoutElement : public Component {
 public:
  static void DescribeFields(FieldTable<LayoutElement>& t) {
    t.Add("ignoreLayout", &LayoutElement::ignoreLayout);
    t.Add("preferredWidth", &LayoutElement::preferredWidth).InRange(-1, 1e5);
    t.Add("preferredHeight", &LayoutElement::preferredHeight).InRange(-1, 1e5);
  }
  bool ignoreLayout = false;
  float preferredWidth = -1;  // -1: the child's own width
  float preferredHeight = -1;
};

class LayoutGroup : public Component {
 public:
  template <class T>
  static void DescribeFields(FieldTable<T>& t) {
    t.Add("padding", &LayoutGroup::padding);
    t.Add("childAlignment", &LayoutGroup::childAlignment);
  }

  // Places the children inside `self`'s current rectangle.
  virtual void Arrange(RectTransform& self) = 0;
  // The size the children need with padding and spacing.
  virtual Vector2 PreferredSize(RectTransform& self) = 0;

  RectOffset padding;
  UiAlignment childAlignment = UiAlignment::UpperLeft;

 protected:
  // The children that take part, in order (storage reused).
  const std::vector<RectTransform*>& LaidOutChildren(RectTransform& self);
  // A child's preferred size (its LayoutElement's, else its current size).
  static Vector2 ChildSize(RectTransform& child);
  // Places a child's rectangle at (x, y) from the parent's upper-left corner (y down)
  // with this size.
  static void Place(RectTransform& self, RectTransform& child, float x, float yDown, Vector2 size);

 private:
  std::vector<RectTransform*> children;
};

// A row (horizontal) or a column.
class LinearLayoutGroup : public LayoutGroup {
 public:
  template <class T>
  static void DescribeFields(FieldTable<T>& t) {
    LayoutGroup::DescribeFields(t);
    t.Add("spacing", &LinearLayoutGroup::spacing).InRange(-1e5, 1e5);
    t.Add("childControlWidth", &LinearLayoutGroup::childControlWidth);
    t.Add("childControlHeight", &LinearLayoutGroup::childControlHeight);
    t.Add("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth);
    t.Add("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
    t.Add("reverseArrangement", &LinearLayoutGroup::reverseArrangement);
  }
  void Arrange(RectTransform& self) override;
  Vector2 PreferredSize(RectTransform& self) override;

  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

 protected:
  explicit LinearLayoutGroup(bool isVertical) : vertical(isVertical) {}

 private:
  bool vertical;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
  static void DescribeFields(FieldTable<HorizontalLayoutGroup>& t) {
    LinearLayoutGroup::DescribeFields(t);
  }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
  static void DescribeFields(FieldTable<VerticalLayoutGroup>& t) {
    LinearLayoutGroup::DescribeFields(t);
  }
};

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
 public:
  static void DescribeFields(FieldTable<GridLayoutGroup>& t) {
    LayoutGroup::DescribeFields(t);
    t.Add("cellSize", &GridLayoutGroup::cellSize).InRange(0, 1e5);
    t.Add("spacing", &GridLayoutGroup::spacing).InRange(-1e5, 1e5);
    t.Add("constraint", &GridLayoutGroup::constraint);
    t.Add("constraintCount", &GridLayoutGroup::constraintCount).InRange(1, 1000);
  }
  void Arrange(RectTransform& self) override;
  Vector2 PreferredSize(RectTransform& self) override;
  // Columns and rows for `count` children in `self`.
  void GridShape(RectTransform& self, int count, int& columns, int& rows) const;

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
};

class ContentSizeFitter : public Component {
 public:
  static void DescribeFields(FieldTable<ContentSizeFitter>& t) {
    t.Add("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Add("verticalFit", &ContentSizeFitter::verticalFit);
  }
  // Sizes `self` (UiSystem, before its children are placed).
  void Fit(RectTransform& self);

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace platform
