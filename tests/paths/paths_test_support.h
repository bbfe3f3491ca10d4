#pragma once
// Shared ground for the path tests: a configurable item placed on paths, paths built in
// code, and a game fixture.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "paths/path_handler.h"
#include "paths/path_item.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/math/mathf.h"
#include "support/game_fixture.h"

namespace pathstest {

// Where a position is measured: in the path's own space or in the world.
inline constexpr auto kLocal = paths::PathParseType::Local;
inline constexpr auto kGlobal = paths::PathParseType::Global;

// One range of a test item, as content gives it.
struct TestRange {
  platform::Ref<paths::PathHandler> path;
  float start = 0.0f;
  float end = 0.0f;
  static void DescribeFields(platform::FieldTable<TestRange>& t) {
    t.Add("path", &TestRange::path).Add("start", &TestRange::start).Add("end", &TestRange::end);
  }
};

// An item on paths with configurable ranges, category and prediction flag, recording the
// order numbers it is given.
class PathsTestItem : public paths::PathItem {
 public:
  std::vector<TestRange> ranges;
  paths::PathItemCategory category = paths::PathItemCategory::Obstruction;
  bool queryPredictionByAI = true;
  struct Order {
    const paths::PathHandler* path;
    float distPoint;
    int orderId;
  };
  std::vector<Order> orders;

  static void DescribeFields(platform::FieldTable<PathsTestItem>& t) {
    t.Add("ranges", &PathsTestItem::ranges)
        .Add("category", &PathsTestItem::category)
        .Add("queryPredictionByAI", &PathsTestItem::queryPredictionByAI);
  }

  std::vector<paths::InteractionPointData> GetDefaultProgressPointsOfInteraction(
      const paths::PathHandler* path) const override {
    std::vector<paths::InteractionPointData> out;
    for (const auto& r : ranges)
      if (r.path.Get() == path) out.push_back({r.start, r.end});
    return out;
  }
  void AddNewInteractableRangeData(paths::PathHandler* path, float start, float end) override {
    ranges.push_back({path, platform::Mathf::Clamp01(start), platform::Mathf::Clamp01(end)});
  }
  void RemovePath(const paths::PathHandler* path) override {
    std::erase_if(ranges, [path](const TestRange& r) { return r.path.Get() == path; });
  }
  void SetDistPointAndOrderId(const paths::PathHandler* path, float distPoint,
                              int orderId) override {
    orders.push_back({path, distPoint, orderId});
  }
  bool QueryPredictionByAI() const override { return queryPredictionByAI; }
  std::optional<paths::PathItemCategory> Category() const override { return category; }

  std::vector<Order> OrdersOn(const paths::PathHandler* path) const {
    std::vector<Order> out;
    for (const auto& o : orders)
      if (o.path == path) out.push_back(o);
    return out;
  }
};

// A subclass, for the queries by item class.
class SpecialTestItem : public PathsTestItem {};

inline paths::PathNode Node(
    platform::Vector3 position,
    paths::PathNodeBezierType type = paths::PathNodeBezierType::LinearCurve) {
  paths::PathNode node;
  node.localPosition = position;
  node.bezierType = type;
  return node;
}

class PathsTest : public testsupport::GameTest {
 protected:
  // A path object at `position`; initialised at once unless asked not to (so that items
  // can be given ranges on it first).
  paths::PathHandler* MakePath(const std::string& name, std::vector<paths::PathNode> nodes,
                               paths::PathType type = paths::PathType::CharacterPath,
                               platform::Vector3 position = {}, bool initialise = true) {
    platform::Object* object = platform::Object::Create(name);
    object->GetTransform().SetPosition(position);
    auto* path = object->AddComponent<paths::PathHandler>();
    path->pathType = type;
    path->pathNodes = std::move(nodes);
    if (initialise) path->Initialise();
    return path;
  }

  template <class T = PathsTestItem>
  T* MakeItem(const std::string& name, paths::PathItemCategory category,
              std::vector<TestRange> ranges, bool queryPredictionByAI = true) {
    auto* item = platform::Object::Create(name)->AddComponent<T>();
    item->category = category;
    item->ranges = std::move(ranges);
    item->queryPredictionByAI = queryPredictionByAI;
    return item;
  }

  // The items of a tracker's list, in order.
  static std::vector<const paths::PathItem*> Items(const paths::InteractableObjectsData& data) {
    std::vector<const paths::PathItem*> out;
    for (const auto& ref : data.currentlyInteractable) out.push_back(ref.Get());
    return out;
  }
};

}  // namespace pathstest
