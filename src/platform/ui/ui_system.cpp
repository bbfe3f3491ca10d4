/*
 * Turns the registered canvases into a flat, sorted list of graphics, then draws from that list
 * and answers touch queries with it. UpdateLayout walks each root canvas's tree, placing
 * rectangles and recording graphics with the alpha, clip and touch flags inherited from above; a
 * sort then fixes the canvas order. Draw reads the result forwards and UiRaycast backwards, so
 * what is painted last is hit first. Everything shares one static state that holds raw pointers,
 * so a canvas must be removed before it dies.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/render/ui_canvas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_raycast.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_texture_page.h"

namespace platform {

namespace {

struct GraphicEntry {
  Graphic* graphic = nullptr;
  RectTransform* rect = nullptr;
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  // Meaningful only when `clipped` is set; canvas space, like the points tested against it.
  RectF clip;
};

struct CanvasEntry {
  Canvas* canvas = nullptr;
  int order = 0;
  int index = 0;  // place in the walk, for ties
  bool raycastable = true;
  std::vector<GraphicEntry> graphics;
};

// What the walk carries down the tree.
struct WalkState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks = true;
  bool raycastable = true;
  bool clipped = false;
  RectF clip;
  // An index into State::entries, not a pointer, because a nested canvas may grow that vector and
  // move its elements during the walk.
  size_t entry = 0;
};

struct State {
  // Not owned. Nested canvases are listed too, but only root ones start a walk.
  std::vector<Canvas*> registered;
  std::vector<CanvasEntry> entries;
  // How many of `entries` the last layout filled. Those beyond it are leftovers kept for their
  // storage and must not be read.
  size_t used = 0;
  // Indices into `entries` in drawing order; sorting these spares moving the entries and their
  // graphics lists.
  std::vector<size_t> order;
  std::vector<Canvas*> ordered;
  std::vector<Graphic*> graphicsScratch;
  UiTexturePage page;
  UiSystem::Stats stats;
  Vector2 canvasSize;
  int walkIndex = 0;
  bool layoutStale = true;
  bool layingOut = false;
};
State& S() {
  static State s;
  return s;
}

bool g_attached = false;
struct Attachment {
  Attachment() = default;
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
  // Runs when the last copy of the frame hook is gone. It drops the canvas pointers and clears the
  // flag, so that a canvas added under a later engine attaches afresh.
  ~Attachment() {
    g_attached = false;
    State& s = S();
    s.registered.clear();
    s.used = 0;
    s.order.clear();
    s.ordered.clear();
    UiEventSystem::Reset();
  }
};

// Without a current engine this does nothing, and the next AddCanvas tries again. The hook's
// captured pointer is what keeps the Attachment alive after this function returns.
void Attach() {
  if (g_attached || !Engine::HasCurrent()) return;
  g_attached = true;
  auto attachment = std::make_shared<Attachment>();
  Engine::Current().AddFrameHook(FramePhase::Input, [attachment] {
    if (S().registered.empty()) return;
    // Only marks the layout as old; the walk itself waits until EnsureLayout is called.
    S().layoutStale = true;
    UiEventSystem::Process();
  });
  // The renderer raises this after beginning the frame's canvas (never headless).
  static const EventToken drawHook = UiCanvas::OnDraw().Subscribe([](UiCanvas& canvas) {
    // The subscription is made once and outlives any one attachment, hence the check of the flag
    // here.
    if (g_attached && !S().registered.empty()) UiSystem::Draw(canvas);
  });
  (void)drawHook;
}

// Takes the next pooled entry, growing the pool only when it is used up. Clearing `graphics` keeps
// its capacity, so repeated layouts of the same size need no new memory. References to entries do
// not survive this call; the returned index does.
size_t NewEntry(Canvas* canvas, int order, bool raycastable) {
  State& s = S();
  if (s.used == s.entries.size()) s.entries.emplace_back();
  CanvasEntry& e = s.entries[s.used];
  e.canvas = canvas;
  e.order = order;
  e.index = s.walkIndex++;
  e.raycastable = raycastable;
  e.graphics.clear();
  return s.used++;
}

// The canvas-space bounds of a rectangle.
RectF Bounds(const RectTransform& rect) {
  Vector2 c[4];
  rect.GetCanvasCorners(c);
  Vector2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = Vector2::Min(lo, c[i]);
    hi = Vector2::Max(hi, c[i]);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// What the layout walk takes a component for: the first of its layout roles that the
// component's class has (in the walk's order), and whether it is a graphic. Learned once per
// class, so that the walk, which meets every component of every active interface object
// each layout, casts only what it uses.
enum class LayoutRole : uint8_t { None, Rect, Canvas, Group, Fitter, Layout, Mask, Raycaster };
struct LayoutKind {
  LayoutRole role = LayoutRole::None;
  bool graphic = false;
};

LayoutKind KindOf(Component& c) {
  // Keyed by the dynamic type, which alone decides how the casts below turn out, so one instance's
  // answer holds for its whole class. The map is never destroyed.
  static auto* kinds = new std::unordered_map<const std::type_info*, LayoutKind>();
  const std::type_info* type = &typeid(c);
  if (const auto found = kinds->find(type); found != kinds->end()) return found->second;
  LayoutKind kind;
  // The order matters for a class with several roles: the first match wins and the others are not
  // seen by the walk.
  kind.role = dynamic_cast<RectTransform*>(&c)       ? LayoutRole::Rect
              : dynamic_cast<Canvas*>(&c)            ? LayoutRole::Canvas
              : dynamic_cast<CanvasGroup*>(&c)       ? LayoutRole::Group
              : dynamic_cast<ContentSizeFitter*>(&c) ? LayoutRole::Fitter
              : dynamic_cast<LayoutGroup*>(&c)       ? LayoutRole::Layout
              : dynamic_cast<RectMask*>(&c)          ? LayoutRole::Mask
              : dynamic_cast<GraphicRaycaster*>(&c)  ? LayoutRole::Raycaster
                                                     : LayoutRole::None;
  kind.graphic = dynamic_cast<Graphic*>(&c) != nullptr;
  kinds->emplace(type, kind);
  return kind;
}

void Walk(Transform& node, const RectF& parentRect, const Affine2& parentMatrix, WalkState w,
          bool isRoot) {
  State& s = S();
  Object& object = node.GetObject();
  if (!object.ActiveInHierarchy()) return;

  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutGroup* layout = nullptr;
  bool mask = false;
  bool raycasterOff = false;
  bool anyGraphic = false;
  for (const auto& owned : object.Components()) {
    Component* c = owned.get();
    // Components that are merely disabled stay in, because a disabled canvas hides its subtree and
    // a disabled raycaster turns touches off.
    if (c->IsDestroyPending() && !c->Enabled()) continue;
    const LayoutKind kind = KindOf(*c);
    anyGraphic = anyGraphic || kind.graphic;
    switch (kind.role) {
      case LayoutRole::Rect:
        rect = static_cast<RectTransform*>(c);
        break;
      case LayoutRole::Canvas:
        canvas = static_cast<Canvas*>(c);
        break;
      case LayoutRole::Group:
        group = c->Enabled() ? static_cast<CanvasGroup*>(c) : group;
        break;
      case LayoutRole::Fitter:
        fitter = c->Enabled() ? static_cast<ContentSizeFitter*>(c) : fitter;
        break;
      case LayoutRole::Layout:
        layout = c->Enabled() ? static_cast<LayoutGroup*>(c) : layout;
        break;
      case LayoutRole::Mask:
        mask = mask || c->Enabled();
        break;
      case LayoutRole::Raycaster:
        raycasterOff = raycasterOff || !c->Enabled();
        break;
      case LayoutRole::None:
        break;
    }
  }
  // Returning here drops the whole subtree, nested canvases included.
  if (canvas && !canvas->Enabled()) return;
  // Since `w` is passed by value, this reaches nested canvases further down but no siblings, and
  // nothing below turns it back on.
  if (raycasterOff) w.raycastable = false;
  if (canvas && !isRoot) {
    // Without its own sorting a nested canvas takes the order of the canvas around it. Its later
    // index then breaks the tie, so it draws after all of the outer canvas's graphics, even those
    // that follow it in the tree.
    const int order = canvas->overrideSorting ? canvas->sortingOrder : s.entries[w.entry].order;
    w.entry = NewEntry(canvas, order, w.raycastable);
  } else if (canvas) {
    s.entries[w.entry].raycastable = w.raycastable;
  }

  RectF ownRect = parentRect;
  Affine2 ownMatrix = parentMatrix;
  // The order counts: the fitter runs before the element is placed, and the layout group arranges
  // the children after this rectangle is known but before the recursion places them. A root takes
  // the canvas size, so its fitter is not run. An object without a RectTransform passes its
  // parent's rectangle and matrix on to its children.
  if (rect) {
    if (isRoot) {
      rect->ApplyRootLayout(s.canvasSize);
    } else {
      if (fitter) fitter->Fit(*rect);
      rect->ApplyLayout(parentRect, parentMatrix);
    }
    if (layout) layout->Arrange(*rect);
    ownRect = rect->Rect();
    ownMatrix = rect->CanvasMatrix();
  }

  // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group ignoring its parents
  // starts again at its own 0.5. This must precede the recording below, so that a group also
  // affects graphics on its own object.
  if (group) {
    if (group->ignoreParentGroups) {
      w.alpha = group->alpha;
      w.interactable = group->interactable;
      w.blocks = group->blocksRaycasts;
    } else {
      w.alpha *= group->alpha;
      w.interactable = w.interactable && group->interactable;
      w.blocks = w.blocks && group->blocksRaycasts;
    }
  }

  if (rect) {
    // A second pass, because the rectangle and group may come after the graphic in the component
    // list. Graphics on an object without a RectTransform are not recorded.
    for (size_t i = 0; anyGraphic && i < object.Components().size(); ++i) {
      Component* owned = object.Components()[i].get();
      if (!KindOf(*owned).graphic) continue;
      auto* g = static_cast<Graphic*>(owned);
      if (!g->Enabled() || g->IsDestroyPending()) continue;
      GraphicEntry e;
      e.graphic = g;
      e.rect = rect;
      e.alpha = w.alpha;
      e.interactable = w.interactable;
      e.blocks = w.blocks;
      e.clipped = w.clipped;
      e.clip = w.clip;
      s.entries[w.entry].graphics.push_back(e);
    }
    // Done after the graphics are recorded, so a mask cuts its descendants and not its own
    // object's picture. The clip is an upright box: a square of side 2 turned by 45 degrees clips
    // to one about 2.83 wide.
    if (mask) {
      const RectF bounds = Bounds(*rect);
      w.clip = w.clipped ? w.clip.Intersect(bounds) : bounds;
      w.clipped = true;
    }
  }

  // By index: layout never changes the tree, but be safe against a shrinking list.
  for (size_t i = 0; i < node.ChildCount(); ++i)
    Walk(*node.GetChild(i), ownRect, ownMatrix, w, false);
}

// Draws into a UiCanvas from the texture page.
class PageContext final : public UiDrawContext {
 public:
  PageContext(UiCanvas& target, UiTexturePage& texturePage)
      : canvas(target), page(texturePage), pageSprite(texturePage.Sprite()) {
    scale = canvas.Scale();
    height = canvas.Size().y;
    // The font's fully covered corner block (or the page's own white block) at the top left.
    white = {1.5f / UiTexturePage::SIZE, 1.5f / UiTexturePage::SIZE};
    sprite = pageSprite;
  }

  // Also selects the texture for the triangles that follow, as GlyphUv and WhiteUv do, so a
  // graphic must ask for its coordinates before emitting with them. Returns false only when the
  // atlas is neither placed on the page nor has a sheet.
  bool SheetUv(const SpriteAtlas& atlas, Vector2 pixelPos, Vector2 pixelSize,
               UvRect& out) override {
    Vector2 offset;
    if (page.Place(atlas, offset)) {
      pageSprite = page.Sprite();  // a new sheet makes a new page
      sprite = pageSprite;
      const float k = 1.0f / UiTexturePage::SIZE;
      out.min = (offset + pixelPos) * k;
      out.max = (offset + pixelPos + pixelSize) * k;
      return true;
    }
    // Not on the page, so the atlas's own sheet becomes the texture. On a 128 by 64 sheet,
    // position (64, 0) and size (32, 32) give (0.5, 0) to (0.75, 0.5).
    const UiSprite* own = atlas.Sheet();
    if (!own) return false;
    sprite = own;
    const float w = static_cast<float>(own->Pixels().Width());
    const float h = static_cast<float>(own->Pixels().Height());
    out.min = {pixelPos.x / w, pixelPos.y / h};
    out.max = {(pixelPos.x + pixelSize.x) / w, (pixelPos.y + pixelSize.y) / h};
    return true;
  }
  UvRect GlyphUv(float u0, float v0, float u1, float v1) override {
    sprite = pageSprite;
    const float k = 1.0f / UiTexturePage::SIZE;
    return {{u0 * k, v0 * k}, {u1 * k, v1 * k}};
  }
  Vector2 WhiteUv() override {
    sprite = pageSprite;
    return white;
  }
  const FontAtlas* Font() const override { return page.Font(); }
  void ModelView(Camera& camera, const RectF& rect) override {
    // The element's corners on the canvas, cut to the clip, in window pixels.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vector2 corner : {rect.Min(), Vector2{rect.x, rect.y + rect.height}, rect.Max(),
                           Vector2{rect.x + rect.width, rect.y}}) {
      // All four corners are needed because the matrix may rotate; the view gets their upright
      // bounding box.
      const Vector2 p = matrix.Apply(corner);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (clipped) {
      lo = {std::max(lo.x, clip.x), std::max(lo.y, clip.y)};
      hi = {std::min(hi.x, clip.x + clip.width), std::min(hi.y, clip.y + clip.height)};
    }
    // Alpha only decides whether the view is drawn at all, as it is not passed on.
    if (!(hi.x > lo.x && hi.y > lo.y) || alpha <= 0.0f) return;
    // The canvas has y up and the window y down, so the top edge comes from hi.y. With height 600
    // and scale 2, a box from (10, 100) to (110, 300) becomes x 20, y 600, 200 wide and 400 high.
    canvas.AddModelView(camera, UiRect{lo.x * scale, (height - hi.y) * scale, (hi.x - lo.x) * scale,
                                       (hi.y - lo.y) * scale});
  }

  int triangles = 0;

 protected:
  void Emit(const Vector2 points[3], const Vector2 uv[3], Color color) override {
    Vector2 pixels[3];
    for (int i = 0; i < 3; ++i) pixels[i] = {points[i].x * scale, (height - points[i].y) * scale};
    canvas.AppendTriangle(pixels, uv, color, sprite);
    ++triangles;
  }

 private:
  UiCanvas& canvas;
  UiTexturePage& page;
  const UiSprite* pageSprite;
  const UiSprite* sprite;
  Vector2 white;
  float scale = 1.0f, height = 0.0f;
};

}  // namespace

void UiSystem::AddCanvas(Canvas* canvas) {
  Attach();
  State& s = S();
  if (std::find(s.registered.begin(), s.registered.end(), canvas) == s.registered.end())
    s.registered.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  State& s = S();
  s.registered.erase(std::remove(s.registered.begin(), s.registered.end(), canvas),
                     s.registered.end());
  // The last layout may name it: lay out again before anyone reads it.
  s.used = 0;
  s.order.clear();
  s.ordered.clear();
}

// While a walk is running, a caller gets the rectangles as they stand rather than a second walk,
// which would reset the entries the first is filling.
void UiSystem::EnsureLayout() {
  const State& s = S();
  if (s.layoutStale && !s.layingOut) UpdateLayout();
}

void UiSystem::UpdateLayout() {
  State& s = S();
  s.layingOut = true;
  s.layoutStale = false;
  s.used = 0;
  s.walkIndex = 0;
  s.canvasSize = Canvas::CanvasSize();
  for (size_t i = 0; i < s.registered.size(); ++i) {
    Canvas* canvas = s.registered[i];
    // Nested canvases are skipped here because the walk from their root reaches them.
    if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
    WalkState w;
    w.entry = NewEntry(canvas, canvas->sortingOrder, true);
    Walk(canvas->GetTransform(), RectF{0, 0, s.canvasSize.x, s.canvasSize.y}, Affine2{}, w, true);
  }
  s.order.clear();
  for (size_t i = 0; i < s.used; ++i) s.order.push_back(i);
  // The index makes ties definite, which std::sort alone does not: orders 0, 5, 0 at indices 0, 1,
  // 2 draw as 0, 2, 1.
  std::sort(s.order.begin(), s.order.end(), [&s](size_t a, size_t b) {
    const CanvasEntry &x = s.entries[a], &y = s.entries[b];
    return x.order != y.order ? x.order < y.order : x.index < y.index;
  });
  s.ordered.clear();
  for (size_t i : s.order) s.ordered.push_back(s.entries[i].canvas);
  s.layingOut = false;
}

const std::vector<Canvas*>& UiSystem::CanvasesInOrder() { return S().ordered; }

// The result is one shared buffer, overwritten by the next call for any canvas; copy it to keep
// it.
const std::vector<Graphic*>& UiSystem::GraphicsOf(const Canvas& canvas) {
  State& s = S();
  s.graphicsScratch.clear();
  for (size_t i = 0; i < s.used; ++i)
    if (s.entries[i].canvas == &canvas)
      for (const GraphicEntry& g : s.entries[i].graphics) s.graphicsScratch.push_back(g.graphic);
  return s.graphicsScratch;
}

void UiSystem::Draw(UiCanvas& target) {
  State& s = S();
  s.page.EndFrame();  // the frame before has been drawn
  // Lays out even if the layout is not stale. It also leaves it fresh, so an EnsureLayout call
  // made while populating does not rebuild the lists being read below.
  UpdateLayout();
  s.page.SetFont(UiFonts::Default());
  // Made after the font is set, because its constructor takes the page's sprite.
  PageContext context(target, s.page);
  Stats stats;
  stats.pageBuilds = 0;
  // The target may already hold batches, so only the difference is counted.
  const size_t batchesBefore = target.Batches().size();
  for (size_t i : s.order) {
    const CanvasEntry& entry = s.entries[i];
    if (entry.graphics.empty()) continue;
    ++stats.canvases;
    for (const GraphicEntry& g : entry.graphics) {
      if (!(g.alpha > 0.0f)) continue;
      context.matrix = g.rect->CanvasMatrix();
      context.alpha = g.alpha;
      context.clipped = g.clipped;
      context.clip = g.clip;
      g.graphic->Populate(context);
      ++stats.graphics;
    }
  }
  stats.triangles = context.triangles;
  stats.batches = static_cast<int>(target.Batches().size() - batchesBefore);
  stats.pageBuilds = s.page.Builds();
  s.stats = stats;
}

const UiSystem::Stats& UiSystem::LastDrawStats() { return S().stats; }

namespace detail {

// Mixes two moments: blocking, clip and interactable come from the last layout, while
// raycastTarget and the enabled state are read now. Graphics that are not interactable are still
// reported, so they cover what lies beneath them.
void UiRaycast(Vector2 point, std::vector<UiEventSystem::Hit>& out, bool firstOnly) {
  out.clear();
  State& s = S();
  for (auto it = s.order.rbegin(); it != s.order.rend(); ++it) {
    const CanvasEntry& entry = s.entries[*it];
    if (!entry.raycastable) continue;
    for (auto g = entry.graphics.rbegin(); g != entry.graphics.rend(); ++g) {
      Graphic* graphic = g->graphic;
      if (!g->blocks || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
      if (g->clipped && !g->clip.Contains(point)) continue;
      if (!graphic->HitTest(point)) continue;
      UiEventSystem::Hit hit;
      hit.graphic = graphic;
      hit.interactable = g->interactable;
      // The nearest component above that handles pointer or drag events.
      for (Transform* t = &graphic->GetTransform(); t && !hit.handler; t = t->Parent()) {
        for (const auto& owned : t->GetObject().Components()) {
          Component* c = owned.get();
          if (!c->IsActiveAndEnabled()) continue;
          if (dynamic_cast<IPointerHandler*>(c) || dynamic_cast<IDragHandler*>(c)) {
            hit.handler = &t->GetObject();
            break;
          }
        }
      }
      out.push_back(hit);
      if (firstOnly) return;
    }
  }
}

}  // namespace detail

}  // namespace platform
