/*
 * Measures paths of linear, quadratic and cubic curves and answers where a distance or progress
 * along them lies, which way it faces, and which items are in range. Each path has two views:
 * Local, its authored nodes alone, and Global, with connected sections and, for the first master
 * path, the end-of-race stage spliced in. Initialise must run first; it splices nodes, measures
 * segment lengths, turns these into progress points and places the items, each step reading the
 * one before. Movement, look and closest-point questions then read those tables. Cloning shifts
 * the nodes sideways into a new path.
 */
#include "paths/path_handler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>

#include "core/vector_helper.h"
#include "paths/paths_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/number_text.h"
#include "platform/engine/transform.h"
#include "platform/math/mathf.h"

namespace paths {

SK_REGISTER_COMPONENT(PathHandler);

using platform::Quaternion;
using platform::Vector3;
using platform::Mathf::Clamp01;

namespace {

// Shortest text that reads back as the same float ("-0.1", "2.5").
std::string FormatFloat(float value) { return platform::ShortestText(value); }

const char* CurveName(PathNodeBezierType type) {
  switch (type) {
    case PathNodeBezierType::LinearCurve:
      return "linear";
    case PathNodeBezierType::QuadraticCurve:
      return "quadratic";
    case PathNodeBezierType::CubicCurve:
      return "cubic";
  }
  return "unknown";
}

// Calls f(first, last) for each segment of a node list, from node 0, while the segment
// fits in the list.
template <class F>
void ForEachSegment(const std::vector<PathNode>& nodes, F&& f) {
  // Neighbouring segments share a node, so the walk moves on by required - 1. Five nodes whose
  // first is cubic and fourth linear give f(0, 3) and then f(3, 4). The curve type of a node
  // inside a segment is not read.
  const int count = static_cast<int>(nodes.size());
  int control = 0;
  while (control < count - 1) {
    const int required =
        PathHandler::GetRequiredNodesForBezierType(nodes[static_cast<size_t>(control)].bezierType);
    // An unknown curve type has -1 required nodes, which would send the walk backwards to a
    // negative index, so the walk ends here.
    if (required < 2) return;
    const int last = control + required - 1;
    // A last segment short of nodes is left out whole: it gets no length and no progress point.
    // CheckConfiguration reports such a list.
    if (last > count - 1) return;
    f(control, last);
    control = last;
  }
}

// Paths being cloned right now, so that a section loop cannot clone forever.
std::vector<const PathHandler*> s_pathsBeingCloned;

// Closest-point searches already made, by the exact bits of what decides them: the
// curve's nodes (world positions and curve types) and the question. Every lane clone asks
// hundreds of these, the same again in each race of a series, and a racer on a swing bar
// asks one every frame. Each shape of nodes is stored once and named by a number; the
// answers live in a table of fixed size made on first use, so asking allocates nothing
// once the shapes of a course are known.
uint64_t HashWords(const uint32_t* words, size_t count) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < count; ++i) h = (h ^ words[i]) * 1099511628211ull;
  return h;
}

// An open-addressed hash table of answers beside a list of numbered shapes. A caller fills
// ShapeWords, names them with ShapeOf, then asks Find and, on a miss, calls Store. Shape numbers
// stay good until Generation changes, which GetClosestProgressPointOnPath checks before it uses a
// number it kept.
class ClosestMemory {
 public:
  struct Key {
    uint32_t shape = 0;                  // from ShapeOf; 0 marks an empty slot
    std::array<uint32_t, 6> question{};  // position, bounds, parse type
    bool operator==(const Key&) const = default;
  };

  // The words of the shape being asked about: filled by the caller, then named by ShapeOf.
  std::vector<uint32_t>& ShapeWords() {
    shapeWords.clear();
    return shapeWords;
  }
  // The number of the shape in ShapeWords (stored the first time it is seen).
  uint32_t ShapeOf() {
    const uint64_t hash = HashWords(shapeWords.data(), shapeWords.size());
    const auto [first, last] = shapeByHash.equal_range(hash);
    for (auto it = first; it != last; ++it)
      if (shapes[it->second - 1] == shapeWords) return it->second;
    // Forgetting comes before the push, so the new shape becomes number 1 of the next generation.
    // At 4096 shapes the list, its index and the answers all go together.
    if (shapes.size() >= kMaxShapes) Forget();
    shapes.push_back(shapeWords);
    // Taken after the push, so numbers start at 1 and 0 stays free to mark an empty slot; shapes
    // is therefore read at number - 1.
    const auto id = static_cast<uint32_t>(shapes.size());
    shapeByHash.emplace(hash, id);
    return id;
  }
  // Walks from the key's slot until it meets the key or an empty slot, wrapping from 65535 to 0.
  // The walk ends because Store keeps at least a quarter of the table empty. The pointer leads
  // into the table, so read it before the next Store.
  const float* Find(const Key& key) const {
    if (slots.empty()) return nullptr;
    for (size_t i = SlotOf(key);; i = (i + 1) & (kSlots - 1)) {
      if (slots[i].key.shape == 0) return nullptr;
      if (slots[i].key == key) return &slots[i].answer;
    }
  }
  // Expects a key that Find has just missed: it does not look for the key, and a second copy would
  // sit behind the first, where Find does not reach it.
  void Store(const Key& key, float answer) {
    if (slots.empty()) slots.resize(kSlots);
    // Clears at 49152 answers, three quarters of 65536, so that walks stay short and an empty slot
    // remains. Shape numbers live on, so the generation does not change.
    if (used >= kSlots / 4 * 3) {  // full enough: start again
      std::fill(slots.begin(), slots.end(), Slot{});
      used = 0;
    }
    size_t i = SlotOf(key);
    while (slots[i].key.shape != 0) i = (i + 1) & (kSlots - 1);
    slots[i] = {key, answer};
    ++used;
  }
  // Bumped whenever shape numbers start again: a number kept from before names nothing.
  uint32_t Generation() const { return generation; }

 private:
  static constexpr size_t kSlots = 1 << 16;  // a power of two
  static constexpr size_t kMaxShapes = 1 << 12;
  struct Slot {
    Key key;
    float answer = 0.0f;
  };
  static size_t SlotOf(const Key& key) {
    uint64_t h = HashWords(key.question.data(), key.question.size());
    h = (h ^ key.shape) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29)) & (kSlots - 1);
  }
  // Shape numbers are used again after this: every answer goes with them.
  void Forget() {
    // Without the new generation a path would go on using its old number, which may soon name
    // another shape. shapeWords is left as it is, because ShapeOf stores it right after this call.
    ++generation;
    shapes.clear();
    shapeByHash.clear();
    if (!slots.empty()) std::fill(slots.begin(), slots.end(), Slot{});
    used = 0;
  }

  std::vector<uint32_t> shapeWords;
  std::vector<std::vector<uint32_t>> shapes;
  std::unordered_multimap<uint64_t, uint32_t> shapeByHash;
  std::vector<Slot> slots;
  size_t used = 0;
  uint32_t generation = 1;
};
ClosestMemory& ClosestAnswers() {
  static ClosestMemory memory;
  return memory;
}
// Reads the bit pattern through memcpy, which the language allows where a pointer cast is not.
// 0.0f and -0.0f have different bits, so they make separate keys at the cost of a second search.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Curve lengths already measured, by the exact bits of the curve's type and control
// points: the lanes of a course share most curves, and every race of a series measures
// the same ones again.
struct ArcQuestion {
  std::array<uint32_t, 13> bits{};
  bool operator==(const ArcQuestion&) const = default;
};
struct ArcQuestionHash {
  size_t operator()(const ArcQuestion& q) const {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t b : q.bits) h = (h ^ b) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};
struct ArcAnswer {
  float lengthTillTangentA, lengthTillTangentB, totalLength;
};
constexpr size_t kMaxArcAnswers = 1 << 14;  // then it starts again
std::unordered_map<ArcQuestion, ArcAnswer, ArcQuestionHash>& ArcAnswers() {
  static std::unordered_map<ArcQuestion, ArcAnswer, ArcQuestionHash> answers;
  return answers;
}

}  // namespace

// ---------------------------------------------------------------- building

void PathHandler::Initialise() { InitialiseInternal(true); }

// Runs the steps in the order they depend on each other: nodes, lengths, progress points, then
// distances and items. A path with no nodes stays uninitialised, so a later call can still build
// it; a measured path returns at once until ClearCachedData. ClonePathItems passes false for
// withItems because the item ranges on the clone do not exist yet.
void PathHandler::InitialiseInternal(bool withItems) {
  if (initialised || pathNodes.empty()) return;
  ClearCachedData();
  // Set before the nodes are resolved, since that step initialises connected sections: a section
  // that leads back to this path then returns at once instead of calling round without end.
  initialised = true;
  ResolvePathNodesCalculation();
  for (PathParseType newType : {PathParseType::Local, PathParseType::Global}) {
    ResolveCalculatedPathBezierArcLengths(newType);
    CachedPathData& data = *Data(newType);
    float length = 0.0f;
    for (const auto& arc : data.bezierArcLengths) length += arc.totalLength;
    data.pathLength = length;
    ResolveNodeProgressPoints(newType);
  }
  finishLineDistPoint = MeasureFinishLineDistPoint();
  ResolveNodeDistPointsData();
  if (!withItems) return;
  // The Local records come first, as the Global ones are made by shifting them and adding those of
  // the sections.
  ResolveDefaultPathItemsData();
  ResolveCalculatedPathItemsData(true);
}

// Drops what InitialiseInternal derived and leaves pathNodes alone. The known shapes and curves
// must go too: they are checked against the transform's world version, not against the nodes
// themselves.
void PathHandler::ClearCachedData() {
  initialised = false;
  for (auto& data : pathDataForPathTypes) data = CachedPathData{};
  knownShapes = {};
  for (auto& known : knownCurves) known = KnownCurves{};
  nodeDistPointsData.clear();
  globalIndexOfLocalNode.clear();
  splicedEndOfRaceStage.Reset();
  endOfRaceStageFirstNode = 0;
  finishLineDistPoint = 0.0f;
}

// Looks at the first connected path alone, and takes a section without nodes as none, because the
// callers read the section's first and last node.
PathHandler* PathHandler::SpliceableSection(const PathNode& node) {
  if (!node.HasConnectedPath()) return nullptr;
  PathHandler* section = node.connectedPaths.front().connectedPath.Get();
  return section && !section->pathNodes.empty() ? section : nullptr;
}

