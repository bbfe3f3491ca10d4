/*
 * Plays groups of tween entries and links them into one run. PlayGroup wires a group before
 * starting its first entry: each entry either points at its successor or carries an end action,
 * which may start the next group and raise the group's event. From then on control travels through
 * tween completions, not through this class's own calls. The wiring holds pointers into the group
 * vectors, so those vectors must not be resized, reordered or cleared while a group is playing.
 */
#include "ui/ui_animator.h"

#include "core/service_slot.h"
#include "fx/sound_relation_player.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace ui {
using namespace platform;

SK_REGISTER_COMPONENT(UIAnimator);

// Lists the configured fields only. The callback, chain pointer, starting values, tween handle and
// owner data are filled in at run time.
void UIAnimator::AnimationData::DescribeFields(FieldTable<AnimationData>& t) {
  t.Add("rectTransform", &AnimationData::rectTransform);
  t.Add("AnimationName", &AnimationData::AnimationName);
  t.Add("canvasGroup", &AnimationData::canvasGroup);
  t.Add("animationType", &AnimationData::animationType);
  t.Add("easeType", &AnimationData::easeType);
  t.Add("duration", &AnimationData::duration).InRange(0, 3600);
  t.Add("delay", &AnimationData::delay).InRange(0, 3600);
  t.Add("loop", &AnimationData::loop);
  t.Add("loopCount", &AnimationData::loopCount);
  t.Add("loopType", &AnimationData::loopType);
  t.Add("pingpong", &AnimationData::pingpong);
  t.Add("hasAudio", &AnimationData::hasAudio);
  t.Add("onShowAudio", &AnimationData::onShowAudio);
  t.Add("onShowCompleteAudio", &AnimationData::onShowCompleteAudio);
  t.Add("playNextAnimationGroupOnComplete", &AnimationData::playNextAnimationGroupOnComplete);
  t.Add("startBeforeComplete", &AnimationData::startBeforeComplete);
  t.Add("playNextAnimationOnComplete", &AnimationData::playNextAnimationOnComplete);
  t.Add("playNextAnimationBeforeLoopEnd", &AnimationData::playNextAnimationBeforeLoopEnd);
  t.Add("percentageStart", &AnimationData::percentageStart).InRange(0, 1);
  t.Add("from", &AnimationData::from);
  t.Add("to", &AnimationData::to);
}

void UIAnimator::DescribeFields(FieldTable<UIAnimator>& t) {
  t.Add("inAnimationData", &UIAnimator::inAnimationData);
  t.Add("idleAnimationData", &UIAnimator::idleAnimationData);
  t.Add("outAnimationData", &UIAnimator::outAnimationData);
}

// ---- Groups ----

std::vector<UIAnimator::AnimationData>& UIAnimator::Entries(Group group) {
  switch (group) {
    case Group::In:
      return inAnimationData;
    case Group::Idle:
      return idleAnimationData;
    case Group::Out:
      break;
  }
  return outAnimationData;
}

std::vector<UIAnimator::AnimationData>* UIAnimator::NextGroup(Group group) {
  switch (group) {
    case Group::In:
      return &idleAnimationData;
    case Group::Idle:
      return &outAnimationData;
    case Group::Out:
      break;
  }
  return nullptr;
}

Event<>& UIAnimator::CompletionEvent(Group group) {
  switch (group) {
    case Group::In:
      return OnInAnimationComplete;
    case Group::Idle:
      return OnIdleAnimationComplete;
    case Group::Out:
      break;
  }
  return OnOutAnimationComplete;
}

// Does nothing after the out group, when the next group is empty, when the finished entry forbids
// it, or when the next group opens with a None entry, which would make no tween and so never
// complete. The next group is played without a callback.
void UIAnimator::StartNextGroupIfAllowed(Group group, const AnimationData& entry) {
  const std::vector<AnimationData>* next = NextGroup(group);
  if (!next || next->empty() || !entry.playNextAnimationGroupOnComplete) return;
  if (next->front().animationType == UIAnimationType::None) return;
  if (group == Group::In) {
    PlayGroup(Group::Idle, {}, false);
  } else {
    PlayGroup(Group::Out, {}, false);
  }
}

// Runs before each play or forced end, so entries added since the last one are claimed as well.
// The hasOwner flag is needed because an unset weak pointer also reports itself as expired, just
// like one whose animator has gone.
void UIAnimator::ClaimEntries() {
  for (Group group : {Group::In, Group::Idle, Group::Out}) {
    for (AnimationData& entry : Entries(group)) {
      entry.ownerLifetime = lifetime;
      entry.hasOwner = true;
    }
  }
}

