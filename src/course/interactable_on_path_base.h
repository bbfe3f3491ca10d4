#pragma once
// The base of every course object placed along a path: obstructions, path items,
// collectibles, spawn points and animation change points. It holds the object's ranges
// on paths, its order numbers per path, the racers currently in range, the designer
// flags racers and bots read, and the hooks that tie the object to the start of a race.
#include <optional>
#include <vector>

#include "paths/path_item.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"

namespace ui {
class ScreenStartOfRound;
}

namespace course {

// What kind of course object this is; shared by obstructions and path items.
enum class ObstructionType {
  Invalid = -1,
  FallingFloor = 0,
  SpinningFloor = 1,
  ZipLine = 2,
  MuscleUpRamp = 3,
  SwingBar = 4,
  StairSpiral = 5,
  CraneDrop = 6,
  CraneSwing = 7,
  Bee = 8,
  WallClimb = 9,
  Robot = 10,
  ShockWall = 11,
  MonkeyBars = 12,
  CornerSwing = 13,
  TightRope = 14,
  DuckLaser = 15,
  TorusJump = 16,
  FireChase = 17,
  LaserLine = 18,
  LaserWall = 19,
};

class InteractableOnPathBase : public paths::PathItem {
 public:
  enum class InteractableType {
    PathMovementItem = 0,
    PathObstruction = 1,
    Collectible = 2,
    SpawnPoint = 3,
    AnimationChange = 4,
  };

  // One range on a path, in fractions (0 … 1) of the path's length.
  struct PathRangeData {
    platform::Ref<paths::PathHandler> path;
    float progressPointOnPathStart = 0.0f;
    float progressPointOnPathEnd = 0.0f;

    static void DescribeFields(platform::FieldTable<PathRangeData>& t);
  };

  // An order number the path gave one of the object's ranges, at its distance along the path.
  struct InteractionPointAndOrder {
    int orderId = 0;
    float distPoint = 0.0f;
  };

  using InteractionPointData = paths::InteractionPointData;

  // The fields content sets on every course object. Derived types call this from their
  // own DescribeFields before adding theirs.
  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("interactionPathZonesInfo", &InteractableOnPathBase::interactionPathZonesInfo);
    t.Add("obstructionType", &InteractableOnPathBase::obstructionType);
    t.Add("aiObstacles", &InteractableOnPathBase::aiObstacles);
    t.Add("passAllAtOnce", &InteractableOnPathBase::passAllAtOnce);
    t.Add("useKillzonePrediction", &InteractableOnPathBase::useKillzonePrediction);
    t.Add("queryPredictionByAI", &InteractableOnPathBase::queryPredictionByAI);
    t.Add("ignoreAcceleration", &InteractableOnPathBase::ignoreAcceleration);
  }

  // The object's kind.
  virtual InteractableType ObjectType() const = 0;
  // The tracker that follows the object; each category class gives its own.
  std::optional<paths::PathItemCategory> Category() const override { return std::nullopt; }

  // The obstructions a bot weighs when this object is its next dangerous one.
  const std::vector<platform::Ref<InteractableOnPathBase>>& AIOstacles() const {
    return aiObstacles;
  }
  bool PassAllAtOnce() const { return passAllAtOnce; }
  bool UseKillzonePrediction() const { return useKillzonePrediction; }
  bool QueryPredictionByAI() const override { return queryPredictionByAI; }
  bool IgnoreAcceleration() const { return ignoreAcceleration; }

  // Whether any range names `path` (never for no path).
  bool IsObjectInteractableOnPath(const paths::PathHandler* path) const;
  std::vector<InteractionPointData> GetDefaultProgressPointsOfInteraction(
      const paths::PathHandler* path) const override;
  // Appends a range with both ends clamped to 0 … 1. Without a path, logs an error and adds nothing.
  void AddNewInteractableRangeData(paths::PathHandler* path, float progressPointOnPathStart,
                                   float progressPointOnPathEnd) override;
  // Removes every range on `path`; the array is left untouched when there is none.
  void RemovePath(const paths::PathHandler* path) override;
  // Appends (orderId, distPoint) to the path's order list, making the list on first use.
  void SetDistPointAndOrderId(const paths::PathHandler* path, float distPoint,
                              int orderId) override;
  // −1 without orders on `path`; otherwise the order of the first entry (in the order they
  // were given) at or beyond `currentDistPoint`, else the last entry's.
  int GetOrderIdOnPath(const paths::PathHandler* path, float currentDistPoint) const;

