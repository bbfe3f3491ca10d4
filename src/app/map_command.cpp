// `skedaddle map`: a top-down picture of a scene's course for designers — every master
// path with its spliced sections and the end-of-race stage in their own colours, the
// nodes and checkpoints, and every item's range along the path in its kind's colour.
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/current_preferences_scope.h"
#include "paths/path_handler.h"
#include "paths/paths_manager.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/image/image.h"
#include "platform/storage/preferences_store.h"

namespace app {
using namespace platform;
using paths::PathHandler;
using paths::PathItemCategory;
using paths::PathParseType;

namespace {

// FromHex's result is dereferenced unchecked here and below, so each literal has to be one it can
// parse.
const Color kBackground = *Color::FromHex("#F6F3EA");
const Color kGrid = *Color::FromHex("#E4DED0");
const Color kInk = *Color::FromHex("#2B2D42");
// Picked by the master's index modulo the array size: with three colours here, the fourth master
// is drawn in the first colour again.
const Color kMasterColours[] = {*Color::FromHex("#3A6EA5"), *Color::FromHex("#5C4D7D"),
                                *Color::FromHex("#2E5E4E")};
// Handed out in turn across all masters, not per path, so sections on two paths differ in colour
// until the list wraps round.
const Color kSectionColours[] = {*Color::FromHex("#2BB673"), *Color::FromHex("#F39C12"),
                                 *Color::FromHex("#8E44AD"), *Color::FromHex("#16A085"),
                                 *Color::FromHex("#D35400"), *Color::FromHex("#2980B9")};
const Color kStageColour = *Color::FromHex("#E84393");

// The ranges and their legend swatches both take their colour from here, which keeps the two in
// step. There is no default case, and a value outside the enum falls through to the ink colour.
Color CategoryColour(PathItemCategory c) {
  switch (c) {
    case PathItemCategory::Obstruction:
      return *Color::FromHex("#E63946");
    case PathItemCategory::PathItem:
      return *Color::FromHex("#F4A261");
    case PathItemCategory::Collectible:
      return *Color::FromHex("#00B4D8");
    case PathItemCategory::SpawnPoint:
      return *Color::FromHex("#6D597A");
    case PathItemCategory::AnimationChangePoint:
      return *Color::FromHex("#FFD166");
  }
  return kInk;
}

// Gives the legend text for a category. A new category needs a case here and in CategoryColour,
// otherwise it shows as "?" in ink.
const char* CategoryLabel(PathItemCategory c) {
  switch (c) {
    case PathItemCategory::Obstruction:
      return "obstruction";
    case PathItemCategory::PathItem:
      return "path item";
    case PathItemCategory::Collectible:
      return "collectible";
    case PathItemCategory::SpawnPoint:
      return "spawn point";
    case PathItemCategory::AnimationChangePoint:
      return "animation change";
  }
  return "?";
}

// A path's display name: section paths are usually an object "Path" inside the section.
std::string PathName(const PathHandler& path) {
  // For an object "Path" under "Loop" this gives "Loop". A "Path" at the root has no parent to
  // borrow from and keeps its own name.
  const Object& o = path.GetObject();
  const Transform* parent = o.GetTransform().Parent();
  if (o.Name() == "Path" && parent) return parent->GetObject().Name();
  return o.Name();
}

// Points are in world metres with Z stored in y. They become pixels only when drawn, because the
// scale depends on the extent of all the runs.
struct Run {  // a stretch of the Global path drawn in one colour
  std::vector<Vector2> points;
  Color colour;
};

// isRange picks the swatch: a thick translucent bar like an item range, or a thinner opaque one
// like a path.
struct LegendEntry {
  std::string label;
  Color colour;
  bool isRange;
};

// World XZ → image pixels, fitted with a margin and room for the legend on the left.
struct View {
  // minX and minZ are the world position at the lower left corner of the drawing area, scale is
  // pixels per metre, and left, top and height are pixels.
  float minX = 0, minZ = 0, scale = 1, left = 0, top = 0, height = 0;
  Vector2 operator()(Vector3 p) const {
    // Z is flipped because image y grows downwards. With minZ 10, scale 4, top 100 and height 600,
    // z = 10 lands at y = 700 and z = 60 at y = 500.
    return {left + (p.x - minX) * scale, top + height - (p.z - minZ) * scale};
  }
};

}  // namespace

// Returns 0 when the picture is written, 2 for a bad size or a scene that does not load, 3 for an
// incomplete scene or one without master paths, and 4 when the PNG cannot be written.
int RunMap(const MapOptions& options, std::ostream& out, std::ostream& err) {
  if (options.width < 200 || options.height < 200 || options.width > 8192 ||
      options.height > 8192) {
    err << "error: --width and --height must be between 200 and 8192\n";
    return 2;
  }
  // Declared outside the inner block, so the engine is destroyed while the store and its scope
  // still exist.
  PreferencesStore store;  // the map reads no saves and writes none
  CurrentPreferencesScope preferences(store);
  int exitCode = 0;
  {
    Engine engine;
    HeadlessLoop loop(engine);
    std::string instantiateError;
    // Subscribed before the load, since the failures to catch happen during it. Only the first
    // message is kept for the report.
    engine.InstantiateFailed.Subscribe([&](const std::string& e) {
      if (instantiateError.empty()) instantiateError = e;
    });
    const std::string error = engine.LoadSceneNow(options.scene);
    if (!error.empty()) {
      return 2;  // already logged, with the file and the field
    }
    // Part of the course is missing: a picture of the rest would mislead.
    if (!instantiateError.empty()) {
      err << "error: scene \"" << options.scene << "\" did not load whole: " << instantiateError
          << "\n";
      return 3;
    }
    // The manager's own list comes first, and its order matters: index 0 is labelled as the
    // player's path and is the one checked for the end-of-race stage.
    std::vector<PathHandler*> masters;
    if (paths::PathsManager::HasInstance()) {
      for (const auto& ref : paths::PathsManager::Instance()->MasterPaths())
        if (ref) masters.push_back(ref.Get());
    }
    if (masters.empty()) {
      // Without a manager, or when its list yields nothing, each character path found in the scene
      // counts as a master.
      for (PathHandler* p : FindObjectsOfType<PathHandler>())
        if (p->GetPathType() == paths::PathType::CharacterPath) masters.push_back(p);
    }
    if (masters.empty()) {
      err << "error: scene \"" << options.scene << "\" has no master paths to draw\n";
      return 3;
    }

    // Sample every master path's Global view, segment by segment, coloured by origin.
    std::vector<Run> runs;
    std::vector<LegendEntry> legend;
    // One per node of the Global view: control tells a filled dot from a hollow one, and
    // checkpoint adds a ring and a "CP" label.
    struct Marker {
      Vector3 position;
      bool control, checkpoint;
    };
    std::vector<Marker> markers;
    // An item's stretch sampled along the path in world space, so that it bends with the curve
    // instead of cutting across it.
    struct Range {
      std::vector<Vector3> points;
      PathItemCategory category;
      std::string name;
    };
    std::vector<Range> ranges;
    bool categoriesUsed[paths::kPathItemCategoryCount] = {};
    size_t sectionCount = 0;
    const PathParseType G = PathParseType::Global;

    for (size_t m = 0; m < masters.size(); ++m) {
      PathHandler& path = *masters[m];
      const auto& nodes = path.GetPathNodes(G);
      const float length = path.GetPathLength(G);
      // A path with one node has no segment, and the item code below divides by length. A path
      // passed over here gets no legend entry, but m still advances, so the others keep the colour
      // of their index.
      if (nodes.size() < 2 || length <= 0.0f) continue;
      const Color masterColour = kMasterColours[m % std::size(kMasterColours)];
      legend.push_back({PathName(path) + (m == 0 ? " (player)" : ""), masterColour, false});

      // Runs of spliced nodes: each belongs to the section named by the node before it.
      std::vector<int> runOf(nodes.size(), -1);
      std::vector<Color> runColour;
      for (size_t i = 0; i < nodes.size(); ++i) {
        // The path's own nodes keep -1. For own, own, spliced, spliced, own the result is -1, -1,
        // 0, 0, -1.
        if (!nodes[i].isATemplatedNode) continue;
        // A run opens at a spliced node that follows an own node or starts the path. The section
        // is the first connection of the node before it. With no such node or connection it stays
        // null and the legend says "?".
        if (i == 0 || !nodes[i - 1].isATemplatedNode) {
          const PathHandler* section = i > 0 && !nodes[i - 1].connectedPaths.empty()
                                           ? nodes[i - 1].connectedPaths[0].connectedPath.Get()
                                           : nullptr;
          const bool isStage =
              section && m == 0 && paths::PathsManager::HasInstance() &&
              section == paths::PathsManager::Instance()->GetSpawnedEndOfRaceTemplate();
          // sectionCount advances only when the stage colour is not taken, so the stage uses up no
          // section colour and is not in the section count printed at the end.
          const Color c =
              isStage ? kStageColour : kSectionColours[sectionCount++ % std::size(kSectionColours)];
          runColour.push_back(c);
          legend.push_back({isStage ? std::string("end-of-race stage")
                                    : "section: " + (section ? PathName(*section) : "?"),
                            c, false});
        }
        runOf[i] = static_cast<int>(runColour.size()) - 1;
      }
      const auto& progress = path.GetNodeProgressPoints(G);
      // Each pair of neighbouring progress points is one segment. Testing s + 1 against the size
      // also keeps an empty list out of the loop, where size() - 1 would wrap round.
      for (size_t s = 0; s + 1 < progress.size(); ++s) {
        const int first = progress[s].startNodeId;
        const int last = progress[s + 1].startNodeId;
        // Both ends must lie in the same run. The segment leading into a section and the one
        // leading out have an own node at one end and stay in the master's colour.
        const bool inRun = runOf[static_cast<size_t>(first)] >= 0 &&
                           runOf[static_cast<size_t>(first)] == runOf[static_cast<size_t>(last)];
        Run run{{},
                inRun ? runColour[static_cast<size_t>(runOf[static_cast<size_t>(first)])]
                      : masterColour};
        const float from = progress[s].progressPoint, to = progress[s + 1].progressPoint;
        // Progress is a fraction of the path, so times length it is metres, sampled about every
        // 0.25 m. From 0.25 to 0.5 of an 8 m path is 2 m, which gives 8 steps and 9 points. Very
        // short segments still get two steps.
        const int steps = std::max(2, static_cast<int>((to - from) * length / 0.25f));
        // Both ends are included, so neighbouring runs share a point and the line shows no gap
        // where the colour changes.
        for (int k = 0; k <= steps; ++k) {
          const Vector3 p =
              path.GetPositionOnPath(from + (to - from) * static_cast<float>(k) / steps, G);
          run.points.push_back({p.x, p.z});
        }
        runs.push_back(std::move(run));
      }
      for (size_t i = 0; i < nodes.size(); ++i)
        markers.push_back({path.GetNodeWorldPosition(static_cast<int>(i), G),
                           path.IsNodeAControlPoint(static_cast<int>(i), G),
                           nodes[i].isCheckpoint});

      for (const auto& record : path.GetPathItemsCollection(G).AllInteractables()) {
        const paths::PathItem* item = record.item.Get();
        // A record whose item no longer exists, or whose item has no category, has no colour to be
        // drawn in and is left out.
        if (!item || !item->Category()) continue;
        Range range{{}, *item->Category(), item->GetObject().Name()};
        categoriesUsed[static_cast<int>(range.category)] = true;
        // These are metres along the path. An item that starts and ends at 12 is widened to 12.05,
        // so that it still has a stretch to draw.
        const float a = record.startDistPoint,
                    b = std::max(record.endDistPoint, record.startDistPoint + 0.05f);
        const int steps = std::max(2, static_cast<int>((b - a) / 0.25f));
        // Metres become a fraction of the path again. The clamp matters at the end of the path,
        // where the widened range could pass 1.
        for (int k = 0; k <= steps; ++k)
          range.points.push_back(path.GetPositionOnPath(
              std::clamp((a + (b - a) * k / steps) / length, 0.0f, 1.0f), G));
        ranges.push_back(std::move(range));
      }
    }
    // Each category used is listed once, in enum order, after the paths and sections, however many
    // items share it.
    for (int c = 0; c < paths::kPathItemCategoryCount; ++c)
      if (categoriesUsed[c])
        legend.push_back({CategoryLabel(static_cast<PathItemCategory>(c)),
                          CategoryColour(static_cast<PathItemCategory>(c)), true});

    // Fit the course beside the legend.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // Item ranges need no pass of their own, as their points lie on the same paths. In a run's
    // points y is world Z.
    for (const auto& run : runs)
      for (Vector2 p : run.points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.y), maxZ = std::max(maxZ, p.y);
      }
    // Whole steps of text size: 1 below a width of 1400, 2 from there, so 1600 pixels gives 2.
    const int textScale = std::max(1, options.width / 700);
    int legendWidth = 0;
    for (const auto& e : legend)
      legendWidth = std::max(legendWidth, Image::TextWidth(e.label, textScale));
    // Makes room for the swatch as well: labels start 30 scaled pixels after the margin, behind a
    // bar 24 scaled pixels long.
    legendWidth += 40 * textScale + 20;
    const float margin = 30.0f * static_cast<float>(textScale);
    const float titleHeight = static_cast<float>(Image::TextHeight(textScale * 2)) + 2 * margin;
    // Room on the right for the labels of items near the edge.
    const float labelRoom = static_cast<float>(Image::TextWidth("Laser Wall", textScale));
    const float areaW = static_cast<float>(options.width) - legendWidth - 2 * margin - labelRoom;
    const float areaH = static_cast<float>(options.height) - titleHeight - margin;
    // At least one metre each way, so a course running dead straight along an axis does not divide
    // by zero.
    const float spanX = std::max(1.0f, maxX - minX), spanZ = std::max(1.0f, maxZ - minZ);
    View view;
    // The tighter axis sets one scale for both, which keeps shapes true. An area of 900 by 600
    // pixels for 100 by 50 m offers 9 and 12, so 9 is used.
    view.scale = std::min(areaW / spanX, areaH / spanZ);
    // Half of the spare room goes before the course on each axis, which centres it. In the same
    // example Z has 600 / 9 - 50, about 16.7 m to spare, so minZ moves down by about 8.3 m.
    view.minX = minX - (areaW / view.scale - spanX) / 2;
    view.minZ = minZ - (areaH / view.scale - spanZ) / 2;
    view.left = static_cast<float>(legendWidth) + margin;
    view.top = titleHeight;
    view.height = areaH;

    Image image(options.width, options.height, kBackground);
    // A 10 m grid under everything, so distances can be read off.
    for (float x = std::ceil(view.minX / 10) * 10; x < view.minX + areaW / view.scale; x += 10) {
      const float px = view({x, 0, 0}).x;
      image.DrawLine({px, view.top}, {px, view.top + areaH}, 1.0f, kGrid);
    }
    for (float z = std::ceil(view.minZ / 10) * 10; z < view.minZ + areaH / view.scale; z += 10) {
      const float py = view({0, 0, z}).y;
      image.DrawLine({view.left, py}, {view.left + areaW, py}, 1.0f, kGrid);
    }
    const float unit =
        std::clamp(view.scale, 2.0f, 40.0f);  // pixels per metre, bounded for strokes
    // Ranges go down first, wide and translucent, so that the narrower paths and the nodes drawn
    // later stay readable on top.
    for (const auto& range : ranges) {
      std::vector<Vector2> pts;
      for (Vector3 p : range.points) pts.push_back(view(p));
      Color c = CategoryColour(range.category);
      c.a = 0.75f;
      image.DrawPolyline(pts, unit * 1.6f, c);
    }
    for (const auto& run : runs) {
      std::vector<Vector2> pts;
      for (Vector2 p : run.points) pts.push_back(view({p.x, 0, p.y}));
      image.DrawPolyline(pts, std::max(2.0f, unit * 0.45f), run.colour);
    }
    // Labels are placed so that none covers another: each tries spots around its point,
    // nearest first, and takes the first that is free (a line leads to it when it moved).
    struct Box {
      float x0, y0, x1, y1;
      // The comparisons are strict, so boxes that merely touch do not count as overlapping.
      bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    std::vector<Box> taken;
    const float textH = static_cast<float>(Image::TextHeight(textScale));
    const float imageW = static_cast<float>(options.width),
                imageH = static_cast<float>(options.height);
    // Draws the text and records its box in `taken`, so earlier calls get the better spots. `at`
    // is in pixels, and clearance is how far the nearest spot stays from it.
    auto place = [&](Vector2 at, const std::string& text, float clearance) {
      const float w = static_cast<float>(Image::TextWidth(text, textScale));
      const float pad = 2.0f;
      std::optional<Vector2> chosen;
      // Each ring moves out by one padded line of text. With clearance 16 and text 14 high the
      // distances are 16, 34, 52 and so on, for up to eight rings.
      for (int ring = 0; ring < 8 && !chosen; ++ring) {
        const float r = clearance + static_cast<float>(ring) * (textH + 2 * pad);
        // Order is preference: right of the point first, then left, then below and above.
        const Vector2 spots[] = {{at.x + r, at.y - textH / 2},
                                 {at.x + r, at.y + r * 0.5f},
                                 {at.x + r, at.y - r * 0.5f - textH},
                                 {at.x - r - w, at.y - textH / 2},
                                 {at.x - r - w, at.y + r * 0.5f},
                                 {at.x - r - w, at.y - r * 0.5f - textH},
                                 {at.x - w / 2, at.y + r},
                                 {at.x - w / 2, at.y - r - textH}};
        for (const Vector2 spot : spots) {
          const Box box{spot.x - pad, spot.y - pad, spot.x + w + pad, spot.y + textH + pad};
          // Turns down spots that would run into the legend or the title, or off the right or
          // bottom edge.
          if (box.x0 < view.left || box.y0 < view.top || box.x1 > imageW || box.y1 > imageH)
            continue;
          bool free = true;
          for (const Box& t : taken)
            if (box.Overlaps(t)) {
              free = false;
              break;
            }
          if (!free) continue;
          chosen = spot;
          taken.push_back(box);
          break;
        }
      }
      if (!chosen) {  // crowded beyond every ring: beside the point, as before
        chosen = Vector2{at.x + clearance, at.y - textH / 2};
        taken.push_back({chosen->x, chosen->y, chosen->x + w, chosen->y + textH});
      }
      // The point of the label's box closest to the marked point. Directly beside it on the first
      // ring that distance is just the clearance, so no line is drawn. On the next, 34 against a
      // limit of 24 in the example above, one is.
      const Vector2 near{std::clamp(at.x, chosen->x, chosen->x + w),
                         std::clamp(at.y, chosen->y, chosen->y + textH)};
      if ((near - at).Magnitude() > clearance * 1.5f) {
        Color lead = kInk;
        lead.a = 0.45f;
        image.DrawLine(at, near, 1.0f, lead);
      }
      image.DrawText(*chosen, text, textScale, kInk);
    };
    for (const auto& m : markers) {
      const Vector2 p = view(m.position);
      if (m.checkpoint) image.StrokeCircle(p, unit * 1.1f + 3, 2.0f + unit * 0.15f, kInk);
      // Filled dots are control nodes and hollow ones curve handles, as the legend explains. The
      // minimum radius keeps them visible on a large course.
      if (m.control)
        image.FillCircle(p, std::max(2.5f, unit * 0.35f), kInk);
      else
        image.StrokeCircle(p, std::max(2.5f, unit * 0.3f), 1.5f, kInk);
    }
    // The course's own marks keep their room: no label is laid over a path.
    for (const auto& run : runs)
      for (size_t k = 0; k < run.points.size(); k += 4) {
        const Vector2 p = view({run.points[k].x, 0, run.points[k].y});
        taken.push_back({p.x - 1.5f, p.y - 1.5f, p.x + 1.5f, p.y + 1.5f});
      }
    for (const auto& m : markers) {
      if (!m.checkpoint) continue;
      const Vector2 p = view(m.position);
      // The same radius as the ring drawn above, so change both together. At unit 20 the ring
      // reaches 25 pixels and the padded box of a CP label starts at 26, so the label can sit
      // right beside it.
      const float r = unit * 1.1f + 3;
      taken.push_back({p.x - r, p.y - r, p.x + r, p.y + r});
    }
    // Checkpoints are labelled before items, so they get first choice of the free spots.
    for (const auto& m : markers)
      if (m.checkpoint) place(view(m.position), "CP", unit * 1.2f + 4);
    // The label is anchored at the middle sample of the range. There are at least three, as every
    // range has two steps or more.
    for (const auto& range : ranges)
      place(view(range.points[range.points.size() / 2]), range.name, unit * 1.2f);

    // Title and legend.
    image.DrawText({margin, margin}, "Course map: " + options.scene, textScale * 2, kInk);
    float y = titleHeight;
    const float swatch = static_cast<float>(Image::TextHeight(textScale));
    for (const auto& e : legend) {
      // Matches the alpha used for the ranges on the map, so that the swatch shows the colour as
      // it appears there.
      if (e.isRange) {
        Color c = e.colour;
        c.a = 0.75f;
        image.DrawLine({margin, y + swatch / 2}, {margin + 24.0f * textScale, y + swatch / 2},
                       swatch * 1.2f, c);
      } else {
        image.DrawLine({margin, y + swatch / 2}, {margin + 24.0f * textScale, y + swatch / 2},
                       swatch * 0.5f, e.colour);
      }
      image.DrawText({margin + 30.0f * textScale, y}, e.label, textScale, kInk);
      y += swatch * 2;
    }
    // The marker shapes are not in `legend`, so their rows are added by hand. They continue from
    // the same y, two text heights per row.
    image.FillCircle({margin + 12.0f * textScale, y + swatch / 2}, swatch * 0.4f, kInk);
    image.DrawText({margin + 30.0f * textScale, y}, "control node", textScale, kInk);
    y += swatch * 2;
    image.StrokeCircle({margin + 12.0f * textScale, y + swatch / 2}, swatch * 0.4f, 1.5f, kInk);
    image.DrawText({margin + 30.0f * textScale, y}, "curve handle", textScale, kInk);
    y += swatch * 2;
    image.StrokeCircle({margin + 12.0f * textScale, y + swatch / 2}, swatch * 0.7f, 2.0f, kInk);
    image.DrawText({margin + 30.0f * textScale, y}, "checkpoint (CP)", textScale, kInk);
    y += swatch * 2;
    image.DrawText({margin, y}, "grid: 10 m", textScale, kInk);

    std::string writeError;
    // A failure sets the code instead of returning, and the block then ends as it does after a
    // success.
    if (!image.WritePng(options.out, writeError)) {
      err << "error: " << writeError << "\n";
      exitCode = 4;
    } else {
      out << "map: wrote " << options.out << " (" << options.width << "x" << options.height << "), "
          << masters.size() << " master path(s), " << sectionCount << " section(s), "
          << ranges.size() << " item range(s)\n";
    }
  }
  return exitCode;
}

}  // namespace app