// Builds the Global node list. With nodes A, B, C and a section X, Y on B the list becomes A, B,
// X, Y, C, and globalIndexOfLocalNode becomes 0, 1, 4. Only a section's own nodes are copied, not
// those of sections connected inside it.
void PathHandler::ResolvePathNodesCalculation() {
  std::vector<PathNode>& global = Data(PathParseType::Global)->pathNodes;
  global.clear();
  globalIndexOfLocalNode.assign(pathNodes.size(), 0);
  PathNodeBezierType lastCurveType = PathNodeBezierType::LinearCurve;
  const platform::Transform& transform = GetTransform();

  // Copies a section's authored nodes into this path's local space; the last one joins
  // whatever follows by a straight line.
  auto appendSection = [&](const PathHandler& section) {
    for (size_t j = 0; j < section.pathNodes.size(); ++j) {
      PathNode copy = section.pathNodes[j];
      copy.isATemplatedNode = true;
      // The copy now belongs to this path, so its position goes through world space;
      // GetWorldPosition on this path then gives the place the node had when it was spliced. A
      // section moved later is not followed.
      copy.localPosition =
          transform.InverseTransformPoint(section.pathNodes[j].GetWorldPosition(section));
      if (section.IsNodeAControlPoint(static_cast<int>(j), PathParseType::Local))
        lastCurveType = copy.bezierType;
      global.push_back(std::move(copy));
    }
    global.back().bezierType = PathNodeBezierType::LinearCurve;
  };

  for (size_t i = 0; i < pathNodes.size(); ++i) {
    global.push_back(pathNodes[i]);
    globalIndexOfLocalNode[i] = static_cast<int>(global.size()) - 1;
    if (IsNodeAControlPoint(static_cast<int>(i), PathParseType::Local))
      lastCurveType = pathNodes[i].bezierType;
    if (PathHandler* section = SpliceableSection(pathNodes[i])) {
      section->Initialise();
      global.back().bezierType =
          PathNodeBezierType::LinearCurve;  // straight on to the section's first node
      appendSection(*section);
    }
  }

  // The player's master path ends with the end-of-race stage.
  if (global.empty() || pathType != PathType::CharacterPath) return;
  PathsManager* manager = PathsManager::Find();
  if (!manager) return;
  const auto masters = manager->MasterPaths();
  // Only the first of the manager's master paths gets the stage, and only when its type is
  // CharacterPath; for other paths the list is complete by now.
  if (masters.empty() || masters.front().Get() != this) return;
  PathHandler* stage = manager->GetSpawnedEndOfRaceTemplate();
  if (!stage || stage == this || stage->pathNodes.empty()) return;

  // Counted before the stage's nodes are added, so worldAt keeps measuring back from the end of
  // the race path; asking for more nodes than there are gives the first.
  const size_t count = global.size();
  auto worldAt = [&](size_t fromEnd) {
    return transform.TransformPoint(global[count - 1 - std::min(fromEnd, count - 1)].localPosition);
  };
  const Vector3 end = worldAt(0);
  // The stage is placed and turned before appendSection below, which fixes the world positions of
  // its nodes in this path's list.
  stage->GetTransform().SetPosition(end);
  // A point just before the end, on the last segment, to face the stage along the path.
  Vector3 beforeEnd = end;
  // The curve is evaluated at 0.99: on a straight last segment 10 units long that point lies 0.1
  // units before the end. A list too short for the curve type falls back to a simpler curve.
  if (lastCurveType == PathNodeBezierType::LinearCurve || count < 3) {
    if (count >= 2) beforeEnd = CalculateLinearCurvePoint(worldAt(1), end, 0.99f);
  } else if (lastCurveType == PathNodeBezierType::QuadraticCurve || count < 4) {
    beforeEnd = CalculateQuadraticCurvePoint(worldAt(2), worldAt(1), end, 0.99f);
  } else {
    beforeEnd = CalculateCubicCurvePoint(worldAt(3), worldAt(2), worldAt(1), end, 0.99f);
  }
  const Vector3 direction = end - beforeEnd;
  stage->GetTransform().SetRotation(
      Quaternion::LookRotation(direction, core::VectorHelper::GetUp(direction)));
  stage->Initialise();

  // This reference must be finished with before appendSection: adding nodes can move the vector's
  // storage and leave it dangling.
  PathNode& last = global.back();
  last.connectedPaths.clear();
  last.connectedPaths.push_back({stage, stage->GetPathLength(PathParseType::Local)});
  last.bezierType = PathNodeBezierType::LinearCurve;  // straight on to the stage's first node
  // The index the stage's first node is about to get. The list is not empty here, so it is above
  // 0, and MeasureFinishLineDistPoint can read 0 as no stage.
  endOfRaceStageFirstNode = static_cast<int>(global.size());
  appendSection(*stage);
  splicedEndOfRaceStage = stage;
}

// Expects fromNodeId to start a segment that fits in the list, as ForEachSegment provides. A
// curve's length is the sum of short chords between samples, and the two tangent lengths record
// how far along it the parameter 1/2, or 1/3 and 2/3, lies; ConvertPointOnSegmentToNormalisedPoint
// uses them.
PathHandler::BezierArcLengthData PathHandler::CalculateBezierArcLength(
    const std::vector<PathNode>& nodes, int fromNodeId) const {
  BezierArcLengthData arc;
  arc.fromNodeId = fromNodeId;
  const PathNodeBezierType newType = nodes[static_cast<size_t>(fromNodeId)].bezierType;
  const Vector3 p0 = NodePosition(nodes, fromNodeId);
  const Vector3 p1 = NodePosition(nodes, fromNodeId + 1);
  if (newType == PathNodeBezierType::LinearCurve) {
    const float length = Vector3::Distance(p0, p1);
    arc.lengthTillTangentA = arc.lengthTillTangentB = length * 0.5f;
    arc.totalLength = length;
    return arc;
  }
  const Vector3 p2 = NodePosition(nodes, fromNodeId + 2);
  const bool quadratic = newType == PathNodeBezierType::QuadraticCurve;
  const Vector3 p3 = quadratic ? p2 : NodePosition(nodes, fromNodeId + 3);
  ArcQuestion question;
  // A cubic whose last two points coincide has the same point words as a quadratic; this word
  // keeps their answers apart.
  question.bits[0] = quadratic ? 1u : 2u;
  const Vector3 points[] = {p0, p1, p2, p3};
  for (size_t i = 0; i < 4; ++i) {
    question.bits[1 + 3 * i] = Bits(points[i].x);
    question.bits[2 + 3 * i] = Bits(points[i].y);
    question.bits[3 + 3 * i] = Bits(points[i].z);
  }
  auto& answers = ArcAnswers();
  if (const auto known = answers.find(question); known != answers.end()) {
    arc.lengthTillTangentA = known->second.lengthTillTangentA;
    arc.lengthTillTangentB = known->second.lengthTillTangentB;
    arc.totalLength = known->second.totalLength;
    return arc;
  }
  // 200 samples: t is accumulated in single precision, the last sample falls just below 1.
  float sum = 0.0f;
  Vector3 previous = p0;
  for (float t = 0.005f; t <= 1.0f; t += 0.005f) {
    const Vector3 point = quadratic ? CalculateQuadraticCurvePoint(p0, p1, p2, t)
                                    : CalculateCubicCurvePoint(p0, p1, p2, p3, t);
    sum += Vector3::Distance(previous, point);
    previous = point;
    if (quadratic) {
      // Each sample overwrites the last, so the value left is the length up to the final sample
      // not past the middle. Both fields get it, as a quadratic has one handle.
      if (t <= 0.5f) arc.lengthTillTangentA = arc.lengthTillTangentB = sum;
    } else {
      // The same for a cubic at 0.3333 and 0.6666, the parameters that
      // ConvertPointOnSegmentToNormalisedPoint assigns to these two lengths. Changing a limit here
      // means changing it there.
      if (t <= 0.3333f) arc.lengthTillTangentA = sum;
      if (t <= 0.6666f) arc.lengthTillTangentB = sum;
    }
  }
  arc.totalLength = sum;
  if (answers.size() >= kMaxArcAnswers) answers.clear();
  answers.emplace(question, ArcAnswer{arc.lengthTillTangentA, arc.lengthTillTangentB, sum});
  return arc;
}

void PathHandler::ResolveCalculatedPathBezierArcLengths(PathParseType newType) {
  const std::vector<PathNode>& nodes = GetPathNodes(newType);
  auto& arcs = Data(newType)->bezierArcLengths;
  arcs.clear();
  if (nodes.empty()) return;
  ForEachSegment(nodes,
                 [&](int first, int) { arcs.push_back(CalculateBezierArcLength(nodes, first)); });
  // A closing entry of zero length at the last node. It lets GetNodeDistPointOnPath answer the
  // full length for that node, and ResolveNodeProgressPoints stops one entry short of it. A path
  // of one node has this entry alone.
  arcs.push_back({static_cast<int>(nodes.size()) - 1, 0.0f, 0.0f, 0.0f});
}

// Turns lengths into the share of the path at which each segment starts. Segments of 2 and 6 units
// give 0, 0.25 and the closing 1. LocateOnPath relies on these values never decreasing.
void PathHandler::ResolveNodeProgressPoints(PathParseType newType) {
  CachedPathData& data = *Data(newType);
  data.nodeProgressPoints.clear();
  if (data.bezierArcLengths.empty()) return;
  const float length = GetPathLength(newType);
  float distance = 0.0f;
  for (size_t i = 0; i + 1 < data.bezierArcLengths.size(); ++i) {
    data.nodeProgressPoints.push_back(
        {length > 0.0f ? Clamp01(distance / length) : 0.0f, data.bezierArcLengths[i].fromNodeId});
    distance += data.bezierArcLengths[i].totalLength;
  }
  // Exactly 1 rather than a computed share, so that progress 1 lands on the last node.
  data.nodeProgressPoints.push_back({1.0f, NodeCount(newType) - 1});
  // Room for the segments' curves, made at the first closest-point question: that comes in
  // the middle of a race, where a frame allocates nothing.
  knownCurves[newType == PathParseType::Global ? 1 : 0].curves.reserve(
      data.nodeProgressPoints.size());
}

