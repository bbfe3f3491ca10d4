#pragma once
// What a path needs of an object placed along it: its ranges on each path, its order
// numbers, the bots' prediction flag and the tracker that follows it. Course objects
// (course::InteractableOnPathBase and everything derived from it) implement this; the
// paths never need to know more of them.
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"

namespace paths {

class PathHandler;

// The five kinds of course object that every racer tracks separately.
enum class PathItemCategory {
  Obstruction = 0,  // obstacles that kill
  PathItem = 1,     // items that take timed input (swings, duck points...)
  Collectible = 2,  // gems and coins
  SpawnPoint = 3,
  AnimationChangePoint = 4,
};
inline constexpr int kPathItemCategoryCount = 5;

// One range of an object on a path, in progress points of the path's Local view.
struct InteractionPointData {
  float startProgressPoint = 0.0f;
  float endProgressPoint = 0.0f;
};

class PathItem : public platform::Component {
 public:
  // The object's ranges on `path`, in the order they were given; empty when none.
  virtual std::vector<InteractionPointData> GetDefaultProgressPointsOfInteraction(
      const PathHandler* path) const = 0;
  // Appends a range on `path` (both ends clamped to 0 … 1).
  virtual void AddNewInteractableRangeData(PathHandler* path, float progressPointOnPathStart,
                                           float progressPointOnPathEnd) = 0;
  // Removes every range on `path`.
  virtual void RemovePath(const PathHandler* path) = 0;
  // Gives the object an order number for one of its ranges on `path`.
  virtual void SetDistPointAndOrderId(const PathHandler* path, float distPoint, int orderId) = 0;
  // Only objects with this flag are found by the "next item" queries the bots use.
  virtual bool QueryPredictionByAI() const = 0;
  // The tracker that follows this object; none for objects outside the five kinds.
  virtual std::optional<PathItemCategory> Category() const = 0;
};

}  // namespace paths

SK_ENUM_NAMES(paths::PathItemCategory, SK_ENUM_VALUE(paths::PathItemCategory, Obstruction),
              SK_ENUM_VALUE(paths::PathItemCategory, PathItem),
              SK_ENUM_VALUE(paths::PathItemCategory, Collectible),
              SK_ENUM_VALUE(paths::PathItemCategory, SpawnPoint),
              SK_ENUM_VALUE(paths::PathItemCategory, AnimationChangePoint));
