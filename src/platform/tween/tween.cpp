/*
 * Keeps tweens in a pool of slots and steps the running ones on every Tweens::Update. A factory
 * such as Tweens::Scale fills a slot through NewTween and returns a handle holding an id and a
 * slot index; the handle's setters look the tween up with Find and change it in place. Step takes
 * a tween through its delay, start, fraction callback and passes, then frees the slot. Callbacks
 * may start or cancel tweens, which can grow the vector or empty a slot, so a TweenData pointer
 * must be fetched again after a callback has run.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

enum class Kind { MoveAnchored, MoveLocal, Scale, RotateZ, Alpha, Value };

// One slot of the pool. RotateZ, Alpha and Value keep their number in the x of from and to. The
// factory binds the one component Ref its kind needs and leaves the others empty; a Value tween
// has just its target.
struct TweenData {
  std::uint64_t id = 0;  // 0: a free slot
  Kind kind = Kind::Value;
  Ref<Object> target;
  Ref<RectTransform> rect;
  Ref<Transform> transform;
  Ref<CanvasGroup> group;
  Vector3 from, to;
  Vector2 keptAngles;  // X and Y Euler angles a Z rotation keeps
  // delay is what the handle reports, delayLeft is the countdown, and elapsed starts counting once
  // the delay is over.
  float duration = 0, delay = 0, delayLeft = 0, elapsed = 0;
  int passes = 1;  // 0 or less: endless
  LoopType loopType = LoopType::Restart;
  EaseType ease = EaseType::NotUsed;
  bool unscaled = false;
  bool started = false;
  std::uint64_t firstUpdate = 0;  // the update serial it is first stepped in
  float fraction = 0;
  bool fractionOfFirstPass = true;
  // Also true while no fraction callback is set, so Step skips the check.
  bool fractionFired = true;
  std::function<void()> onStart, onComplete, onFraction;
  std::function<void(float)> onUpdate;
};

// Slots are reused but ids count up, so an old handle to a reused slot fails the id match in Find.
// serial numbers the updates and, with updating, keeps a tween started by a callback out of the
// update in progress.
struct State {
  std::vector<TweenData> slots;
  std::vector<std::uint32_t> freeSlots;
  std::uint64_t nextId = 1;
  std::uint64_t serial = 0;
  bool updating = false;
  int running = 0;
};
State& S() {
  static State s;
  return s;
}

bool g_attached = false;
// Lives in the engine's tweens-phase hook: when that engine goes, its tweens go too.
struct Attachment {
  Attachment() = default;
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
  ~Attachment() {
    // Cleared so that a tween started under a later engine attaches again.
    g_attached = false;
    Tweens::CancelAll();
  }
};

// With no current engine the flag stays unset, and the next new tween tries again. The shared
// pointer lets copies of the hook's lambda share one Attachment, whose destructor runs when the
// last copy goes.
void Attach() {
  if (g_attached || !Engine::HasCurrent()) return;
  g_attached = true;
  auto attachment = std::make_shared<Attachment>();
  Engine::Current().AddFrameHook(FramePhase::Tweens, [attachment] {
    Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  });
}

TweenData* Find(std::uint64_t id, std::uint32_t slot) {
  State& s = S();
  if (id == 0 || slot >= s.slots.size() || s.slots[slot].id != id) return nullptr;
  return &s.slots[slot];
}

void Free(std::uint32_t slot) {
  State& s = S();
  TweenData& t = s.slots[slot];
  // Freeing twice would list the slot twice, letting two tweens share it, and would throw off the
  // running count.
  if (t.id == 0) return;
  // This also destroys the stored callbacks, so one that is being run must live outside the slot,
  // as Write, Call and Step arrange.
  t = TweenData{};
  s.freeSlots.push_back(slot);
  --s.running;
}

float SafeDuration(float duration) {
  if (!std::isfinite(duration) || duration < 0.0f) {
    Log::Error("Tween duration must be a finite number of seconds, 0 or more: using 0");
    return 0.0f;
  }
  return duration;
}

void NewTween(Kind kind, Object& target, Vector3 to, float duration, std::uint64_t& idOut,
              std::uint32_t& slotOut) {
  Attach();
  State& s = S();
  std::uint32_t slot;
  if (!s.freeSlots.empty()) {
    slot = s.freeSlots.back();
    s.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(s.slots.size());
    s.slots.emplace_back();
  }
  TweenData& t = s.slots[slot];
  t.id = s.nextId++;
  t.kind = kind;
  t.target = &target;
  t.to = to;
  t.duration = SafeDuration(duration);
  // Started by a callback in update 7, a tween gets 8 here and is skipped until the next update,
  // even if its slot lies ahead of the loop. Outside an update the current serial is enough, since
  // Update raises it before stepping.
  t.firstUpdate = s.updating ? s.serial + 1 : s.serial;
  ++s.running;
  idOut = t.id;
  slotOut = slot;
}

Vector3 Current(const TweenData& t) {
  switch (t.kind) {
    case Kind::MoveAnchored: {
      const Vector2 p = t.rect->AnchoredPosition();
      return {p.x, p.y, 0};
    }
    case Kind::MoveLocal:
      return t.transform->LocalPosition();
    case Kind::Scale:
      return t.transform->LocalScale();
    case Kind::RotateZ:
      return {t.transform->LocalEulerAngles().z, 0, 0};
    case Kind::Alpha:
      return {t.group->Alpha(), 0, 0};
    case Kind::Value:
      return t.from;
  }
  return {};
}

// Both the object and the bound component must still be there, because Current and Write use the
// component without checking it.
bool TargetAlive(const TweenData& t) {
  if (!t.target) return false;
  switch (t.kind) {
    case Kind::MoveAnchored:
      return static_cast<bool>(t.rect);
    case Kind::MoveLocal:
    case Kind::Scale:
    case Kind::RotateZ:
      return static_cast<bool>(t.transform);
    case Kind::Alpha:
      return static_cast<bool>(t.group);
    case Kind::Value:
      return true;
  }
  return false;
}

// Writes the value at eased fraction `e` of the way. Returns false when the tween was
// cancelled by the update callback.
bool Write(std::uint32_t slot, float e) {
  TweenData& t = S().slots[slot];
  // e may leave 0..1 with the overshooting curves: from 10 to 20 at e = 1.1 gives 21.
  const Vector3 v = t.from + (t.to - t.from) * e;
  switch (t.kind) {
    case Kind::MoveAnchored:
      t.rect->SetAnchoredPosition({v.x, v.y});
      break;
    case Kind::MoveLocal:
      t.transform->SetLocalPosition(v);
      break;
    case Kind::Scale:
      t.transform->SetLocalScale(v);
      break;
    case Kind::RotateZ:
      t.transform->SetLocalEulerAngles({t.keptAngles.x, t.keptAngles.y, v.x});
      break;
    case Kind::Alpha:
      t.group->SetAlpha(v.x);
      break;
    case Kind::Value:
      if (t.onUpdate) {
        const std::uint64_t id = t.id;
        // Copy: the callback may cancel this tween and free its storage.
        auto callback = t.onUpdate;
        callback(v.x);
        // Comparing the id, not just the slot, also catches a slot that the callback freed and a
        // new tween took over.
        return Find(id, slot) != nullptr;
      }
      break;
  }
  return true;
}

// Runs a callback kept in a slot; false when the tween is gone afterwards.
bool Call(std::uint32_t slot, std::function<void()> TweenData::*member) {
  TweenData& t = S().slots[slot];
  if (!(t.*member)) return true;
  const std::uint64_t id = t.id;
  // Moved out so the callback survives the slot being freed, and cleared before the call so that a
  // replacement set from inside it is kept.
  auto callback = std::move(t.*member);
  t.*member = nullptr;
  callback();
  return Find(id, slot) != nullptr;
}

void Step(std::uint32_t slot, float scaledDelta, float unscaledDelta) {
  State& s = S();
  TweenData* t = &s.slots[slot];
  if (!TargetAlive(*t)) {
    Free(slot);
    return;
  }
  float dt = t->unscaled ? unscaledDelta : scaledDelta;
  // A negative, NaN or infinite frame time counts as no time, so it can't corrupt delayLeft or
  // elapsed.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  if (t->delayLeft > 0.0f) {
    t->delayLeft -= dt;
    if (t->delayLeft > 0.0f) return;
    // Time left over from the delay goes into the first pass: with 0.1 s of delay left and a 0.25
    // s frame, the tween starts 0.15 s in.
    dt = -t->delayLeft;
    t->delayLeft = 0.0f;
  }
  if (!t->started) {
    t->started = true;
    // Read now and not at creation, since the target may have moved during the delay. It also
    // comes before onStart, so a move made by that callback doesn't change the start value.
    if (t->kind != Kind::Value) t->from = Current(*t);
    if (t->kind == Kind::RotateZ) {
      const Vector3 e = t->transform->LocalEulerAngles();
      t->keptAngles = {e.x, e.y};
    }
    if (!Call(slot, &TweenData::onStart)) return;
    // onStart may have started tweens and moved the slots in memory.
    t = &s.slots[slot];
  }
  t->elapsed += dt;
  const bool endless = t->passes <= 0;
  const float total = endless ? std::numeric_limits<float>::infinity()
                              : t->duration * static_cast<float>(t->passes);
  // The early-start hook.
  if (!t->fractionFired) {
    // With a duration of 2, three passes and a fraction of 0.5, the callback is due at 1 s for the
    // first pass or 3 s for all passes. An endless tween has an infinite total, so it falls back
    // to one pass.
    const float span = (t->fractionOfFirstPass || endless) ? t->duration : total;
    const bool reached = span <= 0.0f || t->elapsed >= span * t->fraction;
    if (reached) {
      // Set before the call, so a callback that uses SetOnFraction again can arm a new one.
      t->fractionFired = true;
      if (!Call(slot, &TweenData::onFraction)) return;
      t = &s.slots[slot];
    }
  }
  const bool pingPong = t->loopType == LoopType::PingPong;
  if (!endless && t->elapsed >= total) {
    // The last pass ends forwards, or backwards for an even count of ping-pong passes.
    const bool backwards = pingPong && t->passes % 2 == 0;
    // The exact end is written whatever the frame overshot by. Two ping-pong passes end at 0,
    // three at 1, and shake and punch at 0.
    const float end = EaseReturnsToStart(t->ease) ? 0.0f : (backwards ? 0.0f : 1.0f);
    if (!Write(slot, end)) return;
    t = &s.slots[slot];
    // The slot is freed before the callback runs, so inside it the handle already reads as not
    // running and the slot can be reused. The slot must not be touched after this.
    auto complete = std::move(t->onComplete);
    Free(slot);
    if (complete) complete();
    return;
  }
  // Stays 1 for an endless tween of duration 0, which holds its end value; a finite one has
  // already completed above.
  float local = 1.0f;
  int pass = 0;
  if (t->duration > 0.0f) {
    const float passes = std::floor(t->elapsed / t->duration);
    // Only odd or even matters, and taking the remainder first keeps a huge pass count within int
    // range. With a duration of 0.5 and 0.7 s elapsed, one pass is done and local is 0.4.
    pass = static_cast<int>(std::fmod(passes, 2.0f));
    local = (t->elapsed - passes * t->duration) / t->duration;
  }
  // Time is mirrored before easing, so the way back retraces the same curve: 0.4 becomes 0.6.
  if (pingPong && pass == 1) local = 1.0f - local;
  Write(slot, Ease(t->ease, local));
}

}  // namespace

// ---- TweenHandle ----

bool TweenHandle::IsRunning() const { return Find(id, slot) != nullptr; }

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenData* t = Find(id, slot)) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
      Log::Error("Tween delay must be a finite number of seconds, 0 or more: using 0");
      seconds = 0.0f;
    }
    // Before the start this restarts the countdown in full, even if part of the delay has run.
    // Afterwards just the number given by Delay changes.
    if (!t->started) t->delayLeft = seconds;
    t->delay = seconds;
  }
  return *this;
}
TweenHandle& TweenHandle::SetEase(EaseType ease) {
  if (TweenData* t = Find(id, slot)) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetLoopCount(int passes) {
  // Counts from the tween's start, not from now: lowering it to 2 after 2.5 passes makes the next
  // step finish the tween.
  if (TweenData* t = Find(id, slot)) t->passes = passes;
  return *this;
}
TweenHandle& TweenHandle::SetLoopType(LoopType type) {
  if (TweenData* t = Find(id, slot)) t->loopType = type;
  return *this;
}
TweenHandle& TweenHandle::SetLoopPingPong(int passes) {
  if (TweenData* t = Find(id, slot)) {
    t->loopType = LoopType::PingPong;
    t->passes = passes;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUseUnscaledTime(bool unscaled) {
  if (TweenData* t = Find(id, slot)) t->unscaled = unscaled;
  return *this;
}
TweenHandle& TweenHandle::SetOnStart(std::function<void()> callback) {
  // Has no effect once the tween has started, as Step calls onStart on the starting step alone.
  if (TweenData* t = Find(id, slot)) t->onStart = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::SetOnComplete(std::function<void()> callback) {
  if (TweenData* t = Find(id, slot)) t->onComplete = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::ClearOnComplete() {
  if (TweenData* t = Find(id, slot)) t->onComplete = nullptr;
  return *this;
}
TweenHandle& TweenHandle::SetOnFraction(float fraction, bool ofFirstPass,
                                        std::function<void()> callback) {
  if (TweenData* t = Find(id, slot)) {
    // Written as a negated range test so that NaN fails it too; NaN then becomes 0.
    if (!(fraction >= 0.0f && fraction <= 1.0f)) {
      Log::Error("Tween fraction must lie in 0..1: clamped");
      fraction = std::isnan(fraction) ? 0.0f : (fraction < 0.0f ? 0.0f : 1.0f);
    }
    t->fraction = fraction;
    t->fractionOfFirstPass = ofFirstPass;
    t->onFraction = std::move(callback);
    // A new callback arms the hook again, and if the point has already passed it fires on the next
    // step. An empty callback disarms it.
    t->fractionFired = !t->onFraction;
  }
  return *this;
}
TweenHandle& TweenHandle::SetOnUpdate(std::function<void(float)> callback) {
  // Write reads this for Value tweens; on other kinds it is stored but not called.
  if (TweenData* t = Find(id, slot)) t->onUpdate = std::move(callback);
  return *this;
}
float TweenHandle::Duration() const {
  const TweenData* t = Find(id, slot);
  return t ? t->duration : 0.0f;
}
float TweenHandle::Delay() const {
  const TweenData* t = Find(id, slot);
  return t ? t->delay : 0.0f;
}
int TweenHandle::LoopCount() const {
  const TweenData* t = Find(id, slot);
  // 0 is also a valid endless count, so IsRunning must be asked to tell a finished tween from an
  // endless one.
  return t ? t->passes : 0;
}
EaseType TweenHandle::Ease() const {
  const TweenData* t = Find(id, slot);
  return t ? t->ease : EaseType::NotUsed;
}
Object* TweenHandle::Target() const {
  const TweenData* t = Find(id, slot);
  return t ? t->target.Get() : nullptr;
}

// ---- Tweens ----

namespace {
// TweenHandle's useful constructor is private to Tweens, so the free template returns this pair
// and the members below build the handle.
struct Started {
  std::uint64_t id;
  std::uint32_t slot;
};
// A new tween of `kind` on `object`; `bind` points its slot at what it moves.
template <class Bind>
Started StartTween(Kind kind, Object& object, Vector3 to, float duration, Bind bind) {
  Started started;
  NewTween(kind, object, to, duration, started.id, started.slot);
  // The slot is looked up after NewTween because creating the tween may have grown the vector.
  bind(S().slots[started.slot]);
  return started;
}
}  // namespace

TweenHandle Tweens::MoveAnchored(RectTransform& target, Vector2 to, float duration) {
  const Started started = StartTween(Kind::MoveAnchored, target.GetObject(), {to.x, to.y, 0},
                                     duration, [&](TweenData& t) { t.rect = &target; });
  return {started.id, started.slot};
}

TweenHandle Tweens::MoveLocal(Transform& target, Vector3 to, float duration) {
  const Started started = StartTween(Kind::MoveLocal, target.GetObject(), to, duration,
                                     [&](TweenData& t) { t.transform = &target; });
  return {started.id, started.slot};
}

TweenHandle Tweens::Scale(Transform& target, Vector3 to, float duration) {
  const Started started = StartTween(Kind::Scale, target.GetObject(), to, duration,
                                     [&](TweenData& t) { t.transform = &target; });
  return {started.id, started.slot};
}

// Angles are blended as plain numbers, with no shortest way round: from 350 to 10 passes through
// 180 at the halfway point.
TweenHandle Tweens::RotateZ(Transform& target, float toDegrees, float duration) {
  const Started started = StartTween(Kind::RotateZ, target.GetObject(), {toDegrees, 0, 0}, duration,
                                     [&](TweenData& t) { t.transform = &target; });
  return {started.id, started.slot};
}

TweenHandle Tweens::Alpha(CanvasGroup& target, float to, float duration) {
  const Started started = StartTween(Kind::Alpha, target.GetObject(), {to, 0, 0}, duration,
                                     [&](TweenData& t) { t.group = &target; });
  return {started.id, started.slot};
}

TweenHandle Tweens::Value(Object& owner, float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
  const Started started = StartTween(Kind::Value, owner, {to, 0, 0}, duration, [&](TweenData& t) {
    // Set here because Step reads no start value for this kind. The first onUpdate call comes with
    // the first step, not from this function.
    t.from = {from, 0, 0};
    t.onUpdate = std::move(onUpdate);
  });
  return {started.id, started.slot};
}

int Tweens::Cancel(const Object& target) {
  State& s = S();
  int count = 0;
  for (std::uint32_t i = 0; i < s.slots.size(); ++i) {
    if (s.slots[i].id != 0 && s.slots[i].target.Get() == &target) {
      Free(i);
      ++count;
    }
  }
  return count;
}

void Tweens::Cancel(TweenHandle handle) {
  // Free looks at the slot alone, so without the Find an old handle would cancel whichever tween
  // now holds its slot.
  if (Find(handle.id, handle.slot)) Free(handle.slot);
}

void Tweens::CancelAll() {
  State& s = S();
  // Slots are emptied but not erased, so a callback may call this during Update without upsetting
  // its loop.
  for (std::uint32_t i = 0; i < s.slots.size(); ++i) Free(i);
}

bool Tweens::IsTweening(const Object& target) {
  for (const TweenData& t : S().slots)
    if (t.id != 0 && t.target.Get() == &target) return true;
  return false;
}

int Tweens::RunningCount() { return S().running; }

void Tweens::Update(float scaledDelta, float unscaledDelta) {
  State& s = S();
  if (s.running == 0) return;
  // Raised before the loop so that tweens created since the last update are due in this one.
  ++s.serial;
  s.updating = true;
  // Index by index: callbacks may start tweens (the list may grow) and cancel any.
  for (std::uint32_t i = 0; i < s.slots.size(); ++i) {
    if (s.slots[i].id == 0 || s.slots[i].firstUpdate > s.serial) continue;
    Step(i, scaledDelta, unscaledDelta);
  }
  s.updating = false;
}

}  // namespace platform
