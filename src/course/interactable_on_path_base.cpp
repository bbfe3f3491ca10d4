/*
 * Keeps a course object's links to paths, racers and the start of a race. Paths add and remove
 * ranges and hand out order numbers, which are then looked up by distance. Racers are listed as
 * they enter and leave. Start subscribes to the countdown screen before running the derived
 * class's set-up, and OnDestroy undoes the subscriptions. Paths, racers and the screen are held
 * through references that turn empty when their target is destroyed, so each use checks for that.
 */
#include "course/interactable_on_path_base.h"

#include <algorithm>
#include <sstream>

#include "paths/path_handler.h"
#include "platform/engine/log.h"
#include "platform/math/mathf.h"
#include "ui/screen_manager.h"
#include "ui/screen_start_of_round.h"
#include "ui/screen_type.h"

namespace course {
using namespace platform;

void InteractableOnPathBase::PathRangeData::DescribeFields(FieldTable<PathRangeData>& t) {
  t.Add("path", &PathRangeData::path);
  t.Add("progressPointOnPathStart", &PathRangeData::progressPointOnPathStart);
  t.Add("progressPointOnPathEnd", &PathRangeData::progressPointOnPathEnd);
}

bool InteractableOnPathBase::IsObjectInteractableOnPath(const paths::PathHandler* path) const {
  // Null is turned away first because a range whose path is unset or destroyed also yields null
  // and would count as a match.
  if (!path) return false;
  return std::any_of(interactionPathZonesInfo.begin(), interactionPathZonesInfo.end(),
                     [path](const PathRangeData& range) { return range.path.Get() == path; });
}

std::vector<InteractableOnPathBase::InteractionPointData>
InteractableOnPathBase::GetDefaultProgressPointsOfInteraction(
    const paths::PathHandler* path) const {
  std::vector<InteractionPointData> points;
  if (!path) return points;
  for (const PathRangeData& range : interactionPathZonesInfo)
    if (range.path.Get() == path)
      points.push_back({range.progressPointOnPathStart, range.progressPointOnPathEnd});
  // One entry per matching range, in stored order, so an object may be met several times on the
  // same path.
  return points;
}

void InteractableOnPathBase::AddNewInteractableRangeData(paths::PathHandler* path,
                                                         float progressPointOnPathStart,
                                                         float progressPointOnPathEnd) {
  // A range without a path could never be reached and would only confuse the checks.
  if (!path) {
    Log::Error("InteractableOnPathBase.AddNewInteractableRangeData invoked on " + Name() +
               " without a path.");
    return;
  }
  // Clamping does not reorder the ends: 1.2 and 0.5 are stored as 1 and 0.5, which
  // CheckConfiguration reports as start after end.
  interactionPathZonesInfo.push_back({Ref<paths::PathHandler>(path),
                                      Mathf::Clamp01(progressPointOnPathStart),
                                      Mathf::Clamp01(progressPointOnPathEnd)});
}

void InteractableOnPathBase::RemovePath(const paths::PathHandler* path) {
  // This also stops a null path, which would otherwise erase the ranges whose path is unset or
  // destroyed.
  if (!IsObjectInteractableOnPath(path)) return;
  std::erase_if(interactionPathZonesInfo,
                [path](const PathRangeData& range) { return range.path.Get() == path; });
}

void InteractableOnPathBase::SetDistPointAndOrderId(const paths::PathHandler* path, float distPoint,
                                                    int orderId) {
  if (!path) return;
  for (PathOrders& entry : orderOnPaths) {
    if (entry.path.Get() == path) {
      // Entries are appended unsorted, and GetOrderIdOnPath relies on that sequence, so a path
      // should give its points by increasing distance.
      entry.orders.push_back({orderId, distPoint});
      return;
    }
  }
  // Paths destroyed since their orders were given leave nothing behind.
  std::erase_if(orderOnPaths, [](const PathOrders& entry) { return !entry.path; });
  orderOnPaths.push_back({Ref<const paths::PathHandler>(path), {{orderId, distPoint}}});
}

int InteractableOnPathBase::GetOrderIdOnPath(const paths::PathHandler* path,
                                             float currentDistPoint) const {
  if (!path) return -1;
  for (const PathOrders& entry : orderOnPaths) {
    if (entry.path.Get() != path) continue;
    if (entry.orders.empty()) return -1;
    // With order 4 at distance 10 and order 5 at 30, a racer at 10 gets 4, at 20 gets 5, and at
    // 40, beyond both, falls through to the last entry, 5.
    for (const InteractionPointAndOrder& order : entry.orders)
      if (order.distPoint >= currentDistPoint) return order.orderId;
    return entry.orders.back().orderId;
  }
  return -1;
}

void InteractableOnPathBase::OnCharacterEnteredInteractionRange(Component* character) {
  if (!character) return;
  // Racers destroyed while in range leave empty references; drop them on the way.
  std::erase_if(charactersOnPathRange, [](const Ref<Component>& c) { return !c; });
  // A racer already listed keeps its place, so entering a second range of the same object does not
  // add it twice.
  for (const Ref<Component>& c : charactersOnPathRange)
    if (c.Get() == character) return;
  charactersOnPathRange.emplace_back(character);
}

// Passing null is harmless: it only clears out the references of destroyed racers.
void InteractableOnPathBase::OnCharacterExitedInteractionRange(Component* character) {
  std::erase_if(charactersOnPathRange,
                [character](const Ref<Component>& c) { return !c || c.Get() == character; });
}

namespace {
// Stream formatting keeps the messages short: 1.25 prints as "1.25", where std::to_string would
// give "1.250000".
std::string Number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
}  // namespace

// Ranges set in content skip the clamping in AddNewInteractableRangeData, so their values are
// checked here. One range can add several problems: start 1.5 with end 0.5 is both outside the
// limits and after its end.
void InteractableOnPathBase::CheckConfiguration(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < interactionPathZonesInfo.size(); ++i) {
    const PathRangeData& range = interactionPathZonesInfo[i];
    const std::string field = "field \"interactionPathZonesInfo[" + std::to_string(i) + "]\": ";
    const float start = range.progressPointOnPathStart;
    const float end = range.progressPointOnPathEnd;
    if (!range.path) problems.push_back(field + "no path");
    // Written as a negated in-range test so that NaN, which fails every comparison, is reported as
    // well.
    if (!(start >= 0.0f && start <= 1.0f))
      problems.push_back(field + "start " + Number(start) + " is outside 0 to 1");
    if (!(end >= 0.0f && end <= 1.0f))
      problems.push_back(field + "end " + Number(end) + " is outside 0 to 1");
    if (start > end)
      problems.push_back(field + "start " + Number(start) + " is after end " + Number(end));
  }
}