// Lines up distances on the two views. Take A to B of 10 units and B to C of 5 on Local, with a
// section X, Y after B joined by 2, 6 and 3 units. A runs 0 to 10 on both; B runs 10 to 15 Local
// and 10 to 12 Global; X and Y stay at 15 Local while Global goes on to 18 and 21; C starts at 15
// Local and 21 Global.
void PathHandler::ResolveNodeDistPointsData() {
  nodeDistPointsData.clear();
  const auto& localArcs = GetBezierArcLengths(PathParseType::Local);
  const auto& globalArcs = GetBezierArcLengths(PathParseType::Global);
  auto localSegmentLength = [&](int nodeId) {
    for (const auto& arc : localArcs)
      if (arc.fromNodeId == nodeId) return arc.totalLength;
    return 0.0f;
  };
  float local = 0.0f;
  float global = 0.0f;
  for (const auto& arc : globalArcs) {  // one record per Global control node, the end point last
    NodeDistPointsData record;
    record.globalNodeId = arc.fromNodeId;
    for (size_t i = 0; i < globalIndexOfLocalNode.size(); ++i)
      if (globalIndexOfLocalNode[i] == arc.fromNodeId) record.localNodeId = static_cast<int>(i);
    record.localStartDistPoint = local;
    record.localEndDistPoint =
        local + (record.localNodeId ? localSegmentLength(*record.localNodeId) : 0.0f);
    record.globalStartDistPoint = global;
    record.globalEndDistPoint = global + arc.totalLength;
    local = record.localEndDistPoint;
    global = record.globalEndDistPoint;
    nodeDistPointsData.push_back(record);
  }
}

// Asks each PathItem found in the scene for its ranges on this path, given as progress, and stores
// them as distances: 0.25 to 0.5 on a path of 40 units becomes 10 to 20. An item with several
// ranges gets a record for each.
void PathHandler::ResolveDefaultPathItemsData() {
  const float length = GetPathLength(PathParseType::Local);
  PathItemRecords records;
  for (PathItem* item : platform::FindObjectsOfType<PathItem>())
    for (const auto& range : item->GetDefaultProgressPointsOfInteraction(this))
      records.push_back({item, length * range.startProgressPoint, length * range.endProgressPoint});
  Data(PathParseType::Local)->pathItemsData.SetRecords(std::move(records));
}

// Walks the authored control nodes while distance holds the Global distance reached, and adds the
// section items shifted by it. With a segment A to B of 10, joins of 2 and 3 and a section of 6
// after B, the section's items move by 12 and C is reached at 21.
void PathHandler::ResolveCalculatedPathItemsData(bool assignOrderIds) {
  PathItemRecords records;
  const int count = static_cast<int>(pathNodes.size());
  // Index `count` stands for the end-of-race stage, when it is spliced onto the end.
  PathHandler* stage = splicedEndOfRaceStage.Get();
  const int lastIndex = stage ? count : count - 1;
  float distance = 0.0f;
  Vector3 previous = NodePosition(pathNodes, 0);
  bool afterSection = false;
  for (int index = 0; index <= lastIndex; ++index) {
    if (index < count && IsNodeAPivotPoint(index, PathParseType::Local)) continue;
    if (afterSection && index < count) {
      // The straight join from the end of the section just spliced to this node.
      const Vector3 here = NodePosition(pathNodes, index);
      distance += Vector3::Distance(previous, here);
      previous = here;
    }
    PathHandler* section = nullptr;
    // previous is kept here: it is the last node, or the end of a section that followed it, and
    // the join to the stage is measured from there.
    if (index == count) {
      section = stage;
    } else {
      previous = NodePosition(pathNodes, index);
      section = SpliceableSection(pathNodes[static_cast<size_t>(index)]);
    }
    afterSection = false;
    if (section) {
      section->Initialise();
      distance +=
          Vector3::Distance(previous, section->GetNodeWorldPosition(0, PathParseType::Local));
      for (const auto& record :
           section->GetPathItemsCollection(PathParseType::Local).AllInteractables())
        if (record.item)
          records.push_back(
              {record.item, record.startDistPoint + distance, record.endDistPoint + distance});
      previous = section->GetNodeWorldPosition(section->GetFinalNodeId(PathParseType::Global),
                                               PathParseType::Global);
      afterSection = true;
      distance += section->GetPathLength(PathParseType::Local);
    } else {
      distance += GetBezierArcLength(index, PathParseType::Local).totalLength;
    }
  }

  // This path's own items, moved by the shift of the authored node they follow.
  for (const auto& record : GetPathItemsCollection(PathParseType::Local).AllInteractables()) {
    if (!record.item) continue;
    // The loop has no break, so the last node at or before the item's start decides. In the
    // example of ResolveNodeDistPointsData an item at Local 12 keeps 12, while one starting at 15
    // gets C's shift of 21 - 15 = 6 and lands at 21.
    float shift = 0.0f;
    for (const auto& node : nodeDistPointsData)
      if (node.localNodeId && node.localStartDistPoint <= record.startDistPoint)
        shift = node.globalStartDistPoint - node.localStartDistPoint;
    records.push_back({record.item, record.startDistPoint + shift, record.endDistPoint + shift});
  }

  PathItemsCollection& collection = Data(PathParseType::Global)->pathItemsData;
  collection.SetRecords(std::move(records));
  // Each item's order number on this path is its record's place in start order.
  if (!assignOrderIds) return;
  const auto& sorted = collection.AllInteractables();
  for (size_t i = 0; i < sorted.size(); ++i)
    if (PathItem* item = sorted[i].item.Get())
      item->SetDistPointAndOrderId(this, sorted[i].startDistPoint, static_cast<int>(i));
}

// ---------------------------------------------------------------- segment structure

int PathHandler::GetRequiredNodesForBezierType(PathNodeBezierType type) {
  switch (type) {
    case PathNodeBezierType::LinearCurve:
      return 2;
    case PathNodeBezierType::QuadraticCurve:
      return 3;
    case PathNodeBezierType::CubicCurve:
      return 4;
  }
  // Reached by a value outside the enum; the segment walks take anything below 2 as their end.
  return -1;
}

// Walks the segments from node 0, because whether a node is a handle depends on the curves before
// it. With a cubic at node 0, nodes 1 and 2 are pivots and 3 is not. Nodes of an unfinished last
// segment, and ids out of range, give false.
bool PathHandler::IsNodeAPivotPoint(int nodeId, PathParseType newType) const {
  const auto& nodes = GetPathNodes(newType);
  if (nodeId < 0 || nodeId >= static_cast<int>(nodes.size())) return false;
  bool pivot = false;
  ForEachSegment(nodes, [&](int first, int last) {
    if (nodeId > first && nodeId < last) pivot = true;
  });
  return pivot;
}

bool PathHandler::IsNodeAPivotPoint(const PathNode* node, PathParseType newType) const {
  return IsNodeAPivotPoint(GetNodeId(node, newType), newType);
}

bool PathHandler::IsNodeAControlPoint(int nodeId, PathParseType newType) const {
  return nodeId >= 0 && nodeId < NodeCount(newType) && !IsNodeAPivotPoint(nodeId, newType);
}

bool PathHandler::IsNodeAControlPoint(const PathNode* node, PathParseType newType) const {
  return IsNodeAControlPoint(GetNodeId(node, newType), newType);
}

// Steps k segments on from node 0. With a cubic and then a linear segment, k = 1 gives 3 and k = 2
// gives 4. Past the end of the path the answer is 0, the same as for k = 0, so a caller must keep
// k in range to tell them apart.
int PathHandler::GetControlNodeId(int k, PathParseType newType) const {
  const auto& nodes = GetPathNodes(newType);
  const int count = static_cast<int>(nodes.size());
  int control = 0;
  for (int i = 0; i < k; ++i) {
    if (control >= count) return 0;
    const int required =
        GetRequiredNodesForBezierType(nodes[static_cast<size_t>(control)].bezierType);
    if (required < 2) return 0;
    control += required - 1;
    if (control > count - 1) return 0;
  }
  return control;
}

// ---------------------------------------------------------------- measurement

const PathHandler::CachedPathData* PathHandler::Data(PathParseType newType) const {
  return &pathDataForPathTypes[newType == PathParseType::Global ? 1 : 0];
}

PathHandler::CachedPathData* PathHandler::Data(PathParseType newType) {
  return &pathDataForPathTypes[newType == PathParseType::Global ? 1 : 0];
}

const std::vector<PathNode>& PathHandler::GetPathNodes(PathParseType newType) const {
  // The Local view is the authored list itself, with no copy in its CachedPathData;
  // ResolvePathNodesCalculation fills the list of the Global view alone.
  return newType == PathParseType::Local ? pathNodes : Data(newType)->pathNodes;
}

// Clamps the id, so one past the end gives the last node, and no nodes give zero. Unlike
// GetNodeWorldPosition it does not log.
Vector3 PathHandler::NodePosition(const std::vector<PathNode>& nodes, int nodeId) const {
  if (nodes.empty()) return Vector3::Zero();
  const int clamped = std::clamp(nodeId, 0, static_cast<int>(nodes.size()) - 1);
  return nodes[static_cast<size_t>(clamped)].GetWorldPosition(*this);
}

// Not clamped: a distance beyond the path gives progress above 1, and a negative one progress
// below 0. Callers that need 0 to 1 clamp it.
float PathHandler::ToProgress(float distPoint, PathParseType newType) const {
  const float length = GetPathLength(newType);
  return length > 0.0f ? distPoint / length : 0.0f;
}

float PathHandler::GetPathLength(PathParseType newType) const {
  const CachedPathData& data = *Data(newType);
  if (data.pathLength) return *data.pathLength;
  float length = 0.0f;
  for (const auto& arc : data.bezierArcLengths) length += arc.totalLength;
  return length;
}

float PathHandler::MeasureFinishLineDistPoint() const {
  // The stage's nodes stay in the Global view even if its object goes.
  if (endOfRaceStageFirstNode <= 0) return GetPathLength(PathParseType::Global);
  // Counts the straight join from the last race node to the stage, so the line sits at the stage's
  // first node.
  return GetNodeDistPointOnPath(endOfRaceStageFirstNode, PathParseType::Global);
}

PathHandler::BezierArcLengthData PathHandler::GetBezierArcLength(int nodeId,
                                                                 PathParseType newType) const {
  // The entry starting at nodeId, else the one before the first that starts after it,
  // else the first (for ids before the start or past the last node).
  const auto& arcs = Data(newType)->bezierArcLengths;
  if (arcs.empty()) return {};
  // With entries at nodes 0, 3 and 4, id 2 finds entry 0, id 3 its own, and id 9 falls back to
  // entry 0.
  auto it =
      std::upper_bound(arcs.begin(), arcs.end(), nodeId,
                       [](int id, const BezierArcLengthData& arc) { return id < arc.fromNodeId; });
  if (it == arcs.begin()) return arcs.front();
  if (it == arcs.end() && arcs.back().fromNodeId != nodeId) return arcs.front();
  return *std::prev(it);
}

