#pragma once
// PathHandler: one authored course path. Its nodes (positions in the path's local space)
// form linear, quadratic and cubic segments; sections named by a node's connected path
// are spliced in after that node, and the player's master path also gets the
// end-of-race stage appended. Two views are kept: Local (the authored nodes) and Global
// (with the splices); racers, items and powers always use Global.
//
// Positions along a path are dist points (distance from the first node, world units) or
// progress points (dist point / path length, 0 … 1). Lengths, segment boundaries and item
// ranges are measured once, in Initialise (run in the creation step); nodes must not move
// afterwards, although the path's transform is applied at query time.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "paths/interactable_objects_data.h"
#include "paths/path_item.h"
#include "paths/path_items_collection.h"
#include "paths/path_movement_output_data.h"
#include "paths/path_node.h"
#include "paths/path_types.h"
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace paths {

class PathHandler : public platform::Component {
 public:
  using ConnectedPathData = paths::ConnectedPathData;

  // The measured lengths of one segment (world units); the closing record of a path
  // (fromNodeId = last node) has all lengths 0.
  struct BezierArcLengthData {
    int fromNodeId = 0;
    float lengthTillTangentA = 0.0f;  // arc length up to t = 0.5 (quadratic) or 0.3333 (cubic)
    float lengthTillTangentB = 0.0f;  // arc length up to t = 0.5 (quadratic) or 0.6666 (cubic)
    float totalLength = 0.0f;
  };
  // Where a segment starts, as a progress point; the last entry is {1, last node}.
  struct NodeProgressPoints {
    float progressPoint = 0.0f;
    int startNodeId = 0;
  };
  // One per Global control node: where it sits on both views.
  struct NodeDistPointsData {
    std::optional<int> localNodeId;  // empty for nodes spliced in from another path
    int globalNodeId = 0;
    float localStartDistPoint = 0.0f;
    float localEndDistPoint = 0.0f;
    float globalStartDistPoint = 0.0f;
    float globalEndDistPoint = 0.0f;
  };
  // Everything measured for one view.
  struct CachedPathData {
    std::vector<PathNode> pathNodes;  // unused for Local, whose nodes are the authored ones
    std::optional<float> pathLength;
    std::vector<NodeProgressPoints> nodeProgressPoints;
    std::vector<BezierArcLengthData> bezierArcLengths;
    PathItemsCollection pathItemsData;
  };
  struct InteractableTypeAndNamePair {
    std::string_view displayName;
    PathItemCategory type;
  };
  // The item categories that racers track separately, with their display names.
  static constexpr std::array<InteractableTypeAndNamePair, kPathItemCategoryCount>
      StoredInteractableTypesIdentifier{{
          {"Obstructions:", PathItemCategory::Obstruction},
          {"Path Items:", PathItemCategory::PathItem},
          {"Collectibles:", PathItemCategory::Collectible},
          {"Spawn Points:", PathItemCategory::SpawnPoint},
          {"Animation Change Points:", PathItemCategory::AnimationChangePoint},
      }};

  static void DescribeFields(platform::FieldTable<PathHandler>& t) {
    t.Add("pathType", &PathHandler::pathType).Add("pathNodes", &PathHandler::pathNodes);
  }

  PathType pathType = PathType::CharacterPath;
  std::vector<PathNode> pathNodes;

  // ---- building ----
  // Builds both views, their measurements and item ranges. Does nothing when already
  // initialised or when the path has no authored node.
  void Initialise();
  // Forgets everything measured, so that the next Initialise rebuilds. References to
  // cached lists taken earlier become invalid.
  void ClearCachedData();
  bool IsInitialised() const { return initialised; }
  PathType GetPathType() const { return pathType; }

  // ---- segment structure ----
  // 2 for linear, 3 for quadratic, 4 for cubic segments; -1 for any other value.
  static int GetRequiredNodesForBezierType(PathNodeBezierType type);
  // A node strictly inside a segment (a curve handle).
  bool IsNodeAPivotPoint(int nodeId, PathParseType type) const;
  bool IsNodeAPivotPoint(const PathNode* node, PathParseType type) const;
  // A node of the list that is not a pivot: segment starts and the end point.
  bool IsNodeAControlPoint(int nodeId, PathParseType type) const;
  bool IsNodeAControlPoint(const PathNode* node, PathParseType type) const;
  // The node index of the k-th control node; 0 when the walk passes the end.
  int GetControlNodeId(int k, PathParseType type) const;

  // ---- measurement ----
  const std::vector<PathNode>& GetPathNodes(PathParseType type) const;
  float GetPathLength(PathParseType type) const;
  // Where the race ends on the Global view: the start of the end-of-race stage when one
  // is spliced on (the stage is where the winner poses, not part of the race), else the
  // end of the path.
  float GetFinishLineDistPoint() const { return finishLineDistPoint; }
  // The record of the segment holding nodeId (see the .cpp); all zero when there is none.
  BezierArcLengthData GetBezierArcLength(int nodeId, PathParseType type) const;
  const std::vector<NodeProgressPoints>& GetNodeProgressPoints(PathParseType type) const;
  const std::vector<BezierArcLengthData>& GetBezierArcLengths(PathParseType type) const;
  // The Global control nodes' places on both views.
  const std::vector<NodeDistPointsData>& GetNodeDistPointsData() const {
    return nodeDistPointsData;
  }
  const PathNode* GetNodeAtIndex(int nodeId, PathParseType type) const;
  // The index of this node object in the list, or -1.
  int GetNodeId(const PathNode* node, PathParseType type) const;
  // N - 1; with no nodes logs an error and returns 0.
  int GetFinalNodeId(PathParseType type) const;
  bool IsAtEndPointNode(int nodeId, PathParseType type) const;
  // With no nodes logs an error and returns the zero vector.
  platform::Vector3 GetNodeWorldPosition(int nodeId, PathParseType type) const;
  // The dist point of the control node at or before nodeId (0 for nodeId <= 0).
  float GetNodeDistPointOnPath(int nodeId, PathParseType type) const;
  // The first node of the segment holding the progress point; N - 1 at progress 1.
  int GetCurrentSegmentNodeIdOnPath(float progressPoint, PathParseType type) const;
  // The index in the progress-point list of the segment holding nodeId.
  int GetSegmentIdNodeBelongsTo(int nodeId, PathParseType type) const;

  // ---- positions and directions (world space) ----
  platform::Vector3 GetPositionOnPath(float progressPoint, PathParseType type) const;
  platform::Vector3 GetPositionOnPathViaDist(float distPoint, PathParseType type) const;
  platform::Vector3 GetNormalisedPositionOnPath(float progressPoint, PathParseType type) const;
  // The point at arc-length fraction t of the segment starting at segmentParentNodeId.
  platform::Vector3 GetPositionOnCurve(int segmentParentNodeId, float t, PathParseType type) const;
  platform::Vector3 GetNormalisedPositionOnCurve(int segmentParentNodeId, float t,
                                                 PathParseType type) const;
  platform::Vector3 GetNormalisedPositionOnCurveViaDist(int segmentParentNodeId,
                                                        float distAttainedOnSegment,
                                                        PathParseType type) const;
  static platform::Vector3 CalculateLinearCurvePoint(platform::Vector3 start, platform::Vector3 end,
                                                     float t);
  static platform::Vector3 CalculateQuadraticCurvePoint(platform::Vector3 start,
                                                        platform::Vector3 mid,
                                                        platform::Vector3 end, float t);
  static platform::Vector3 CalculateCubicCurvePoint(platform::Vector3 start, platform::Vector3 midA,
                                                    platform::Vector3 midB, platform::Vector3 end,
                                                    float t);
  // The progress point nearest `position`: a 0.005 pass over the bounds, then a 0.0005
  // pass within 0.1 either side of it (which may leave the bounds). Costs about 600
  // position evaluations: for set-up and item logic, not every frame. A question asked
  // before of a path of the same shape is answered from memory.
  float GetClosestProgressPointOnPath(platform::Vector3 position, float startBounds,
                                      float endBounds, PathParseType type) const;
  float GetClosestDistPointOnPath(platform::Vector3 position, float startBounds, float endBounds,
                                  PathParseType type) const;
  platform::Vector3 GetClosestPositionOnPath(platform::Vector3 position, float startBounds,
                                             float endBounds, PathParseType type) const;
  // The unit direction of travel at a point (or from one point to another); flattened
  // when onlyRotateOnUpAxis; world forward when it has no length.
  platform::Vector3 GetLookDirectionOnPath(float progressPoint, bool onlyRotateOnUpAxis,
                                           PathParseType type) const;
  platform::Vector3 GetLookDirectionOnPath(float fromProgressPoint, float toProgressPoint,
                                           bool onlyRotateOnUpAxis, PathParseType type) const;
  // Looking along the one-point direction, up = VectorHelper::GetUp(direction).
  platform::Quaternion GetLookRotationOnPath(float progressPoint, bool onlyRotateOnUpAxis,
                                             PathParseType type) const;
  // Looking along the two-point direction, world up.
  platform::Quaternion GetLookRotationOnPath(float fromProgressPoint, float toProgressPoint,
                                             bool onlyRotateOnUpAxis, PathParseType type) const;
  // Looking along the one-point direction at distPoint / length, world up.
  platform::Quaternion GetLookRotationOnPathViaDist(float distPoint, bool onlyRotateOnUpAxis,
                                                    PathParseType type) const;
  // As the one-point form at fromDistPointOnPath; the second point is not used.
  platform::Quaternion GetLookRotationOnPathViaDist(float fromDistPointOnPath,
                                                    float toDistPointOnPath,
                                                    bool onlyRotateOnUpAxis,
                                                    PathParseType type) const;

  // ---- movement (racers) ----
  // One movement step: adds the distance (clamped to the path), sets position, segment
  // and, if asked, rotation, and updates the five item trackers. Allocates nothing once
  // the trackers' lists have grown to their working size. NoMovement when the path has
  // no measured nodes.
  PathMoveResult TryUpdatePositionOnPath(PathMovementOutputData& movement,
                                         float additionalDistToTravel, bool needsRotationUpdate,
                                         bool onlyRotateOnUpAxis, PathParseType type) const;
  // Places a racer at a point: the trackers drop what no longer covers it and add what does.
  PathMoveResult MoveCharacterToDistPointOnPath(float distPoint, PathMovementOutputData& movement,
                                                bool onlyRotateOnUpAxis, PathParseType type) const;
  PathMoveResult MoveCharacterToProgressPointOnPath(float progressPoint,
                                                    PathMovementOutputData& movement,
                                                    bool onlyRotateOnUpAxis,
                                                    PathParseType type) const;
  PathMoveResult MoveCharacterToNode(int nodeId, PathMovementOutputData& movement,
                                     bool onlyRotateOnUpAxis, PathParseType type) const;

  // ---- items ----
  const PathItemsCollection& GetPathItemsCollection(PathParseType type) const;
  // The records of one category.
  const PathItemRecords& GetSpecificPathItemsCollection(PathItemCategory category,
                                                        PathParseType type) const;
  // The records whose item is a T (T complete, derived from PathItem), cached per class.
  template <class T>
  const PathItemRecords& GetSpecificPathItemsCollection(PathParseType newType) const {
    return GetPathItemsCollection(newType).template SpecificInteractables<T>();
  }
  int GetTotalItemsOnPath(PathItemCategory category, PathParseType newType) const {
    return static_cast<int>(GetSpecificPathItemsCollection(category, newType).size());
  }
  template <class T>
  int GetTotalItemsOnPath(PathParseType newType) const {
    return static_cast<int>(GetSpecificPathItemsCollection<T>(newType).size());
  }
  // Over the item's records in start order: the start (end) of the first record whose
  // start (end) is at or after the check point, else of its last record; 0 without records.
  float GetInteractableItemStartDistPointOnPath(const PathItem* item, float checkFromDistPoint,
                                                PathParseType type) const;
  float GetInteractableItemEndDistPointOnPath(const PathItem* item, float checkFromDistPoint,
                                              PathParseType type) const;
  float GetInteractableItemStartProgressPointOnPath(const PathItem* item,
                                                    float checkFromProgressPoint,
                                                    PathParseType type) const;
  float GetInteractableItemEndProgressPointOnPath(const PathItem* item,
                                                  float checkFromProgressPoint,
                                                  PathParseType type) const;
  // A new tracker updated once at the point: the items covering it.
  InteractableObjectsData GetInteractableItemsAtDistPoint(float distPoint,
                                                          PathParseType type) const;
  InteractableObjectsData GetInteractableItemsAtProgressPoint(float progressPoint,
                                                              PathParseType type) const;
  InteractableObjectsData GetSpecificItemsAtDistPoint(PathItemCategory category, float distPoint,
                                                      PathParseType type) const;
  InteractableObjectsData GetSpecificItemsAtProgressPoint(PathItemCategory category,
                                                          float progressPoint,
                                                          PathParseType type) const;
  template <class T>
  InteractableObjectsData GetSpecificItemsAtDistPoint(float distPoint,
                                                      PathParseType newType) const {
    InteractableObjectsData data;
    const PathItemsCollection& collection = GetPathItemsCollection(newType);
    collection.UpdateTrackerOver(data, distPoint, collection.template SpecificInteractables<T>());
    return data;
  }
  template <class T>
  InteractableObjectsData GetSpecificItemsAtProgressPoint(float progressPoint,
                                                          PathParseType newType) const {
    return GetSpecificItemsAtDistPoint<T>(progressPoint * GetPathLength(newType), newType);
  }
  // The items of the records overlapping the progress range, in record order (an item
  // once per overlapping record).
  std::vector<PathItem*> GetAllInteractableObjectsBetweenProgressPoints(float start, float end,
                                                                        PathParseType type) const;
  std::vector<PathItem*> GetSpecificInteractableItemsBetweenProgressPoints(
      PathItemCategory category, float start, float end, PathParseType type) const;
  template <class T>
  std::vector<T*> GetSpecificInteractableItemsBetweenProgressPoints(float start, float end,
                                                                    PathParseType newType) const {
    std::vector<PathItem*> items;
    CollectItemsBetweenProgressPoints(GetSpecificPathItemsCollection<T>(newType),
                                      GetPathLength(newType), start, end, items);
    std::vector<T*> out;
    out.reserve(items.size());
    for (PathItem* item : items) out.push_back(dynamic_cast<T*>(item));
    return out;
  }
  // The next item ahead of (or under) the dist point among those the bots may ask about.
  NextInteractableItemCheckResult GetNextInteractableOnPath(float currentDistancePoint,
                                                            PathItem*& nextItem,
                                                            float& distFromObstruction,
                                                            PathParseType type) const;
  NextInteractableItemCheckResult GetNextSpecificInteractableOnPath(PathItemCategory category,
                                                                    float currentDistancePoint,
                                                                    PathItem*& nextItem,
                                                                    float& distFromObstruction,
                                                                    PathParseType type) const;
  template <class T>
  NextInteractableItemCheckResult GetNextSpecificInteractableOnPath(float currentDistancePoint,
                                                                    T*& nextItem,
                                                                    float& distFromObstruction,
                                                                    PathParseType newType) const {
    PathItem* found = nullptr;
    const auto result = FindNextInteractable(GetSpecificPathItemsCollection<T>(newType),
                                             currentDistancePoint, found, distFromObstruction);
    nextItem = dynamic_cast<T*>(found);
    return result;
  }
  // The nearer of the next obstruction and the next path item; a tie goes to the path item.
  NextInteractableItemCheckResult GetNextKillableInteractableOnPath(float currentDistancePoint,
                                                                    PathItem*& objectResult,
                                                                    float& distFromObject,
                                                                    PathParseType type) const;

  // ---- run-time items (Global view) ----
  // Adds an item with one range (dist points) and gives it that range on this path.
  void AddDynamicCollectionItemsToPath(PathItem* collectiblesPath, float startDistPoint,
                                       float endDistPoint);
  // Removes every record of the item and its ranges on this path.
  void RemoveDynamicCollectionItemsFromPath(PathItem* collectiblesPath);

  // ---- connections and cloning ----
  // True when a Local control node's first connected section is `other`, or (for a
  // character path) when `other` is the end-of-race stage.
  bool DoesThisPathConnectToOtherPath(const PathHandler* other) const;
  bool DoesOtherPathConnectToThisPath(const PathHandler* other) const;
  // A copy of this path moved sideways by distanceOffsetFromOrigin along its right vector
  // (for an extra lane), with its sections cloned too and this path's items given ranges
  // on it. nullptr for fewer than two authored nodes. needsToCloneCollectibles is passed
  // on to the sections; copying collectible objects needs an engine object copy, which
  // the engine does not offer yet, so it is not done (see the .cpp).
  PathHandler* ClonePath(float distanceOffsetFromOrigin,
                         std::optional<platform::Vector3> previousNodePosition = {},
                         std::optional<platform::Vector3> rightDir = {},
                         bool needsToCloneCollectibles = false);

  // Content checks: the node count closes the last segment, curve types are known,
  // connected sections exist, are not this path and start at a linear segment, speed
  // multipliers are above 0.
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Awake() override { Initialise(); }

 private:
  // The two-point direction, given the position at `toProgressPoint` when it is known.
  platform::Vector3 LookDirectionBetween(float fromProgressPoint, float toProgressPoint,
                                         const platform::Vector3* positionAtTo,
                                         bool onlyRotateOnUpAxis, PathParseType type) const;
  float MeasureFinishLineDistPoint() const;
  // The view's records from the item's first one on (all of them when it has none).
  std::span<const PathItemInteractionData> RecordsFromFirstOf(const PathItem* item,
                                                              PathParseType type) const;
  // The search itself, behind GetClosestProgressPointOnPath's memory.
  float SearchClosestProgressPointOnPath(platform::Vector3 position, float startBounds,
                                         float endBounds, PathParseType type) const;
  const CachedPathData* Data(PathParseType type) const;
  CachedPathData* Data(PathParseType type);
  int NodeCount(PathParseType newType) const {
    return static_cast<int>(GetPathNodes(newType).size());
  }
  // World position of a node index clamped into the list (no checks, no log).
  platform::Vector3 NodePosition(const std::vector<PathNode>& nodes, int nodeId) const;
  float ToProgress(float distPoint, PathParseType type) const;

  // Builds everything, or (withItems false) only the shape's measurements: the item
  // records, and the items' order numbers, wait for a later call of the two item steps.
  void InitialiseInternal(bool withItems);
  void ResolvePathNodesCalculation();
  void ResolveCalculatedPathBezierArcLengths(PathParseType type);
  BezierArcLengthData CalculateBezierArcLength(const std::vector<PathNode>& nodes,
                                               int fromNodeId) const;
  void ResolveNodeProgressPoints(PathParseType type);
  void ResolveNodeDistPointsData();
  void ResolveDefaultPathItemsData();
  void ResolveCalculatedPathItemsData(bool assignOrderIds);
  // The segment and the fraction along it of a progress point.
  void CalculateAssociatedSegmentDataOnPath(float progressPointOnPath, PathParseType type,
                                            int& segmentNodeId, float& fraction) const;
  // The same search without its report: segment 0 at fraction 0 when the point lies
  // before the first node (found false). A racer's step reuses it for its two points.
  struct LocatedPoint {
    float progress = 0.0f;
    int segment = 0;
    float fraction = 0.0f;
    bool found = false;
  };
  LocatedPoint LocateOnPath(float progressPointOnPath, PathParseType type) const;
  // CalculateAssociatedSegmentDataOnPath's report of a point it could not place.
  void ReportUnlocated(const LocatedPoint& point, PathParseType type) const;
  // GetPositionOnPath of a located point (the view has nodes), with the same report.
  platform::Vector3 PositionAtLocated(const LocatedPoint& point, PathParseType type) const;
  // LookDirectionBetween from a located point (the view has nodes).
  platform::Vector3 LookDirectionFrom(const LocatedPoint& from, float toProgressPoint,
                                      const platform::Vector3* positionAtTo,
                                      bool onlyRotateOnUpAxis, PathParseType type) const;
  // From an arc-length fraction of a segment to its curve parameter.
  static float ConvertPointOnSegmentToNormalisedPoint(float fraction,
                                                      const BezierArcLengthData& arc,
                                                      PathNodeBezierType bezierType);
  // One segment's curve with its nodes' world positions read once; At gives what
  // GetPositionOnCurve gives for the segment, bit for bit.
  struct SegmentCurve {
    PathNodeBezierType bezierType = PathNodeBezierType::LinearCurve;
    int pointCount = 0;  // 1 past the last segment (the end node), else 2, 3 or 4
    BezierArcLengthData arc;
    std::array<platform::Vector3, 4> points{};
    // A box holding every point At gives, widened for its rounding (see Bound).
    std::array<double, 3> low{}, high{};
    platform::Vector3 At(float t) const;
    // Works out the box from the points.
    void Bound();
    // A squared distance from `position` that no point At gives comes closer than (the
    // box bounded).
    double LowestSqrDistance(platform::Vector3 position) const;
  };
  // The bounded curve of each progress-point entry of a view, read at the transform's
  // current placement and kept for it (the nodes do not move once measured).
  const std::vector<SegmentCurve>& EntryCurves(PathParseType type) const;
  // The curve of the segment starting at a node; the end node at or past the last one.
  // The path has nodes.
  SegmentCurve CurveOfSegment(int segmentParentNodeId, PathParseType type) const;
  // The closest of the progress points from, from + step, … up to `to`, found as the plain
  // walk over GetPositionOnPath finds it (the first of equal distances): segments that
  // cannot beat a distance already seen are passed over. from lies at or after the
  // path's start.
  float SweepClosestProgressPoint(platform::Vector3 position, float from, float to, float step,
                                  PathParseType type) const;
  // The section spliced after a node: its first connected path if it has nodes.
  static PathHandler* SpliceableSection(const PathNode& node);
  std::vector<PathNode> ClonePathNodes(PathHandler& newPath, float offset,
                                       std::optional<platform::Vector3> previousNodeWorldPos,
                                       platform::Vector3 previousRightDir,
                                       bool needsToCloneCollectibles);
  void ClonePathItems(PathHandler& newPath, bool needsToCloneCollectibles);

  bool initialised = false;
  std::array<CachedPathData, kPathParseTypeCount> pathDataForPathTypes;
  std::vector<NodeDistPointsData> nodeDistPointsData;
  // The Global index of each authored node.
  std::vector<int> globalIndexOfLocalNode;
  // The end-of-race stage spliced onto the end of the Global view, if any.
  platform::Ref<PathHandler> splicedEndOfRaceStage;
  // The Global index of the stage's first node (0 without a stage).
  int endOfRaceStageFirstNode = 0;
  // Measured once the path is worked out: every racer asks for it several times a frame.
  float finishLineDistPoint = 0.0f;
  // Per view, the number the closest-point memory gave this path's shape, with the
  // transform's placement and the memory's generation it holds for (0: none yet).
  struct KnownShape {
    uint32_t shape = 0;
    uint32_t generation = 0;
    uint64_t worldVersion = 0;
  };
  mutable std::array<KnownShape, kPathParseTypeCount> knownShapes{};
  // Per view, EntryCurves' list and the placement it was read at.
  struct KnownCurves {
    uint64_t worldVersion = 0;
    std::vector<SegmentCurve> curves;
  };
  mutable std::array<KnownCurves, kPathParseTypeCount> knownCurves;
};

}  // namespace paths