  // Registers a racer as in range (once; nothing for none).
  virtual void OnCharacterEnteredInteractionRange(platform::Component* character);
  virtual void OnCharacterExitedInteractionRange(platform::Component* character);

  // Each range with no path, a point outside 0 … 1, or its start after its end.
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  // Configured in content.
  std::vector<PathRangeData> interactionPathZonesInfo;
  ObstructionType obstructionType = ObstructionType::Invalid;
  std::vector<platform::Ref<InteractableOnPathBase>> aiObstacles;
  bool passAllAtOnce = false;
  bool useKillzonePrediction = false;
  bool queryPredictionByAI = true;  // only objects with it are found by the next-item queries
  bool ignoreAcceleration = false;

 protected:
  // The object's set-up, run once before its first update, after the race-start hooks
  // are subscribed.
  virtual void Initialise() = 0;
  // The start-of-round screen's countdown started / finished.
  virtual void OnRaceCountdownStarted() {}
  virtual void OnRaceStarted() {}

  // Subscribes the race-start hooks, then runs Initialise. Set-up belongs in Initialise.
  void Start() final;
  // Removes the race-start subscriptions; an override calls this one.
  void OnDestroy() override;

  // The racers in range, in the order they entered. Racers are components; the element
  // type narrows to the racer class once it exists.
  const std::vector<platform::Ref<platform::Component>>& CharactersOnPathRange() const {
    return charactersOnPathRange;
  }

  std::vector<platform::Ref<platform::Component>> charactersOnPathRange;

  // The order numbers per path, filled by the paths.
  struct PathOrders {
    platform::Ref<const paths::PathHandler> path;
    std::vector<InteractionPointAndOrder> orders;
  };
  std::vector<PathOrders> orderOnPaths;

 private:
  platform::Ref<ui::ScreenStartOfRound> startOfRoundScreen;
  platform::EventToken countdownStartedToken;
  platform::EventToken countdownFinishedToken;
};

}  // namespace course

#define SK_OBSTRUCTION(V) SK_ENUM_VALUE(course::ObstructionType, V)
SK_ENUM_NAMES(course::ObstructionType, SK_OBSTRUCTION(Invalid), SK_OBSTRUCTION(FallingFloor),
              SK_OBSTRUCTION(SpinningFloor), SK_OBSTRUCTION(ZipLine), SK_OBSTRUCTION(MuscleUpRamp),
              SK_OBSTRUCTION(SwingBar), SK_OBSTRUCTION(StairSpiral), SK_OBSTRUCTION(CraneDrop),
              SK_OBSTRUCTION(CraneSwing), SK_OBSTRUCTION(Bee), SK_OBSTRUCTION(WallClimb),
              SK_OBSTRUCTION(Robot), SK_OBSTRUCTION(ShockWall), SK_OBSTRUCTION(MonkeyBars),
              SK_OBSTRUCTION(CornerSwing), SK_OBSTRUCTION(TightRope), SK_OBSTRUCTION(DuckLaser),
              SK_OBSTRUCTION(TorusJump), SK_OBSTRUCTION(FireChase), SK_OBSTRUCTION(LaserLine),
              SK_OBSTRUCTION(LaserWall));
#undef SK_OBSTRUCTION

#define SK_INTERACTABLE(V) SK_ENUM_VALUE(course::InteractableOnPathBase::InteractableType, V)
SK_ENUM_NAMES(course::InteractableOnPathBase::InteractableType, SK_INTERACTABLE(PathMovementItem),
              SK_INTERACTABLE(PathObstruction), SK_INTERACTABLE(Collectible),
              SK_INTERACTABLE(SpawnPoint), SK_INTERACTABLE(AnimationChange));
#undef SK_INTERACTABLE