const std::vector<PathHandler::NodeProgressPoints>& PathHandler::GetNodeProgressPoints(
    PathParseType newType) const {
  return Data(newType)->nodeProgressPoints;
}

const std::vector<PathHandler::BezierArcLengthData>& PathHandler::GetBezierArcLengths(
    PathParseType newType) const {
  return Data(newType)->bezierArcLengths;
}

const PathNode* PathHandler::GetNodeAtIndex(int nodeId, PathParseType newType) const {
  const auto& nodes = GetPathNodes(newType);
  return nodeId >= 0 && nodeId < static_cast<int>(nodes.size())
             ? &nodes[static_cast<size_t>(nodeId)]
             : nullptr;
}

// Compares addresses, not contents: a copy of a node, or a node of the other view, gives -1. The
// pivot and control checks then answer false for it.
int PathHandler::GetNodeId(const PathNode* node, PathParseType newType) const {
  const auto& nodes = GetPathNodes(newType);
  for (size_t i = 0; i < nodes.size(); ++i)
    if (&nodes[i] == node) return static_cast<int>(i);
  return -1;
}

int PathHandler::GetFinalNodeId(PathParseType newType) const {
  const int count = NodeCount(newType);
  if (count == 0) {
    platform::Log::Error("Failed to get final node ID, nodes are null");
    return 0;
  }
  return count - 1;
}

bool PathHandler::IsAtEndPointNode(int nodeId, PathParseType newType) const {
  return nodeId >= NodeCount(newType) - 1;
}

Vector3 PathHandler::GetNodeWorldPosition(int nodeId, PathParseType newType) const {
  const auto& nodes = GetPathNodes(newType);
  if (nodes.empty()) {
    platform::Log::Error("Failed to get node world position, nodes are null");
    return Vector3::Zero();
  }
  return NodePosition(nodes, nodeId);
}

// For a handle it answers where its curve starts. With entries 0 (10 units), 3 (5 units) and 4
// (closing), id 2 gives 0, id 3 gives 10, and id 4 or above gives 15.
float PathHandler::GetNodeDistPointOnPath(int nodeId, PathParseType newType) const {
  // The summed lengths of the segments before the last segment start at or before nodeId.
  float before = 0.0f;
  float result = 0.0f;
  for (const auto& arc : Data(newType)->bezierArcLengths) {
    if (arc.fromNodeId > nodeId) break;
    result = before;
    before += arc.totalLength;
  }
  return result;
}

// A progress point exactly on a boundary belongs to the segment that starts there: with starts at
// 0, 0.25 and 1, 0.25 is in the second. Progress below 0 gives node 0.
int PathHandler::GetCurrentSegmentNodeIdOnPath(float progressPoint, PathParseType newType) const {
  const auto& points = Data(newType)->nodeProgressPoints;
  // The entries never decrease: the last one at or below the progress point.
  auto it = std::upper_bound(
      points.begin(), points.end(), progressPoint,
      [](float p, const NodeProgressPoints& entry) { return p < entry.progressPoint; });
  return it == points.begin() ? 0 : std::prev(it)->startNodeId;
}

// Gives a place in the progress-point list, not a node id: with segment starts at nodes 0, 3 and
// 4, node 2 gives 0 and node 3 gives 1. An id past the last node gives 0.
int PathHandler::GetSegmentIdNodeBelongsTo(int nodeId, PathParseType newType) const {
  const auto& points = Data(newType)->nodeProgressPoints;
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].startNodeId == nodeId) return static_cast<int>(i);
    if (points[i].startNodeId > nodeId) return i > 0 ? static_cast<int>(i) - 1 : 0;
  }
  return 0;
}

// ---------------------------------------------------------------- positions and directions

void PathHandler::CalculateAssociatedSegmentDataOnPath(float progressPointOnPath,
                                                       PathParseType newType, int& segmentNodeId,
                                                       float& fraction) const {
  const LocatedPoint point = LocateOnPath(progressPointOnPath, newType);
  ReportUnlocated(point, newType);
  segmentNodeId = point.segment;
  fraction = point.fraction;
}

PathHandler::LocatedPoint PathHandler::LocateOnPath(float progressPointOnPath,
                                                    PathParseType newType) const {
  const auto& points = Data(newType)->nodeProgressPoints;
  LocatedPoint point;
  point.progress = progressPointOnPath;
  auto it = std::upper_bound(
      points.begin(), points.end(), progressPointOnPath,
      [](float p, const NodeProgressPoints& entry) { return p < entry.progressPoint; });
  if (it == points.begin()) return point;
  point.found = true;
  const auto entry = std::prev(it);
  point.segment = entry->startNodeId;
  // The next entry lies above the progress point, so the span is never empty.
  point.fraction = it == points.end() ? 0.0f
                                      : (progressPointOnPath - entry->progressPoint) /
                                            (it->progressPoint - entry->progressPoint);
  return point;
}

void PathHandler::ReportUnlocated(const LocatedPoint& point, PathParseType newType) const {
  if (point.found) return;
  platform::Log::Error("_CalculateAssociatedSegmentDataOnPath [" + platform::EnumName(newType) +
                       "] invoked with progressPointOnPath value " + FormatFloat(point.progress) +
                       ". However, we could not calculate the point on the path...");
}

Vector3 PathHandler::PositionAtLocated(const LocatedPoint& point, PathParseType newType) const {
  ReportUnlocated(point, newType);
  const int count = NodeCount(newType);
  if (point.segment < count - 1) return GetPositionOnCurve(point.segment, point.fraction, newType);
  return NodePosition(GetPathNodes(newType), count - 1);
}

// Turns a share of a segment's length into a curve parameter, so that movement follows distance
// rather than the uneven spacing of the parameter. It interpolates between the measured lengths:
// for a quadratic with a total of 10 and 4 units up to the middle, fraction 0.2 is 2 units and
// gives 0.25, and 0.7 is 7 units and gives 0.5 + 0.5 * 3 / 6 = 0.75.
float PathHandler::ConvertPointOnSegmentToNormalisedPoint(float fraction,
                                                          const BezierArcLengthData& arc,
                                                          PathNodeBezierType bezierType) {
  if (bezierType == PathNodeBezierType::LinearCurve) return fraction;
  const float s = fraction * arc.totalLength;
  const float a = arc.lengthTillTangentA;
  const float b = arc.lengthTillTangentB;
  const float total = arc.totalLength;
  // Where s lies in [from, to]; a span of no length counts as passed.
  auto along = [s](float from, float to) { return to > from ? (s - from) / (to - from) : 1.0f; };
  if (bezierType == PathNodeBezierType::QuadraticCurve) {
    if (s < a) return s / a * 0.5f;
    return platform::Mathf::Lerp(0.5f, 1.0f, along(a, total));
  }
  if (s < a) return s / a * 0.3333f;
  if (s < b) return platform::Mathf::Lerp(0.3333f, 0.6666f, along(a, b));
  return platform::Mathf::Lerp(0.6666f, 1.0f, along(b, total));
}

// Gathers what At needs to place points on one segment, so a sweep can ask for many points without
// looking up nodes again. The view must have at least one node; GetPositionOnCurve checks that,
// and EntryCurves asks only for listed entries. An id at or past the last node gives a single
// point.
PathHandler::SegmentCurve PathHandler::CurveOfSegment(int segmentParentNodeId,
                                                      PathParseType newType) const {
  const auto& nodes = GetPathNodes(newType);
  const int count = static_cast<int>(nodes.size());
  // The transform asked once for the one to four nodes.
  const platform::Transform& transform = GetTransform();
  const uint64_t version = transform.WorldVersion();
  auto at = [&](int id) {
    return nodes[static_cast<size_t>(std::min(id, count - 1))].WorldPositionAt(version, transform);
  };
  SegmentCurve curve;
  if (segmentParentNodeId >= count - 1) {
    curve.pointCount = 1;
    curve.points[0] = at(count - 1);
    return curve;
  }
  const int first = std::max(segmentParentNodeId, 0);
  curve.bezierType = nodes[static_cast<size_t>(first)].bezierType;
  curve.points[0] = at(first);
  curve.points[1] = at(first + 1);
  curve.pointCount = 2;
  if (curve.bezierType == PathNodeBezierType::LinearCurve) return curve;
  curve.arc = GetBezierArcLength(first, newType);
  curve.points[2] = at(first + 2);
  curve.pointCount = 3;
  if (curve.bezierType == PathNodeBezierType::QuadraticCurve) return curve;
  curve.points[3] = at(first + 3);
  curve.pointCount = 4;
  return curve;
}

// t is the share of the segment's length, not the Bezier parameter; curved segments are remapped
// first.
Vector3 PathHandler::SegmentCurve::At(float t) const {
  if (pointCount == 1) return points[0];
  if (bezierType == PathNodeBezierType::LinearCurve)
    return CalculateLinearCurvePoint(points[0], points[1], t);
  const float curveT = ConvertPointOnSegmentToNormalisedPoint(t, arc, bezierType);
  if (bezierType == PathNodeBezierType::QuadraticCurve)
    return CalculateQuadraticCurvePoint(points[0], points[1], points[2], curveT);
  return CalculateCubicCurvePoint(points[0], points[1], points[2], points[3], curveT);
}

void PathHandler::SegmentCurve::Bound() {
  // A Bezier curve stays inside the hull of its points, so inside their box. At rounds
  // by a few units in the last place of the coordinates (and its parameter may pass 1 by
  // as little): the box is widened by far more than that.
  double largest = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = high[axis] = points[0][axis];
    for (int i = 1; i < pointCount; ++i) {
      low[axis] = std::min(low[axis], static_cast<double>(points[i][axis]));
      high[axis] = std::max(high[axis], static_cast<double>(points[i][axis]));
    }
    largest = std::max({largest, std::fabs(low[axis]), std::fabs(high[axis])});
  }
  // Grows with the coordinates, as float rounding does: with a largest coordinate of 500 the box
  // is widened by about 0.05 on each side.
  const double margin = 1e-4 * (1.0 + largest);
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] -= margin;
    high[axis] += margin;
  }
}

