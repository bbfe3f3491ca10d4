/*
 * Advances a scroll position once per frame and raises it to listeners. Step runs in one of three
 * modes: waiting out a delay, auto-scrolling to a target, or moving freely with momentum, elastic
 * pull and clamping. ScrollTo sets up an auto-scroll, and free movement calls it too when it slows
 * enough to snap. Delay and free movement run on unscaled time, the auto-scroll on scaled time, so
 * a time scale of 0 halts only the latter.
 */
#include "ui/scroll_position_controller.h"

#include <cmath>
#include <limits>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/math/mathf.h"

namespace ui {

SK_REGISTER_COMPONENT(ScrollPositionController);

// decelerationRate is declared within 0 to 1 because Step raises it to the power of the elapsed
// time: above 1 the momentum would grow.
void ScrollPositionController::DescribeFields(platform::FieldTable<ScrollPositionController>& t) {
  t.Add("viewport", &ScrollPositionController::viewport)
      .Add("directionOfRecognize", &ScrollPositionController::directionOfRecognize)
      .Add("movementType", &ScrollPositionController::movementType)
      .Add("elasticity", &ScrollPositionController::elasticity)
      .InRange(0.001, 10)
      .Add("scrollSensitivity", &ScrollPositionController::scrollSensitivity)
      .InRange(0, 100)
      .Add("inertia", &ScrollPositionController::inertia)
      .Add("decelerationRate", &ScrollPositionController::decelerationRate)
      .InRange(0, 1)
      .Add("snap", &ScrollPositionController::snap)
      .Add("dataCount", &ScrollPositionController::dataCount)
      .InRange(0, 100000)
      .Add("alpha", &ScrollPositionController::alpha)
      .InRange(0, 1)
      .Add("speed", &ScrollPositionController::speed)
      .InRange(0.01, 1000);
}

namespace {
// Rounds to the nearest integer, halves to the even one.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
}  // namespace

// A negative count is refused and the old one stays in force.
void ScrollPositionController::SetDataCount(int count) {
  if (count < 0) {
    platform::Log::Error(Name() + ": SetDataCount given " + std::to_string(count) + " items");
    return;
  }
  dataCount = count;
}

// The sign is that of the correction: with 10 items, 10.5 gives 9 - 10.5 = -1.5, and adding it
// leads back to the last item.
float ScrollPositionController::CalculateOffset(float at) const {
  if (movementType == MovementType::Unrestricted) return 0.0f;
  if (at < 0.0f) return -at;
  const float last = static_cast<float>(dataCount - 1);
  if (at > last) return last - at;
  return 0.0f;
}

void ScrollPositionController::UpdatePosition(float at) {
  currentScrollPosition = at;
  OnUpdatePosition.Invoke(at);
}

// std::fmod keeps the sign of its first argument, so negatives count back from the last item: -3
// of 10 gives 9 + (-2) = 7, while 23 gives 3. A length of 0 returns early, as fmod by 0 is NaN.
float ScrollPositionController::GetLoopPosition(float at, int length) {
  if (length <= 0) return at;
  const float n = static_cast<float>(length);
  if (at < 0.0f) return (n - 1.0f) + std::fmod(at + 1.0f, n);
  if (at > n - 1.0f) return std::fmod(at, n);
  return at;
}

// The result may lie outside the data: from 8.5 to item 1 of 10, d is -7.5, more than half a turn,
// so it becomes +2.5 and the answer is 11. Step wraps it back to 1 when reporting.
float ScrollPositionController::CalculateClosestPosition(int index) const {
  float d = GetLoopPosition(static_cast<float>(index), dataCount) -
            GetLoopPosition(currentScrollPosition, dataCount);
  const float n = static_cast<float>(dataCount);
  if (std::fabs(d) > n * 0.5f) d = (d > 0.0f ? -1.0f : 1.0f) * (n - std::fabs(d));
  return currentScrollPosition + d;
}

void ScrollPositionController::ScrollTo(int index, int loopCount, float delay, bool useRawIndex) {
  if (loopCount < 0) {
    platform::Log::Error(Name() + ": ScrollTo given " + std::to_string(loopCount) + " loops");
    return;
  }
  // Written as a negated comparison so that NaN is refused too.
  if (!(delay >= 0.0f) || !std::isfinite(delay)) {
    platform::Log::Error(Name() + ": ScrollTo given a delay that is not a finite number ≥ 0");
    return;
  }
  // From where the view stands, so a snap glides to its item instead of jumping to 0.
  position = currentScrollPosition;
  // Left-over momentum would otherwise resume once the auto-scroll has landed.
  velocity = 0.0f;
  autoScrolling = true;
  autoScrollDelay = delay;
  autoScrollStartTime = platform::Time::UnscaledTime() + delay;
  autoScrollLoopCount = loopCount;
  dragStartScrollPosition = currentScrollPosition;
  delayTimer = delay;
  autoScrollPosition = useRawIndex || movementType == MovementType::Unrestricted
                           ? static_cast<float>(index)
                           : CalculateClosestPosition(index);
}

// The raw index matters: the short way round would turn 7 of 10 from position 0 into -3. The start
// is set to 0 after ScrollTo, which had set it to the current position. Target 7 with 2 loops of
// 10 then travels 27 items, about 2.7 seconds at speed 10.
void ScrollPositionController::StartAutoScroll(int target, int loopCount, float delay) {
  ScrollTo(target, loopCount, delay, true);
  position = 0.0f;
}

// Raises no OnUpdatePosition, so listeners keep the last position they heard; the velocity is left
// as it was.
void ScrollPositionController::ResetScroll() {
  autoScrolling = false;
  delayTimer = 0.0f;
  autoScrollLoopCount = 0;
  position = 0.0f;
  currentScrollPosition = 0.0f;
}

float ScrollPositionController::EaseInOutCubic(float start, float end, float value) {
  value *= 2.0f;
  end -= start;
  if (value < 1.0f) return end * 0.5f * value * value * value + start;
  value -= 2.0f;
  return end * 0.5f * (value * value * value + 2.0f) + start;
}

// During an auto-scroll the value just waits, and takes effect after the landing.
void ScrollPositionController::SetVelocity(float value) {
  if (!std::isfinite(value)) {
    platform::Log::Error(Name() + ": SetVelocity given a value that is not a finite number");
    return;
  }
  velocity = value;
}

void ScrollPositionController::Update() {
  Step(platform::Time::UnscaledDeltaTime(), platform::Time::DeltaTime());
}

void ScrollPositionController::Step(float dt, float scaledDt) {
  // The frame that uses up the delay returns as well, so movement starts on the next one.
  if (delayTimer > 0.0f) {
    delayTimer -= dt;
    return;
  }
  if (autoScrolling) {
    position += scaledDt * speed;
    UpdatePosition(position);
    const float end = autoScrollPosition + static_cast<float>(dataCount * autoScrollLoopCount);
    if (position > end) {
      autoScrolling = false;
      // Land exactly on the target item, then report it.
      UpdatePosition(static_cast<float>(RoundHalfEven(autoScrollPosition)));
      // The state is cleared before the event is raised, so a handler of OnItemSelected can start
      // another scroll without having it wiped here.
      delayTimer = 0.0f;
      autoScrollLoopCount = 0;
      position = 0.0f;
      currentScrollPosition = 0.0f;
      OnItemSelected.Invoke(RoundHalfEven(GetLoopPosition(autoScrollPosition, dataCount)));
    }
  } else if (!dragging) {
    const float offset = CalculateOffset(currentScrollPosition);
    float next = currentScrollPosition;
    // SmoothDamp also updates `velocity`, so momentum past an end flows into the pull back.
    if (offset != 0.0f && movementType == MovementType::Elastic) {
      next = platform::Mathf::SmoothDamp(currentScrollPosition, currentScrollPosition + offset,
                                         velocity, elasticity,
                                         std::numeric_limits<float>::infinity(), dt);
    } else if (offset == 0.0f && velocity == 0.0f) {
      // At rest.
    } else if (inertia) {
      // The power makes the decay independent of the frame rate: at 0.03, a velocity of 10 is 0.3
      // after one second, however many frames that took.
      velocity *= std::pow(decelerationRate, dt);
      if (std::fabs(velocity) < 0.001f) velocity = 0.0f;
      next = currentScrollPosition + velocity * dt;
      // ScrollTo zeroes the velocity, so `next` is dropped below and the auto-scroll takes over on
      // the next frame.
      if (snap.Enable && std::fabs(velocity) < snap.VelocityThreshold)
        ScrollTo(static_cast<int>(std::lround(currentScrollPosition)),
                 static_cast<int>(snap.Duration), 0.0f, false);
    } else {
      velocity = 0.0f;
    }
    if (velocity != 0.0f) {
      if (movementType == MovementType::Clamped) next += CalculateOffset(next);
      UpdatePosition(next);
    }
  }
  prevScrollPosition = currentScrollPosition;
}

}  // namespace ui
