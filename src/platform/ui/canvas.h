#pragma once
// Canvas: a surface of interface elements. A canvas with no canvas above it (a root
// canvas) covers the screen: its rectangle is the screen in reference units, the
// 1080 x 1920 portrait reference scaled by min(width / 1080, height / 1920), so it is
// 1080 wide or 1920 high and longer the other way (a tall phone: 1080 x 2340; a 3:4
// tablet: 1440 x 1920). Anchors keep everything on screen.
//
// A canvas below another one is laid out by its RectTransform like any element; it keeps
// its own drawing order when `overrideSorting` is set and otherwise shares its parent's.
// Canvases draw in order of sorting order, lower first; ties by their place in the object
// tree. Touches are tested in the reverse order (the top canvas first). A disabled Canvas
// component hides its whole subtree from drawing and from touches.
//
// GraphicRaycaster: the touch receiver of a canvas. Disabled, touches pass through that
// canvas and every canvas below it in the tree (a canvas needs none to receive touches).
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/vector2.h"

namespace platform {

class RectTransform;

class Canvas : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  static void DescribeFields(FieldTable<Canvas>& t) {
    t.Add("sortingOrder", &Canvas::sortingOrder).InRange(-32768, 32767);
    t.Add("overrideSorting", &Canvas::overrideSorting);
  }

  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value) { sortingOrder = value; }
  bool OverrideSorting() const { return overrideSorting; }
  void SetOverrideSorting(bool value) { overrideSorting = value; }
  // The order it draws in: its own for a root or overriding canvas, else its parent's.
  int EffectiveSortingOrder() const;
  bool IsRootCanvas() const;
  // The canvas above this one, nullptr for a root.
  Canvas* ParentCanvas() const;
  RectTransform* Rect() const;

  // Reference units per screen pixel and back, for a screen of this size.
  static float ScaleFactor(int screenWidth, int screenHeight);
  static Vector2 CanvasSize(int screenWidth, int screenHeight);
  // For the current screen (Input's screen size).
  static float ScaleFactor();
  static Vector2 CanvasSize();
  // Screen pixels (origin bottom-left) to canvas reference units and back.
  static Vector2 ScreenToCanvas(Vector2 screenPixels);
  static Vector2 CanvasToScreen(Vector2 canvasPoint);

  int sortingOrder = 0;
  bool overrideSorting = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class GraphicRaycaster : public Component {
 public:
  static void DescribeFields(FieldTable<GraphicRaycaster>& t) { (void)t; }
};

}  // namespace platform