// Squared distance to the box, 0 inside it. With a box from 0 to 10 on each axis, the point (13,
// 5, -4) has gaps 3, 0 and 4, so 25. SweepClosestProgressPoint compares it with squared distances,
// so no root is taken.
double PathHandler::SegmentCurve::LowestSqrDistance(Vector3 position) const {
  double sum = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double p = position[axis];
    const double gap = std::max({0.0, low[axis] - p, p - high[axis]});
    sum += gap * gap;
  }
  // Taken a little short, so that it holds for the float distances the search compares.
  return sum * (1.0 - 1e-5);
}

// One curve per progress-point entry, the last being a single point. They are built again when the
// transform's world version or the number of entries differs, so ClearCachedData must drop them
// when the nodes themselves change. The reference holds until the next rebuild.
const std::vector<PathHandler::SegmentCurve>& PathHandler::EntryCurves(
    PathParseType newType) const {
  KnownCurves& known = knownCurves[newType == PathParseType::Global ? 1 : 0];
  const uint64_t version = GetTransform().WorldVersion();
  const auto& points = Data(newType)->nodeProgressPoints;
  if (known.curves.size() == points.size() && known.worldVersion == version) return known.curves;
  known.curves.clear();
  known.curves.reserve(points.size());
  for (const NodeProgressPoints& entry : points) {
    known.curves.push_back(CurveOfSegment(entry.startNodeId, newType));
    known.curves.back().Bound();
  }
  known.worldVersion = version;
  return known.curves;
}

Vector3 PathHandler::GetPositionOnCurve(int segmentParentNodeId, float t,
                                        PathParseType newType) const {
  if (GetPathNodes(newType).empty()) return Vector3::Zero();
  return CurveOfSegment(segmentParentNodeId, newType).At(t);
}

Vector3 PathHandler::GetNormalisedPositionOnCurve(int segmentParentNodeId, float t,
                                                  PathParseType newType) const {
  return GetPositionOnCurve(segmentParentNodeId, t, newType);
}

Vector3 PathHandler::GetNormalisedPositionOnCurveViaDist(int segmentParentNodeId,
                                                         float distAttainedOnSegment,
                                                         PathParseType newType) const {
  const float total = GetBezierArcLength(segmentParentNodeId, newType).totalLength;
  return GetPositionOnCurve(segmentParentNodeId,
                            total > 0.0f ? distAttainedOnSegment / total : 0.0f, newType);
}

// Clamps t, so a straight segment never runs past its ends; the two curved versions below do not
// clamp.
Vector3 PathHandler::CalculateLinearCurvePoint(Vector3 start, Vector3 end, float t) {
  return start + (end - start) * Clamp01(t);
}

Vector3 PathHandler::CalculateQuadraticCurvePoint(Vector3 start, Vector3 mid, Vector3 end,
                                                  float t) {
  const float u = 1.0f - t;
  return start * (u * u) + mid * (2.0f * u * t) + end * (t * t);
}

Vector3 PathHandler::CalculateCubicCurvePoint(Vector3 start, Vector3 midA, Vector3 midB,
                                              Vector3 end, float t) {
  const float u = 1.0f - t;
  return start * (u * u * u) + midA * (3.0f * u * u * t) + midB * (3.0f * u * t * t) +
         end * (t * t * t);
}

// Progress is not clamped: 1 and above gives the last node, while below 0 logs an error and uses
// the defaults of LocatedPoint. GetPositionOnPathViaDist clamps before it asks.
Vector3 PathHandler::GetPositionOnPath(float progressPoint, PathParseType newType) const {
  const int count = NodeCount(newType);
  if (count == 0) return GetNodeWorldPosition(0, newType);  // logs the missing nodes
  int segment = 0;
  float fraction = 0.0f;
  CalculateAssociatedSegmentDataOnPath(progressPoint, newType, segment, fraction);
  if (segment < count - 1) return GetPositionOnCurve(segment, fraction, newType);
  return NodePosition(GetPathNodes(newType), count - 1);
}

Vector3 PathHandler::GetPositionOnPathViaDist(float distPoint, PathParseType newType) const {
  return GetPositionOnPath(Clamp01(ToProgress(distPoint, newType)), newType);
}

Vector3 PathHandler::GetNormalisedPositionOnPath(float progressPoint, PathParseType newType) const {
  return GetPositionOnPath(progressPoint, newType);
}

float PathHandler::GetClosestProgressPointOnPath(Vector3 position, float startBounds,
                                                 float endBounds, PathParseType newType) const {
  // The answer depends only on the node positions and curve types (the lengths and
  // progress points follow from them) and the question; one asked before is answered
  // again. Only searches that cannot log: from 0 up, on a measured path.
  const auto& nodes = GetPathNodes(newType);
  // Written as a negation so that a NaN bound also goes to the plain search instead of becoming a
  // key.
  if (nodes.empty() || Data(newType)->nodeProgressPoints.empty() || !(startBounds >= 0.0f))
    return SearchClosestProgressPointOnPath(position, startBounds, endBounds, newType);
  ClosestMemory& memory = ClosestAnswers();
  const platform::Transform& transform = GetTransform();
  const uint64_t version = transform.WorldVersion();
  // The shape's number is kept for the placement it was worked out at (the nodes do not
  // move once measured): a lane clone asks hundreds of questions of one shape.
  KnownShape& known = knownShapes[newType == PathParseType::Global ? 1 : 0];
  // The kept number is good for one placement of the transform and one generation of the memory: a
  // move changes the world positions, and a new generation may give the number to another shape.
  if (known.shape == 0 || known.worldVersion != version ||
      known.generation != memory.Generation()) {
    std::vector<uint32_t>& words = memory.ShapeWords();
    for (const PathNode& node : nodes) {
      const Vector3 p = node.WorldPositionAt(version, transform);
      words.insert(words.end(),
                   {Bits(p.x), Bits(p.y), Bits(p.z), static_cast<uint32_t>(node.bezierType)});
    }
    known.shape = memory.ShapeOf();
    known.worldVersion = version;
    // Read after ShapeOf, which may itself start a new generation when the shape list is full.
    known.generation = memory.Generation();
  }
  ClosestMemory::Key key;
  key.shape = known.shape;
  key.question = {Bits(position.x),  Bits(position.y), Bits(position.z),
                  Bits(startBounds), Bits(endBounds),  static_cast<uint32_t>(newType)};
  if (const float* answer = memory.Find(key)) return *answer;
  const float answer = SearchClosestProgressPointOnPath(position, startBounds, endBounds, newType);
  memory.Store(key, answer);
  return answer;
}

// Two passes: steps of 0.005 over the bounds, then steps of 0.0005 from 0.1 before the coarse
// answer to 0.1 after it. A coarse 0.42 is refined between 0.32 and 0.52. The second pass is held
// to 0 to 1, not to the caller's bounds.
float PathHandler::SearchClosestProgressPointOnPath(Vector3 position, float startBounds,
                                                    float endBounds, PathParseType newType) const {
  const auto& points = Data(newType)->nodeProgressPoints;
  const bool measured = NodeCount(newType) > 0 && !points.empty();
  auto search = [&](float from, float to, float step) {
    step = std::clamp(step, platform::Mathf::Epsilon, 1.0f);
    if (measured && from >= points.front().progressPoint)
      return SweepClosestProgressPoint(position, from, to, step, newType);
    // Before the start each position logs: the plain walk.
    float best = from;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (float p = from; p <= to; p += step) {
      const float d = (GetPositionOnPath(p, newType) - position).SqrMagnitude();
      // Strictly less, so the earliest of equally near points wins; SweepClosestProgressPoint
      // keeps the same rule.
      if (d < bestDistance) {
        bestDistance = d;
        best = p;
      }
    }
    return best;
  };
  const float coarse = search(startBounds, endBounds, 0.005f);
  return search(Clamp01(coarse - 0.1f), Clamp01(coarse + 0.1f), 0.0005f);
}

// Gives the answer of the plain walk while skipping segments that cannot hold it. It first cuts
// the steps into runs by segment, then measures one point of the most promising run, and last
// walks in order the runs whose box is near enough. The from value must not lie below the first
// progress point, or the entry found here would wrap below 0.
float PathHandler::SweepClosestProgressPoint(Vector3 position, float from, float to, float step,
                                             PathParseType newType) const {
  // The progress points asked are from, from + step, … (summed in floats, as the walk
  // sums them), cut into runs that fall in the same entry of the progress-point list
  // (the entry GetPositionOnPath would find for each). A run keeps its first point: the
  // sum goes on from there the same way.
  struct Run {
    float first = 0.0f;
    size_t count = 0;
    size_t entry = 0;
    double lowest = 0.0;
  };
  // Kept between calls so that its storage is reused and a search in the middle of a race need not
  // allocate.
  thread_local std::vector<Run> runs;
  runs.clear();
  const auto& points = Data(newType)->nodeProgressPoints;
  const auto& curves = EntryCurves(newType);
  const size_t entries = points.size();
  size_t entry = static_cast<size_t>(
      std::upper_bound(points.begin(), points.end(), from,
                       [](float p, const NodeProgressPoints& e) { return p < e.progressPoint; }) -
      points.begin() - 1);
  size_t cheapest = 0;
  for (float p = from; p <= to;) {
    while (entry + 1 < entries && !(p < points[entry + 1].progressPoint)) ++entry;
    const float limit = entry + 1 < entries ? points[entry + 1].progressPoint
                                            : std::numeric_limits<float>::infinity();
    Run run;
    run.first = p;
    run.entry = entry;
    run.lowest = curves[entry].LowestSqrDistance(position);
    // Adds step to p one at a time rather than multiplying, because the later walk repeats the
    // same sums and must hit the same float values.
    for (; p <= to && p < limit; p += step) ++run.count;
    if (!runs.empty() && run.lowest < runs[cheapest].lowest) cheapest = runs.size();
    runs.push_back(run);
  }
  if (runs.empty()) return from;

  // Calls f(progress point, squared distance) for the first `count` points of a run.
  auto forEachPoint = [&](const Run& run, size_t count, auto&& f) {
    const NodeProgressPoints& at = points[run.entry];
    const bool last = run.entry + 1 >= entries;
    const float span = last ? 0.0f : points[run.entry + 1].progressPoint - at.progressPoint;
    const SegmentCurve& curve = curves[run.entry];
    float p = run.first;
    for (size_t i = 0; i < count; ++i, p += step) {
      const float fraction = last ? 0.0f : (p - at.progressPoint) / span;
      f(p, (curve.At(fraction) - position).SqrMagnitude());
    }
  };
  // A distance one of the points reaches (the first of the run whose box lies nearest):
  // a run whose bound lies beyond it holds no point as close as the closest, so none
  // that the walk would pick.
  float reached = std::numeric_limits<float>::infinity();
  forEachPoint(runs[cheapest], 1, [&](float, float d) { reached = d; });
  float best = from;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Run& run : runs) {
    // A bound equal to the reached distance is still walked. With reached = 4, a run bounded by 9
    // is skipped. The run that gave reached is kept, as its bound is no higher than its own
    // points.
    if (run.lowest > reached) continue;
    forEachPoint(run, run.count, [&](float p, float d) {
      if (d < bestDistance) {
        bestDistance = d;
        best = p;
      }
    });
  }
  return best;
}