void UIAnimator::PlayGroup(Group group, std::function<void()> onCompleteCallback,
                           bool withCallback) {
  std::vector<AnimationData>& entries = Entries(group);
  // With nothing to play, the callback is not run and no event is raised.
  if (entries.empty()) return;
  ClaimEntries();
  entries.front().additionalOnCompleteCallback = nullptr;
  // The end actions hold a reference, not this, because a tween may complete after the animator is
  // destroyed.
  Ref<UIAnimator> self(this);
  // What ends a group: the next group (when allowed), then the group's event. Each entry
  // asks for its own flag, so the action is built per entry.
  auto groupEnd = [self, group](const AnimationData* entry) {
    return [self, group, entry] {
      // The animator is checked before entry is touched, since entry lives inside it. The next
      // group is started before the event is raised, so listeners already find it under way.
      UIAnimator* animator = self.Get();
      if (!animator) return;
      animator->StartNextGroupIfAllowed(group, *entry);
      animator->CompletionEvent(group).Invoke();
    };
  };
  if (entries.size() > 1) {
    for (size_t i = 0; i < entries.size(); ++i) {
      AnimationData& entry = entries[i];
      entry.additionalOnCompleteCallback = nullptr;
      const bool last = i + 1 == entries.size();
      // A missing chain flag ends the group early. With entries A, B and C and the flag set on A
      // alone, A chains to B, B gets the end action, and C is not started by this play. On the
      // last entry the flag has no effect here.
      if (!last && entry.playNextAnimationOnComplete) {
        entry.animationToPlayOnCompletion = &entries[i + 1];
      } else {
        entry.animationToPlayOnCompletion = nullptr;
        entry.additionalOnCompleteCallback = groupEnd(&entry);
      }
    }
  } else {
    AnimationData& only = entries.front();
    // Clears a link that may remain from a play when the group still had more entries.
    only.animationToPlayOnCompletion = nullptr;
    const AnimationData* entry = &only;
    switch (group) {
      case Group::In:
        if (withCallback) {
          only.additionalOnCompleteCallback = groupEnd(entry);
        } else {
          // Played without a callback, a lone "in" entry starts the idle group but raises
          // no completion event.
          only.additionalOnCompleteCallback = [self, entry] {
            if (UIAnimator* animator = self.Get())
              animator->StartNextGroupIfAllowed(Group::In, *entry);
          };
        }
        break;
      case Group::Idle:
        only.additionalOnCompleteCallback = groupEnd(entry);
        break;
      case Group::Out:
        // No group follows out, so its end action only raises the event. A lone out entry played
        // without a callback gets no end action and raises nothing, whereas a group of several
        // entries raises the event in both forms.
        if (withCallback) {
          only.additionalOnCompleteCallback = [self] {
            if (UIAnimator* animator = self.Get()) animator->OnOutAnimationComplete.Invoke();
          };
        }
        break;
    }
  }
  // A callback passed with withCallback false is discarded.
  entries.front().Show(withCallback ? std::move(onCompleteCallback) : std::function<void()>{});
}

void UIAnimator::PlayInAnimation() {
  // The fallbacks cascade: with both in and idle empty, this call plays the out group.
  if (inAnimationData.empty()) {
    PlayIdleAnimation();
    return;
  }
  PlayGroup(Group::In, {}, false);
}

void UIAnimator::PlayInAnimation(std::function<void()> onCompleteCallback) {
  if (inAnimationData.empty()) {
    // The callback belongs to the in group and is not handed on, so it does not run when idle is
    // played in its place.
    PlayIdleAnimation();
    return;
  }
  PlayGroup(Group::In, std::move(onCompleteCallback), true);
}

void UIAnimator::PlayIdleAnimation() {
  if (idleAnimationData.empty()) {
    PlayOutAnimation();
    return;
  }
  PlayGroup(Group::Idle, {}, false);
}

void UIAnimator::PlayOutAnimation() { PlayGroup(Group::Out, {}, false); }

void UIAnimator::PlayOutAnimation(std::function<void()> onCompleteCallback) {
  PlayGroup(Group::Out, std::move(onCompleteCallback), true);
}

void UIAnimator::StopAllAnimations() {
  for (Group group : {Group::In, Group::Idle, Group::Out})
    for (AnimationData& entry : Entries(group)) entry.Stop();
}

void UIAnimator::ForceToEnd(Group group, std::function<void()> onCompleteCallback) {
  std::vector<AnimationData>& entries = Entries(group);
  if (entries.empty()) {
    Log::Error("UIAnimator on \"" + GetObject().Name() + "\" has no " +
               (group == Group::In ? "in" : "out") + " animation to force to its end.");
    return;
  }
  // Stopping comes first because it puts entries back to their start values; done after Show, it
  // would undo the jump.
  StopAllAnimations();
  ClaimEntries();
  AnimationData& last = entries.back();
  // With no duration the tween goes to its end value as soon as its delay, which still applies,
  // has passed. The zero is also what GetInDuration or GetOutDuration counts for this entry from
  // now on.
  last.duration = 0.0f;
  // An end action left by an earlier PlayGroup is still attached, and runs after this callback.
  last.Show(std::move(onCompleteCallback));
}

void UIAnimator::ForceInAnimationToEnd(std::function<void()> onCompleteCallback) {
  ForceToEnd(Group::In, std::move(onCompleteCallback));
}

void UIAnimator::ForceOutAnimationToEnd(std::function<void()> onCompleteCallback) {
  ForceToEnd(Group::Out, std::move(onCompleteCallback));
}

// An entry of 2 seconds that chains early at 0.25 adds 0.5, and a plain one of 1 second adds 1,
// giving 1.5. Entries are counted whether or not the chain reaches them, and loops are not
// multiplied in.
float UIAnimator::GroupDuration(const std::vector<AnimationData>& group) {
  float total = 0.0f;
  for (const AnimationData& entry : group) {
    if (entry.playNextAnimationOnComplete && entry.startBeforeComplete) {
      total += entry.duration * entry.percentageStart;
    } else {
      total += entry.duration;
    }
  }
  return total;
}

float UIAnimator::GetInDuration() const { return GroupDuration(inAnimationData); }
float UIAnimator::GetOutDuration() const { return GroupDuration(outAnimationData); }

}  // namespace ui
