// The interface animator: its groups, chains and every kind of entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "support/game_fixture.h"
#include "ui/ui_animator.h"

namespace uianimatortest {
namespace {
using namespace platform;
using ui::UIAnimationType;
using ui::UIAnimator;
using Entry = UIAnimator::AnimationData;

// Plays groups of tween entries on plain rectangles and follows them by reading positions and
// counting events. The in group leads to the idle group, and an empty group passes control to the
// next. Within a group, an entry flagged to play the next one starts its follower when it ends, or
// part way through if asked. Tests fill the group lists first, then start a group and let frames
// run.
class UIAnimatorTest : public testsupport::GameTest {
 protected:
  // The rectangles and the animator below are member initialisers, so they exist before this first
  // frame runs.
  UIAnimatorTest() { Frames(1); }

  RectTransform* MakeRect(const std::string& name) {
    return Object::Create(name)->AddComponent<RectTransform>();
  }
  // A move of the anchored x from 0 to 100.
  Entry MoveX(RectTransform* target, float duration, const std::string& name) {
    // Only the fields a plain move needs are set. Tests copy the entry and change its kind or
    // flags, and the canvas group stays unset.
    Entry e;
    e.rectTransform = target;
    e.AnimationName = name;
    e.animationType = UIAnimationType::MoveAnchorX;
    e.duration = duration;
    e.from = Vector3(0, 0, 0);
    e.to = Vector3(100, 0, 0);
    return e;
  }
  float X(RectTransform* r) const { return r->AnchoredPosition().x; }
  // Frames until `done` holds, at most `limit`.
  int FramesUntil(const std::function<bool()>& done, int limit = 600) {
    // The condition is tested before the first frame, so the result is 0 if it already holds. The
    // limit lets a condition that is never met end in a failed check instead of a hang.
    int n = 0;
    while (!done() && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }

  UIAnimator* animator = Object::Create("animator")->AddComponent<UIAnimator>();
  RectTransform* a = MakeRect("a");
  RectTransform* b = MakeRect("b");
  RectTransform* idle = MakeRect("idle");
  int inEvents = 0;
  int idleEvents = 0;
  int outEvents = 0;
  // Every call adds further subscribers, so a test that calls it again has to clear the event it
  // counts, or one completion would count twice.
  void CountEvents() {
    animator->OnInAnimationComplete.Subscribe([this] { ++inEvents; });
    animator->OnIdleAnimationComplete.Subscribe([this] { ++idleEvents; });
    animator->OnOutAnimationComplete.Subscribe([this] { ++outEvents; });
  }
};

TEST_F(UIAnimatorTest, AChainedSecondEntryStartsWhenTheFirstEndsAndTheIdleGroupFollows) {
  Entry first = MoveX(a, 0.5f, "first");
  first.playNextAnimationOnComplete = true;
  animator->inAnimationData = {first, MoveX(b, 0.5f, "second")};
  animator->idleAnimationData = {MoveX(idle, 0.5f, "idle")};
  CountEvents();
  animator->PlayInAnimation();
  // A quarter of a second, half way through the first entry.
  Frames(15);
  EXPECT_GT(X(a), 0.0f);
  EXPECT_EQ(X(b), 0.0f) << "the second waits for the first";
  // The exact comparison relies on a tween finishing on its end value and not just near it.
  FramesUntil([&] { return X(a) == 100.0f; });
  Frames(2);
  EXPECT_GT(X(b), 0.0f);
  // The first entry is over, but the event belongs to the whole group and waits for the last entry
  // in the chain.
  EXPECT_EQ(inEvents, 0);
  EXPECT_EQ(X(idle), 0.0f);
  FramesUntil([&] { return inEvents > 0; });
  EXPECT_EQ(X(b), 100.0f);
  EXPECT_EQ(inEvents, 1);
  Frames(5);
  EXPECT_GT(X(idle), 0.0f) << "the idle group follows the in group";
}

TEST_F(UIAnimatorTest, StartingBeforeCompleteBeginsTheChainedEntryPartWay) {
  Entry first = MoveX(a, 1.0f, "first");
  first.playNextAnimationOnComplete = true;
  first.startBeforeComplete = true;
  first.percentageStart = 0.5f;
  animator->inAnimationData = {first, MoveX(b, 1.0f, "second")};
  // The second entry starts at 50% of the first, at 0.5 s, and runs for 1 s: 1.5 s in all, not 2.
  EXPECT_FLOAT_EQ(animator->GetInDuration(), 1.5f);
  animator->PlayInAnimation();
  const int framesToStart = FramesUntil([&] { return X(b) > 0.0f; });
  // Half a second is 30 frames; the margin allows for the frame on which the second entry first
  // moves.
  EXPECT_GE(framesToStart, 29);
  EXPECT_LE(framesToStart, 32);
  EXPECT_GT(X(a), 40.0f);
  EXPECT_LT(X(a), 60.0f);
}

TEST_F(UIAnimatorTest, ALoneInEntryStartsIdleWithoutAnEventUnlessPlayedWithACallback) {
  struct Case {
    bool withCallback;
    int inEvents;
  };
  // With a single entry the idle group follows either way, but the in event is raised only when a
  // callback was passed, and then after that callback.
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.withCallback ? "with a callback" : "without a callback");
    inEvents = 0;
    // Drops the handlers of the previous pass, one of which refers to that pass's own order list.
    animator->OnInAnimationComplete.Clear();
    animator->inAnimationData = {MoveX(a, 0.2f, "in")};
    animator->idleAnimationData = {MoveX(idle, 0.2f, "idle")};
    CountEvents();
    std::vector<std::string> order;
    animator->OnInAnimationComplete.Subscribe([&] { order.push_back("event"); });
    if (c.withCallback) {
      animator->PlayInAnimation([&] { order.push_back("callback"); });
    } else {
      animator->PlayInAnimation();
    }
    FramesUntil([&] { return X(a) == 100.0f; });
    Frames(3);
    EXPECT_GT(X(idle), 0.0f);
    EXPECT_EQ(inEvents, c.inEvents);
    if (c.withCallback) {
      EXPECT_EQ(order, (std::vector<std::string>{"callback", "event"}));
    }
    // The idle tween is still running here. It is cancelled before the position is reset, or it
    // would move the rectangle again and the next pass would see idle motion left over from this
    // one. Rectangle a needs no reset, as starting its entry puts it back to 0 at once.
    Tweens::CancelAll();
    idle->SetAnchoredPosition({0, 0});
    Frames(1);
  }
}

TEST_F(UIAnimatorTest, ALoopingEntryNeverReachesTheNextGroup) {
  Entry looping = MoveX(a, 0.1f, "loop");
  looping.loop = true;
  looping.loopCount = 3;
  animator->inAnimationData = {looping};
  animator->idleAnimationData = {MoveX(idle, 0.1f, "idle")};
  CountEvents();
  // The empty callback matters: a lone entry without one raises no in event anyway, so a count of
  // 0 would prove nothing about looping.
  animator->PlayInAnimation([] {});
  // Three loops of 0.1 s would be over after 0.3 s. A full second shows that even a finite loop
  // count does not lead on to idle.
  Frames(60);
  EXPECT_EQ(X(idle), 0.0f);
  EXPECT_EQ(inEvents, 0);
}

TEST_F(UIAnimatorTest, AnIdleGroupLedByANoneEntryIsNotStarted) {
  animator->inAnimationData = {MoveX(a, 0.1f, "in")};
  Entry none = MoveX(idle, 0.1f, "none");
  none.animationType = UIAnimationType::None;
  // The first entry decides for the whole group: the valid move behind it is not played either.
  animator->idleAnimationData = {none, MoveX(b, 0.1f, "idle2")};
  CountEvents();
  animator->PlayInAnimation([] {});
  Frames(30);
  // The in group did complete, so idle stands still because of its first entry and not because
  // control never got that far.
  EXPECT_EQ(inEvents, 1);
  EXPECT_EQ(idleEvents, 0);
  EXPECT_EQ(X(b), 0.0f);
}

TEST_F(UIAnimatorTest, EmptyGroupsFallThroughToTheNext) {
  animator->outAnimationData = {MoveX(b, 0.1f, "out")};
  CountEvents();
  animator->PlayInAnimation();  // no in, no idle: the out group plays
  Frames(20);
  EXPECT_EQ(X(b), 100.0f);
  animator->outAnimationData.clear();
  animator->PlayOutAnimation();  // nothing to play, nothing happens
  // The count also covers the out group played above: a lone out entry started without a callback
  // moved its target but raised no event.
  EXPECT_EQ(outEvents, 0);
}

TEST_F(UIAnimatorTest, ForcingTheOutGroupToItsEndKeepsItsDurationAtZero) {
  animator->outAnimationData = {MoveX(a, 0.5f, "out1"), MoveX(b, 0.5f, "out2")};
  bool called = false;
  animator->ForceOutAnimationToEnd([&] { called = true; });
  Frames(2);
  EXPECT_EQ(X(b), 100.0f);
  EXPECT_TRUE(called);
  // The zero is written into the stored entry, so it outlasts this call: the group's duration
  // falls to the 0.5 s of "out1", and a later play would use the shortened entry.
  EXPECT_EQ(animator->outAnimationData.back().duration, 0.0f);
  EXPECT_FLOAT_EQ(animator->GetOutDuration(), 0.5f);
}

TEST_F(UIAnimatorTest, AMissingTargetIsNamedAndStopsTheChain) {
  Entry broken = MoveX(nullptr, 0.1f, "Broken");
  // The entry is flagged to chain, so the one after it would play if a missing target counted as
  // completed.
  broken.playNextAnimationOnComplete = true;
  animator->inAnimationData = {broken, MoveX(b, 0.1f, "after")};
  // Has to exist before the group is played, to catch the error logged on the way.
  LogCapture log;
  animator->PlayInAnimation();
  Frames(20);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Target is missing for animation: Broken"));
  EXPECT_EQ(X(b), 0.0f);
}

// Every kind of entry: where its target starts and where it ends.
TEST_F(UIAnimatorTest, EveryKindMovesItsOwnPropertyFromItsStartToItsEnd) {
  struct Case {
    UIAnimationType type;
    Vector3 from;
    Vector3 to;
    // Each row brings its own reader, so one loop can check position, scale, alpha and angle
    // alike.
    std::function<float(RectTransform&, CanvasGroup&)> read;
    float start;
    float end;
  };
  auto anchoredX = [](RectTransform& r, CanvasGroup&) { return r.AnchoredPosition().x; };
  auto anchoredY = [](RectTransform& r, CanvasGroup&) { return r.AnchoredPosition().y; };
  auto localX = [](RectTransform& r, CanvasGroup&) { return r.GetTransform().LocalPosition().x; };
  auto localY = [](RectTransform& r, CanvasGroup&) { return r.GetTransform().LocalPosition().y; };
  auto scaleX = [](RectTransform& r, CanvasGroup&) { return r.GetTransform().LocalScale().x; };
  auto scaleY = [](RectTransform& r, CanvasGroup&) { return r.GetTransform().LocalScale().y; };
  auto alpha = [](RectTransform&, CanvasGroup& g) { return g.Alpha(); };
  // Rotation is read about z, although the table gives its angle in the x of from and to, as it
  // does for the alpha of a fade.
  auto angle = [](RectTransform& r, CanvasGroup&) { return r.GetTransform().LocalEulerAngles().z; };
  // The four numbers differ, so a kind that used the wrong axis or the wrong end would show a
  // wrong value.
  const Vector3 f(10, 20, 0);
  const Vector3 t(50, 80, 0);
  const std::vector<Case> cases = {
      {UIAnimationType::MoveAnchor, f, t, anchoredY, 20, 80},
      {UIAnimationType::MoveAnchorX, f, t, anchoredX, 10, 50},
      {UIAnimationType::MoveAnchorY, f, t, anchoredY, 20, 80},
      {UIAnimationType::MoveLocal, f, t, localX, 10, 50},
      {UIAnimationType::MoveLocalX, f, t, localX, 10, 50},
      {UIAnimationType::MoveLocalY, f, t, localY, 20, 80},
      {UIAnimationType::MoveTotalWidth, f, t, localX, 10, 200},   // the rectangle's width
      {UIAnimationType::MoveTotalHeight, f, t, localY, 20, 300},  // and height
      {UIAnimationType::Scale, Vector3(0.5f, 0.5f, 1), Vector3(2, 3, 1), scaleY, 0.5f, 3},
      {UIAnimationType::ScaleX, Vector3(0.5f, 0, 0), Vector3(2, 0, 0), scaleX, 0.5f, 2},
      {UIAnimationType::ScaleY, Vector3(0, 0.5f, 0), Vector3(0, 2, 0), scaleY, 0.5f, 2},
      {UIAnimationType::Fade, Vector3(0.2f, 0, 0), Vector3(0.9f, 0, 0), alpha, 0.2f, 0.9f},
      {UIAnimationType::Rotate, Vector3(10, 0, 0), Vector3(40, 0, 0), angle, 10, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.type));
    // On a canvas, sized this frame: the total-size kinds read the size as it is now.
    Object* o = Object::Create("canvas");
    o->AddComponent<Canvas>();
    Object* target = Object::Create("target", &o->GetTransform());
    auto* rect = target->AddComponent<RectTransform>();
    rect->SetSizeDelta({200, 300});
    auto* group = target->AddComponent<CanvasGroup>();
    Entry e;
    // Both targets are set for every kind, and the entry's type decides which one is moved.
    e.rectTransform = rect;
    e.canvasGroup = group;
    e.animationType = c.type;
    e.duration = 0.25f;
    e.from = c.from;
    e.to = c.to;
    e.Show({});
    // Read before any frame runs: Show itself must put the target at its start, or it would be
    // seen for a frame in its old place.
    EXPECT_NEAR(c.read(*rect, *group), c.start, 1e-3f);
    // A third of a second, enough for the 0.25 s tween to finish.
    Frames(20);
    EXPECT_NEAR(c.read(*rect, *group), c.end, 1e-3f);
    // Stopping puts the target back to its start.
    e.Stop();
    // The kinds that move the local position are left out of this check; it covers anchored moves,
    // scale, fade and rotation.
    if (c.type != UIAnimationType::MoveLocal && c.type != UIAnimationType::MoveLocalX &&
        c.type != UIAnimationType::MoveLocalY && c.type != UIAnimationType::MoveTotalWidth &&
        c.type != UIAnimationType::MoveTotalHeight) {
      EXPECT_NEAR(c.read(*rect, *group), c.start, 1e-3f);
    }
    Destroy(o);
    Frames(1);
  }
}

TEST_F(UIAnimatorTest, AFadeWithoutACanvasGroupMakesNoTweenAndCompletesNothing) {
  Entry fade = MoveX(a, 0.1f, "fade");
  fade.animationType = UIAnimationType::Fade;
  bool completed = false;
  // MoveX sets no canvas group, so the fade has nothing to act on. Code that waits for the
  // completion of such an entry gets no call.
  fade.Show([&] { completed = true; });
  Frames(20);
  EXPECT_FALSE(completed);
  // A finished tween would also leave a count of 0 by now, so it takes the completion flag as well
  // to show that none was made.
  EXPECT_EQ(Tweens::RunningCount(), 0);
}

}  // namespace
}  // namespace uianimatortest