float PathHandler::GetClosestDistPointOnPath(Vector3 position, float startBounds, float endBounds,
                                             PathParseType newType) const {
  return GetClosestProgressPointOnPath(position, startBounds, endBounds, newType) *
         GetPathLength(newType);
}

Vector3 PathHandler::GetClosestPositionOnPath(Vector3 position, float startBounds, float endBounds,
                                              PathParseType newType) const {
  return GetPositionOnPath(GetClosestProgressPointOnPath(position, startBounds, endBounds, newType),
                           newType);
}

Vector3 PathHandler::GetLookDirectionOnPath(float progressPoint, bool onlyRotateOnUpAxis,
                                            PathParseType newType) const {
  return GetLookDirectionOnPath(progressPoint, progressPoint, onlyRotateOnUpAxis, newType);
}

Vector3 PathHandler::GetLookDirectionOnPath(float fromProgressPoint, float toProgressPoint,
                                            bool onlyRotateOnUpAxis, PathParseType newType) const {
  return LookDirectionBetween(fromProgressPoint, toProgressPoint, nullptr, onlyRotateOnUpAxis,
                              newType);
}

Vector3 PathHandler::LookDirectionBetween(float fromProgressPoint, float toProgressPoint,
                                          const Vector3* positionAtTo, bool onlyRotateOnUpAxis,
                                          PathParseType newType) const {
  if (GetPathNodes(newType).empty()) return Vector3::Forward();
  return LookDirectionFrom(LocateOnPath(fromProgressPoint, newType), toProgressPoint, positionAtTo,
                           onlyRotateOnUpAxis, newType);
}

// A straight segment gives its own direction, whichever way from and to lie. On a curve the
// direction runs from the first point to the second, so going backwards faces backwards; with
// equal points it looks a short way along the path.
Vector3 PathHandler::LookDirectionFrom(const LocatedPoint& from, float toProgressPoint,
                                       const Vector3* positionAtTo, bool onlyRotateOnUpAxis,
                                       PathParseType newType) const {
  const auto& nodes = GetPathNodes(newType);
  const int count = static_cast<int>(nodes.size());
  ReportUnlocated(from, newType);
  const float fromProgressPoint = from.progress;
  const int segment = from.segment;
  Vector3 direction;
  if (segment < count - 1 &&
      nodes[static_cast<size_t>(segment)].bezierType == PathNodeBezierType::LinearCurve) {
    direction = NodePosition(nodes, segment + 1) - NodePosition(nodes, segment);
  } else if (fromProgressPoint != toProgressPoint) {
    const Vector3 to = positionAtTo ? *positionAtTo : GetPositionOnPath(toProgressPoint, newType);
    direction = to - PositionAtLocated(from, newType);
  } else {
    // One point: look a short way (0.3 units) ahead, or behind at the very end.
    const float length = GetPathLength(newType);
    const float ahead = length > 0.0f ? 0.3f / length : 0.0f;
    if (fromProgressPoint <= 0.0f) {
      direction = GetPositionOnPath(ahead, newType) - NodePosition(nodes, 0);
    } else if (toProgressPoint >= 1.0f) {
      direction = NodePosition(nodes, count - 1) - GetPositionOnPath(1.0f - ahead, newType);
    } else {
      direction = GetPositionOnPath(std::min(1.0f, toProgressPoint + ahead), newType) -
                  PositionAtLocated(from, newType);
    }
  }
  if (onlyRotateOnUpAxis) direction.y = 0.0f;
  // Below 0.001 units the direction is too short to normalise. A vertical stretch flattened by
  // onlyRotateOnUpAxis ends here and faces Forward.
  if (direction.SqrMagnitude() < 0.000001f) return Vector3::Forward();
  return direction.Normalized();
}

Quaternion PathHandler::GetLookRotationOnPath(float progressPoint, bool onlyRotateOnUpAxis,
                                              PathParseType newType) const {
  const Vector3 direction = GetLookDirectionOnPath(progressPoint, onlyRotateOnUpAxis, newType);
  return Quaternion::LookRotation(direction, core::VectorHelper::GetUp(direction));
}

Quaternion PathHandler::GetLookRotationOnPath(float fromProgressPoint, float toProgressPoint,
                                              bool onlyRotateOnUpAxis,
                                              PathParseType newType) const {
  return Quaternion::LookRotation(
      GetLookDirectionOnPath(fromProgressPoint, toProgressPoint, onlyRotateOnUpAxis, newType),
      Vector3::Up());
}

Quaternion PathHandler::GetLookRotationOnPathViaDist(float distPoint, bool onlyRotateOnUpAxis,
                                                     PathParseType newType) const {
  return Quaternion::LookRotation(
      GetLookDirectionOnPath(ToProgress(distPoint, newType), onlyRotateOnUpAxis, newType),
      Vector3::Up());
}

Quaternion PathHandler::GetLookRotationOnPathViaDist(float fromDistPointOnPath,
                                                     float /*toDistPointOnPath*/,
                                                     bool onlyRotateOnUpAxis,
                                                     PathParseType newType) const {
  return GetLookRotationOnPathViaDist(fromDistPointOnPath, onlyRotateOnUpAxis, newType);
}

// ---------------------------------------------------------------- movement

PathMoveResult PathHandler::TryUpdatePositionOnPath(PathMovementOutputData& movement,
                                                    float additionalDistToTravel,
                                                    bool needsRotationUpdate,
                                                    bool onlyRotateOnUpAxis,
                                                    PathParseType newType) const {
  // Moves the racer by a distance that may be negative and fills movement with position, segments,
  // rotation and item trackers. At 98 of 100 units a step of 5 is cut to 100 and reported as
  // ReachedEndOfPath.
  const auto& nodes = GetPathNodes(newType);
  const int count = static_cast<int>(nodes.size());
  const CachedPathData& data = *Data(newType);
  if (count == 0 || data.nodeProgressPoints.empty()) return PathMoveResult::NoMovement;

  const float length = GetPathLength(newType);
  const float before = movement.totalDistanceTravelled;
  const float fromProgress = ToProgress(before, newType);
  // Each of the two points is searched for once, for its segment id and its position.
  const LocatedPoint from = LocateOnPath(fromProgress, newType);
  movement.formerSegmentNodeId = from.segment;

  const float target = before + additionalDistToTravel;
  // Held to the path at both ends, while target keeps the uncut value for the end check at the
  // bottom.
  const float distance = std::clamp(target, 0.0f, length);
  const float toProgress = ToProgress(distance, newType);
  const LocatedPoint to = LocateOnPath(toProgress, newType);
  movement.currentSegmentNodeId = to.segment;
  movement.totalDistanceTravelled = distance;

  const bool atLastNode = movement.currentSegmentNodeId + 1 == count;
  movement.position = atLastNode ? NodePosition(nodes, count - 1) : PositionAtLocated(to, newType);
  // The look direction ends where the racer now stands: that position is not worked out twice.
  if (needsRotationUpdate) {
    const Vector3 direction = LookDirectionFrom(
        from, toProgress, atLastNode ? nullptr : &movement.position, onlyRotateOnUpAxis, newType);
    // On a straight segment the direction is the same frame after frame, so the rotation is worked
    // out again only when a bit of the direction changes.
    PathMovementOutputData::LookMemo& memo = movement.lookMemo;
    if (!memo.known || Bits(memo.direction.x) != Bits(direction.x) ||
        Bits(memo.direction.y) != Bits(direction.y) || Bits(memo.direction.z) != Bits(direction.z))
      memo = {true, direction, Quaternion::LookRotation(direction, Vector3::Up())};
    movement.lookRotation = memo.rotation;
  }

  for (const auto& entry : StoredInteractableTypesIdentifier)
    data.pathItemsData.UpdateTracker(movement.Tracker(entry.type), distance, entry.type);

  // Compared before the segments, so the end wins over a segment change; landing exactly on it
  // counts as reached.
  if (target >= length) return PathMoveResult::ReachedEndOfPath;
  return movement.formerSegmentNodeId == movement.currentSegmentNodeId
             ? PathMoveResult::StuckOnSamePathSegment
             : PathMoveResult::ReachedNewPathSegment;
}

PathMoveResult PathHandler::MoveCharacterToDistPointOnPath(float distPoint,
                                                           PathMovementOutputData& movement,
                                                           bool onlyRotateOnUpAxis,
                                                           PathParseType newType) const {
  // A jump rather than a step: the travelled distance goes back to 0 and the whole distance is
  // moved in one go. The former segment is thus the one at the start of the path, and the result
  // compares with that rather than with where the racer stood.
  const float distance = std::clamp(distPoint, 0.0f, GetPathLength(newType));
  movement.totalDistanceTravelled = 0.0f;
  const PathMoveResult result =
      TryUpdatePositionOnPath(movement, distance, false, onlyRotateOnUpAxis, newType);
  // Worked out at the destination; letting the move do it could look from the path's start towards
  // the destination.
  movement.lookRotation = GetLookRotationOnPathViaDist(distance, onlyRotateOnUpAxis, newType);
  return result;
}

PathMoveResult PathHandler::MoveCharacterToProgressPointOnPath(float progressPoint,
                                                               PathMovementOutputData& movement,
                                                               bool onlyRotateOnUpAxis,
                                                               PathParseType newType) const {
  return MoveCharacterToDistPointOnPath(GetPathLength(newType) * progressPoint, movement,
                                        onlyRotateOnUpAxis, newType);
}

PathMoveResult PathHandler::MoveCharacterToNode(int nodeId, PathMovementOutputData& movement,
                                                bool onlyRotateOnUpAxis,
                                                PathParseType newType) const {
  return MoveCharacterToDistPointOnPath(GetNodeDistPointOnPath(nodeId, newType), movement,
                                        onlyRotateOnUpAxis, newType);
}

// ---------------------------------------------------------------- items

const PathItemsCollection& PathHandler::GetPathItemsCollection(PathParseType newType) const {
  return Data(newType)->pathItemsData;
}