void InteractableOnPathBase::Start() {
  // Without a screen manager (tests, tools) there is no countdown to follow.
  if (ui::ScreenManager::HasInstance()) {
    if (auto* screen = ui::ScreenManager::Instance()->GetScreen<ui::ScreenStartOfRound>(
            ui::ScreenType::ScreenStartOfRound)) {
      // Remembered so that OnDestroy can unsubscribe from this same screen without asking the
      // screen manager for it.
      startOfRoundScreen = screen;
      // The handlers check that this object is still alive, so a screen that outlives it
      // without being told calls nothing.
      const Ref<InteractableOnPathBase> self(this);
      countdownStartedToken = screen->OnCountdownStarted.Subscribe([self] {
        if (auto* o = self.Get()) o->OnRaceCountdownStarted();
      });
      countdownFinishedToken = screen->OnCountdownFinished.Subscribe([self] {
        if (auto* o = self.Get()) o->OnRaceStarted();
      });
    }
  }
  // Runs with or without a screen, and after subscribing, so the countdown hooks are already in
  // place during set-up.
  Initialise();
}

// Does nothing when Start never ran or found no screen, since the reference is then empty.
void InteractableOnPathBase::OnDestroy() {
  // The screen is held by reference: whenever it is still there it is told, even when
  // the screen manager went first.
  if (auto* screen = startOfRoundScreen.Get()) {
    screen->OnCountdownStarted.Unsubscribe(countdownStartedToken);
    screen->OnCountdownFinished.Unsubscribe(countdownFinishedToken);
  }
  // Clearing the reference and tokens makes a repeated call skip the unsubscribing.
  startOfRoundScreen.Reset();
  countdownStartedToken = {};
  countdownFinishedToken = {};
}

}  // namespace course
