#pragma once
// The enumerations shared by everything that works with course paths.
#include "platform/engine/enum_names.h"

namespace paths {

// What a path is for.
enum class PathType {
  CharacterPath = 0,    // a path racers run on
  ObstructionPath = 1,  // a path an obstacle moves along
  TemplatedPath = 2,    // a reusable section spliced into other paths at a node
};

// Which view of a path a query works on. Everything outside PathHandler uses Global.
enum class PathParseType {
  Local = 0,  // the path's own authored nodes only
  Global =
      1,  // with its connected sections (and, on the player's master path, the end-of-race stage) spliced in
};
inline constexpr int kPathParseTypeCount = 2;

// The outcome of one movement step along a path.
enum class PathMoveResult {
  NoMovement = 0,
  StuckOnSamePathSegment = 1,
  ReachedNewPathSegment = 2,
  ReachedEndOfPath = 3,
};

// The outcome of a "next item ahead" query.
enum class NextInteractableItemCheckResult {
  NoRemainingObjects = 0,
  CurrentlyOnAnObject = 1,
  HasObjectAhead = 2,
};

}  // namespace paths

SK_ENUM_NAMES(paths::PathType, SK_ENUM_VALUE(paths::PathType, CharacterPath),
              SK_ENUM_VALUE(paths::PathType, ObstructionPath),
              SK_ENUM_VALUE(paths::PathType, TemplatedPath));
SK_ENUM_NAMES(paths::PathParseType, SK_ENUM_VALUE(paths::PathParseType, Local),
              SK_ENUM_VALUE(paths::PathParseType, Global));
SK_ENUM_NAMES(paths::PathMoveResult, SK_ENUM_VALUE(paths::PathMoveResult, NoMovement),
              SK_ENUM_VALUE(paths::PathMoveResult, StuckOnSamePathSegment),
              SK_ENUM_VALUE(paths::PathMoveResult, ReachedNewPathSegment),
              SK_ENUM_VALUE(paths::PathMoveResult, ReachedEndOfPath));
SK_ENUM_NAMES(paths::NextInteractableItemCheckResult,
              SK_ENUM_VALUE(paths::NextInteractableItemCheckResult, NoRemainingObjects),
              SK_ENUM_VALUE(paths::NextInteractableItemCheckResult, CurrentlyOnAnObject),
              SK_ENUM_VALUE(paths::NextInteractableItemCheckResult, HasObjectAhead));