const PathItemRecords& PathHandler::GetSpecificPathItemsCollection(PathItemCategory category,
                                                                   PathParseType newType) const {
  return GetPathItemsCollection(newType).CategoryInteractables(category);
}

std::span<const PathItemInteractionData> PathHandler::RecordsFromFirstOf(
    const PathItem* item, PathParseType newType) const {
  const PathItemsCollection& collection = GetPathItemsCollection(newType);
  const PathItemRecords& all = collection.AllInteractables();
  // The records before the item's first hold other items (a short list is read whole).
  if (all.size() <= PathItemsCollection::kShortList) return all;
  const PathItemInteractionData* first = collection.FirstRecordOf(item);
  // An item without records gets the whole list; the callers then find no match and answer 0.
  if (!first) return all;
  return std::span<const PathItemInteractionData>(all).subspan(
      static_cast<size_t>(first - all.data()));
}

// Answers the first range that starts at or after checkFromDistPoint, else the item's last range.
// With starts at 10 and 40, checking from 20 or from 50 gives 40. A null item, or one with no
// range here, gives 0, which cannot be told from a range starting at 0.
float PathHandler::GetInteractableItemStartDistPointOnPath(const PathItem* item,
                                                           float checkFromDistPoint,
                                                           PathParseType newType) const {
  if (!item) return 0.0f;
  const PathItemInteractionData* last = nullptr;
  for (const auto& record : RecordsFromFirstOf(item, newType)) {
    if (record.item.Get() != item) continue;
    if (record.startDistPoint >= checkFromDistPoint) return record.startDistPoint;
    last = &record;
  }
  return last ? last->startDistPoint : 0.0f;
}

// As for the start, but tested on the end, so a range that the point already lies in is still the
// answer: with 10 to 20 and 40 to 50, checking from 15 gives 20.
float PathHandler::GetInteractableItemEndDistPointOnPath(const PathItem* item,
                                                         float checkFromDistPoint,
                                                         PathParseType newType) const {
  if (!item) return 0.0f;
  const PathItemInteractionData* last = nullptr;
  for (const auto& record : RecordsFromFirstOf(item, newType)) {
    if (record.item.Get() != item) continue;
    if (record.endDistPoint >= checkFromDistPoint) return record.endDistPoint;
    last = &record;
  }
  return last ? last->endDistPoint : 0.0f;
}

float PathHandler::GetInteractableItemStartProgressPointOnPath(const PathItem* item,
                                                               float checkFromProgressPoint,
                                                               PathParseType newType) const {
  return ToProgress(GetInteractableItemStartDistPointOnPath(
                        item, checkFromProgressPoint * GetPathLength(newType), newType),
                    newType);
}

float PathHandler::GetInteractableItemEndProgressPointOnPath(const PathItem* item,
                                                             float checkFromProgressPoint,
                                                             PathParseType newType) const {
  return ToProgress(GetInteractableItemEndDistPointOnPath(
                        item, checkFromProgressPoint * GetPathLength(newType), newType),
                    newType);
}

InteractableObjectsData PathHandler::GetInteractableItemsAtDistPoint(float distPoint,
                                                                     PathParseType newType) const {
  InteractableObjectsData data;
  GetPathItemsCollection(newType).UpdateTrackerOverAll(data, distPoint);
  return data;
}

InteractableObjectsData PathHandler::GetInteractableItemsAtProgressPoint(
    float progressPoint, PathParseType newType) const {
  return GetInteractableItemsAtDistPoint(progressPoint * GetPathLength(newType), newType);
}

InteractableObjectsData PathHandler::GetSpecificItemsAtDistPoint(PathItemCategory category,
                                                                 float distPoint,
                                                                 PathParseType newType) const {
  InteractableObjectsData data;
  GetPathItemsCollection(newType).UpdateTracker(data, distPoint, category);
  return data;
}

InteractableObjectsData PathHandler::GetSpecificItemsAtProgressPoint(PathItemCategory category,
                                                                     float progressPoint,
                                                                     PathParseType type) const {
  return GetSpecificItemsAtDistPoint(category, progressPoint * GetPathLength(type), type);
}

std::vector<PathItem*> PathHandler::GetAllInteractableObjectsBetweenProgressPoints(
    float start, float end, PathParseType type) const {
  std::vector<PathItem*> items;
  CollectItemsBetweenProgressPoints(GetPathItemsCollection(type).AllInteractables(),
                                    GetPathLength(type), start, end, items);
  return items;
}

std::vector<PathItem*> PathHandler::GetSpecificInteractableItemsBetweenProgressPoints(
    PathItemCategory category, float start, float end, PathParseType type) const {
  std::vector<PathItem*> items;
  CollectItemsBetweenProgressPoints(GetSpecificPathItemsCollection(category, type),
                                    GetPathLength(type), start, end, items);
  return items;
}

NextInteractableItemCheckResult PathHandler::GetNextInteractableOnPath(float currentDistancePoint,
                                                                       PathItem*& nextItem,
                                                                       float& distFromObstruction,
                                                                       PathParseType type) const {
  return GetPathItemsCollection(type).FindNextOverAll(currentDistancePoint, nextItem,
                                                      distFromObstruction);
}

NextInteractableItemCheckResult PathHandler::GetNextSpecificInteractableOnPath(
    PathItemCategory category, float currentDistancePoint, PathItem*& nextItem,
    float& distFromObstruction, PathParseType type) const {
  return GetPathItemsCollection(type).FindNextInCategory(category, currentDistancePoint, nextItem,
                                                         distFromObstruction);
}

// Being on an item beats having one ahead, and an obstruction is asked for before a path item.
// When both are only ahead the nearer wins, and at equal distance the path item does, because the
// comparison is strict. With nothing left the outputs are null and 0.
NextInteractableItemCheckResult PathHandler::GetNextKillableInteractableOnPath(
    float currentDistancePoint, PathItem*& objectResult, float& distFromObject,
    PathParseType type) const {
  using Result = NextInteractableItemCheckResult;
  PathItem* obstruction = nullptr;
  float obstructionDistance = 0.0f;
  const Result obstructionResult = GetNextSpecificInteractableOnPath(
      PathItemCategory::Obstruction, currentDistancePoint, obstruction, obstructionDistance, type);
  if (obstructionResult == Result::CurrentlyOnAnObject) {
    objectResult = obstruction;
    distFromObject = 0.0f;
    return obstructionResult;
  }
  PathItem* pathItem = nullptr;
  float pathItemDistance = 0.0f;
  const Result pathItemResult = GetNextSpecificInteractableOnPath(
      PathItemCategory::PathItem, currentDistancePoint, pathItem, pathItemDistance, type);
  if (pathItemResult == Result::CurrentlyOnAnObject) {
    objectResult = pathItem;
    distFromObject = 0.0f;
    return pathItemResult;
  }
  if (obstructionResult == Result::HasObjectAhead &&
      (pathItemResult != Result::HasObjectAhead || obstructionDistance < pathItemDistance)) {
    objectResult = obstruction;
    distFromObject = obstructionDistance;
    return Result::HasObjectAhead;
  }
  if (pathItemResult == Result::HasObjectAhead) {
    objectResult = pathItem;
    distFromObject = pathItemDistance;
    return Result::HasObjectAhead;
  }
  objectResult = nullptr;
  distFromObject = 0.0f;
  return Result::NoRemainingObjects;
}

// ---------------------------------------------------------------- run-time items

void PathHandler::AddDynamicCollectionItemsToPath(PathItem* collectiblesPath, float startDistPoint,
                                                  float endDistPoint) {
  if (!collectiblesPath) return;
  PathItemsCollection& collection = Data(PathParseType::Global)->pathItemsData;
  // SetRecords takes a full list, so the present records are copied, extended and given back. Only
  // the Global view gets the item, and the distances are Global ones.
  PathItemRecords records = collection.AllInteractables();
  records.push_back({collectiblesPath, startDistPoint, endDistPoint});
  collection.SetRecords(std::move(records));
  collectiblesPath->AddNewInteractableRangeData(this,
                                                ToProgress(startDistPoint, PathParseType::Global),
                                                ToProgress(endDistPoint, PathParseType::Global));
}

void PathHandler::RemoveDynamicCollectionItemsFromPath(PathItem* collectiblesPath) {
  if (!collectiblesPath) return;
  collectiblesPath->RemovePath(this);
  PathItemsCollection& collection = Data(PathParseType::Global)->pathItemsData;
  PathItemRecords records = collection.AllInteractables();
  // Takes out each of the item's ranges. Records of destroyed items read as null, which this item
  // is not, so they stay.
  const auto removed = std::erase_if(records, [collectiblesPath](const PathItemInteractionData& r) {
    return r.item.Get() == collectiblesPath;
  });
  if (removed > 0) collection.SetRecords(std::move(records));
}

// ---------------------------------------------------------------- connections and cloning

bool PathHandler::DoesThisPathConnectToOtherPath(const PathHandler* other) const {
  if (pathNodes.empty() || !other) return false;
  // The stage is spliced into the Global nodes alone, so the authored nodes searched below do not
  // name it and the manager has to be asked.
  if (pathType == PathType::CharacterPath) {
    if (PathsManager* manager = PathsManager::Find();
        manager && manager->SpawnedEndOfRaceStage() == other)
      return true;
  }
  for (size_t i = 0; i < pathNodes.size(); ++i)
    if (IsNodeAControlPoint(static_cast<int>(i), PathParseType::Local) &&
        pathNodes[i].HasConnectedPath() &&
        pathNodes[i].connectedPaths.front().connectedPath.Get() == other)
      return true;
  return false;
}

bool PathHandler::DoesOtherPathConnectToThisPath(const PathHandler* other) const {
  return other && other->DoesThisPathConnectToOtherPath(this);
}

PathHandler* PathHandler::ClonePath(float distanceOffsetFromOrigin,
                                    std::optional<Vector3> previousNodePosition,
                                    std::optional<Vector3> rightDir,
                                    bool needsToCloneCollectibles) {
  // Makes a new object beside this one whose path runs offset to the side. The answer is null for
  // fewer than two nodes and for a loop.
  if (pathNodes.size() < 2) return nullptr;
  if (std::find(s_pathsBeingCloned.begin(), s_pathsBeingCloned.end(), this) !=
      s_pathsBeingCloned.end())
    return nullptr;  // a section loop: this path is already being cloned further up
  // Taken off again at the end of this method; a new early return in between must also remove it,
  // or this path could never be cloned again.
  s_pathsBeingCloned.push_back(this);
  Initialise();

  const platform::Transform& transform = GetTransform();
  platform::Object* object =
      platform::Object::Create(GetObject().Name() + " (Clone)", transform.Parent());
  platform::Transform& cloneTransform = object->GetTransform();
  cloneTransform.SetPositionAndRotation(transform.Position(), transform.Rotation());
  // The world scale is set as the local scale while the nodes are cloned, since ClonePathNodes
  // reads the sign of its x: a mirror set on a parent then counts too. The real local scale goes
  // back in below.
  cloneTransform.SetLocalScale(transform.LossyScale());

  const Vector3 right =
      rightDir
          ? *rightDir
          : core::VectorHelper::GetRight(GetLookDirectionOnPath(0.0f, true, PathParseType::Global));
  PathHandler* clone =
      object->AddComponent<PathHandler>();  // no nodes yet: its creation step builds nothing
  clone->pathNodes = ClonePathNodes(*clone, distanceOffsetFromOrigin, previousNodePosition, right,
                                    needsToCloneCollectibles);
  // Set before ClonePathItems measures the clone, because the node step reads the path type.
  clone->pathType = pathType;
  // Must be back before the clone is measured, as the world positions of its nodes depend on it.
  cloneTransform.SetLocalScale(transform.LocalScale());

  // Sections cloned inside ClonePathNodes were created under their originals' parents; they are
  // moved here to belong to the clone.
  for (const PathNode& node : clone->pathNodes)
    for (const auto& connection : node.connectedPaths)
      if (PathHandler* section = connection.connectedPath.Get())
        section->GetTransform().SetParent(&cloneTransform);

  ClonePathItems(*clone, needsToCloneCollectibles);
  s_pathsBeingCloned.pop_back();
  return clone;
}

std::vector<PathNode> PathHandler::ClonePathNodes(PathHandler& newPath, float offset,
                                                  std::optional<Vector3> previousNodeWorldPos,
                                                  Vector3 previousRightDir,
                                                  bool needsToCloneCollectibles) {
  const float sideOffset = newPath.GetTransform().LocalScale().x < 0.0f ? -offset : offset;
  const size_t count = pathNodes.size();
  Vector3 right = previousRightDir;
  std::vector<PathNode> nodes;
  nodes.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const PathNode& source = pathNodes[i];
    // The sideways direction here; kept from the node before where it is (nearly) vertical.
    Vector3 candidate;
    // A middle node faces the next node, and the last one follows the direction from the node
    // before. The first node uses previousNodeWorldPos when the path is a cloned section, and
    // otherwise keeps the direction it was given.
    if (i > 0) {
      candidate =
          i + 1 < count
              ? core::VectorHelper::GetRight(pathNodes[i + 1].localPosition - source.localPosition)
              : core::VectorHelper::GetRight(source.localPosition - pathNodes[i - 1].localPosition);
    } else if (previousNodeWorldPos) {
      candidate = core::VectorHelper::GetRight(
          source.localPosition - GetTransform().InverseTransformPoint(*previousNodeWorldPos));
    }
    if (candidate.SqrMagnitude() >= 0.1f) right = candidate;

    // Fields are carried over by name: one added to PathNode must be copied here too to reach
    // clones.
    PathNode node;
    node.bezierType = source.bezierType;
    node.cameraSwitchType = source.cameraSwitchType;
    node.cameraToSwitchToWhenReached = source.cameraToSwitchToWhenReached;
    node.isCheckpoint = source.isCheckpoint;
    node.nodeType = source.nodeType;
    node.speedMultiplier = source.speedMultiplier;
    node.isATemplatedNode = source.isATemplatedNode;
    // Height is kept. With an offset of 2 and right (1, 0, 0) a node at (5, 1, 8) goes to (7, 1,
    // 8), or on a mirrored path to (3, 1, 8).
    node.localPosition = {source.localPosition.x + sideOffset * right.x, source.localPosition.y,
                          source.localPosition.z + sideOffset * right.z};
    for (const auto& connection : source.connectedPaths) {
      PathHandler* section = connection.connectedPath.Get();
      if (!section) continue;
      // Null for a section in a loop or with fewer than two nodes, and the clone's node then has
      // no such connection. The length kept with it is the original's, not measured again.
      if (PathHandler* sectionClone = section->ClonePath(offset, source.GetWorldPosition(*this),
                                                         right, needsToCloneCollectibles))
        node.connectedPaths.push_back({sectionClone, connection.lastKnownPathLength});
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}

void PathHandler::ClonePathItems(PathHandler& newPath, bool needsToCloneCollectibles) {
  // Measured first without items: their records and order numbers follow once their
  // ranges on the clone are in.
  newPath.InitialiseInternal(false);

  // Each item once, even when it has several ranges here.
  std::vector<PathItem*> items;
  // A duplicate would add the same ranges to the clone twice, because the loop below reads all
  // ranges of an item at once.
  for (const auto& record : GetPathItemsCollection(PathParseType::Local).AllInteractables())
    if (PathItem* item = record.item.Get();
        item && std::find(items.begin(), items.end(), item) == items.end())
      items.push_back(item);
  for (PathItem* item : items) {
    for (const auto& range : item->GetDefaultProgressPointsOfInteraction(this)) {
      // The clone's curves can have other lengths, so the same place may sit at another progress
      // there; each end is searched for near the original range. A range of 0.25 to 0.5 is
      // searched from 0.2495 to 0.5005.
      const float low = Clamp01(range.startProgressPoint - 0.0005f);
      const float high = Clamp01(range.endProgressPoint + 0.0005f);
      const float start = newPath.GetClosestProgressPointOnPath(
          GetPositionOnPath(range.startProgressPoint, PathParseType::Local), low, high,
          PathParseType::Local);
      const float end = newPath.GetClosestProgressPointOnPath(
          GetPositionOnPath(range.endProgressPoint, PathParseType::Local), low, high,
          PathParseType::Local);
      item->AddNewInteractableRangeData(&newPath, start, end);
    }
  }

  // Copies of the collectibles would need a copy of their engine objects, which the engine
  // cannot make yet: the clone tracks the original collectibles through the ranges above.
  if (needsToCloneCollectibles &&
      !GetSpecificPathItemsCollection(PathItemCategory::Collectible, PathParseType::Local).empty())
    platform::Log::Warning(
        "PathHandler.ClonePath invoked for " + GetObject().Name() +
        " with needsToCloneCollectibles. However, collectible objects cannot be copied yet, so "
        "the clone shares the original collectibles.");

  // The clone's shape is measured already: only its item records change with the ranges
  // just given, and now the items get their order numbers.
  newPath.ResolveDefaultPathItemsData();
  newPath.ResolveCalculatedPathItemsData(true);
}

// ---------------------------------------------------------------- content checks

void PathHandler::CheckConfiguration(std::vector<std::string>& problems) const {
  // Reads the authored nodes alone and adds a message for each problem it finds, so it works on a
  // path that was never measured. A list with fewer than two nodes gets that one message and
  // nothing further.
  const int count = static_cast<int>(pathNodes.size());
  auto nodeField = [](int i, const std::string& rest) {
    return "field \"pathNodes[" + std::to_string(i) + "]" + rest + "\": ";
  };
  // One node is a path of no length: racers on it are over the line at once.
  if (count < 2) {
    problems.push_back("field \"pathNodes\": " + std::to_string(count) +
                       (count == 1 ? " node" : " nodes") + " (a path needs at least two)");
    return;
  }

  // The segments must close exactly on the last node: N = 1 + the sum of (required - 1).
  std::vector<bool> startsLinearSegment(static_cast<size_t>(count), false);
  std::vector<bool> isPivot(static_cast<size_t>(count), false);
  // Once the walk has stopped early the two tables are filled only in part, so the section check
  // further down is skipped rather than report wrong nodes.
  bool segmentsClose = true;
  for (int control = 0; control < count - 1;) {
    const PathNodeBezierType type = pathNodes[static_cast<size_t>(control)].bezierType;
    const int required = GetRequiredNodesForBezierType(type);
    if (required < 2) {
      problems.push_back(nodeField(control, ".bezierType") + "unknown curve type " +
                         std::to_string(static_cast<int>(type)));
      segmentsClose = false;
      break;
    }
    const int last = control + required - 1;
    // Four nodes with a linear segment first and a cubic at node 1 fail here: the cubic needs
    // nodes up to 4 and the last is 3.
    if (last > count - 1) {
      problems.push_back("field \"pathNodes\": " + std::to_string(count) +
                         " nodes do not close the last segment (a " + CurveName(type) +
                         " segment from node " + std::to_string(control) + " needs nodes up to " +
                         std::to_string(last) + ")");
      segmentsClose = false;
      break;
    }
    startsLinearSegment[static_cast<size_t>(control)] = type == PathNodeBezierType::LinearCurve;
    for (int i = control + 1; i < last; ++i) isPivot[static_cast<size_t>(i)] = true;
    control = last;
  }

  for (int i = 0; i < count; ++i) {
    const PathNode& node = pathNodes[static_cast<size_t>(i)];
    // The negated test also catches NaN, which is neither above 0 nor below it.
    if (!(node.speedMultiplier > 0.0f))
      problems.push_back(nodeField(i, ".speedMultiplier") + "must be above 0, got " +
                         FormatFloat(node.speedMultiplier));
    for (size_t j = 0; j < node.connectedPaths.size(); ++j) {
      const PathHandler* section = node.connectedPaths[j].connectedPath.Get();
      const std::string field =
          nodeField(i, ".connectedPaths[" + std::to_string(j) + "].connectedPath");
      if (!section)
        problems.push_back(field + "names no path");
      else if (section == this)
        problems.push_back(field + "names this path itself");
      else if (section->pathNodes.empty())
        problems.push_back(field + "names a path with no nodes");
    }
    // A section is joined by straight lines, so it can only replace a linear segment (or
    // follow the end point).
    if (segmentsClose && node.HasConnectedPath() && i < count - 1 &&
        !startsLinearSegment[static_cast<size_t>(i)]) {
      // A section takes the place of the straight run to the next node. After a handle or a
      // curve's first node it would cut the curve apart, so the message names which of the two
      // this node is.
      problems.push_back(
          nodeField(i, ".connectedPaths") +
          "a section can only follow a node that starts a linear " +
          "segment or ends the path (this node " +
          (isPivot[static_cast<size_t>(i)]
               ? std::string("is a curve handle")
               : std::string("starts a ") + CurveName(node.bezierType) + " segment") +
          ")");
    }
  }
}

}  // namespace paths
