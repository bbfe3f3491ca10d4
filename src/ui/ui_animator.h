#pragma once
// UIAnimator: an interface element's entrance ("in"), looping idle motion ("idle") and
// exit ("out"), each a group of tween descriptions played through the tween library.
// Within a group an entry can chain the next (after it, or part-way through it); the last
// entry of a group can start the next group, so in → idle → out runs end to end without
// code. Screens play the "in" group of their animators when they are enabled.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fx/audio_sound_relation_type.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/vector3.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_animation_type.h"

namespace ui {

class UIAnimator : public platform::Component {
 public:
  // One tween of one property of one interface rectangle.
  struct AnimationData {
    static void DescribeFields(platform::FieldTable<AnimationData>& t);

    // Starts the entry: resets the target to its start value and runs the tween; when it
    // completes (never for a looping entry) `onCompleteAction`, the completion sound, the
    // chained entry and the animator's own callback run, in that order.
    void Show(std::function<void()> onCompleteAction);
    // Puts the target back to the entry's start value.
    void ResetState();
    // Forgets the running tween (the library keeps running it) and resets the target.
    void Stop();
    // Creates the entry's tween; false when it made none (type None, no target, a fade
    // without a canvas group).
    bool HandleTween();

    // Configured in content.
    platform::Ref<platform::RectTransform> rectTransform;  // the target
    // Faded by Fade; switched on when any other type shows.
    platform::Ref<platform::CanvasGroup> canvasGroup;
    std::string AnimationName;  // names the entry in error messages
    UIAnimationType animationType = UIAnimationType::None;
    // NotUsed (the default) eases linearly.
    platform::EaseType easeType = platform::EaseType::NotUsed;
    float duration = 0.0f;
    float delay = 0.0f;
    bool loop = false;
    int loopCount = -1;  // 0 or less: endless
    platform::LoopType loopType = platform::LoopType::Restart;
    bool pingpong = false;
    bool hasAudio = false;
    fx::AudioSoundRelationType onShowAudio = fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO;
    fx::AudioSoundRelationType onShowCompleteAudio = fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO;
    // As the last entry of its group, start the next group when done.
    bool playNextAnimationGroupOnComplete = true;
    // Start the chained entry at percentageStart of this one instead of at its end.
    bool startBeforeComplete = false;
    // Chain the next entry of the group.
    bool playNextAnimationOnComplete = false;
    bool playNextAnimationBeforeLoopEnd = false;
    float percentageStart = 0.0f;  // 0 … 1
    platform::Vector3 from;
    platform::Vector3 to;

    // Set by the animator.
    std::function<void()> additionalOnCompleteCallback;
    AnimationData* animationToPlayOnCompletion = nullptr;
    platform::Vector3 startingTo;
    platform::Vector3 startingFrom;
    platform::TweenHandle tweenObject;  // the running tween, if any
    // The animator holding the entry: once it is gone, a tween still running does not
    // start the entries chained to it.
    std::weak_ptr<const char> ownerLifetime;
    bool hasOwner = false;

   private:
    // Wraps a completion action so that it does nothing once the owner is gone.
    std::function<void()> Guarded(std::function<void()> action) const;
  };

  static void DescribeFields(platform::FieldTable<UIAnimator>& t);

  // The "in" group; an empty one plays the idle group instead. With a callback, it runs
  // when the group's first entry completes.
  void PlayInAnimation();
  void PlayInAnimation(std::function<void()> onCompleteCallback);
  // The idle group; an empty one plays the out group instead.
  void PlayIdleAnimation();
  // The out group; an empty one does nothing.
  void PlayOutAnimation();
  void PlayOutAnimation(std::function<void()> onCompleteCallback);
  // Stop() on every entry: in, idle, out.
  void StopAllAnimations();
  // Stops everything, then jumps the group's last entry to its end value (its duration
  // becomes 0 for good) and runs the callback when it is there.
  void ForceInAnimationToEnd(std::function<void()> onCompleteCallback);
  void ForceOutAnimationToEnd(std::function<void()> onCompleteCallback);
  // The seconds a group takes: the entries' durations (an entry that starts its chained
  // entry early counts up to that point); delays are not counted.
  float GetInDuration() const;
  float GetOutDuration() const;
  // Cancels every running tween.
  void ResetTween() { CancelAllTweens(); }
  static void CancelAllTweens();

  // Configured in content.
  std::vector<AnimationData> inAnimationData;
  std::vector<AnimationData> idleAnimationData;
  std::vector<AnimationData> outAnimationData;

  platform::Event<> OnInAnimationComplete;
  platform::Event<> OnIdleAnimationComplete;
  platform::Event<> OnOutAnimationComplete;

 private:
  enum class Group { In, Idle, Out };
  std::vector<AnimationData>& Entries(Group group);
  // The group after `group`, or nullptr after out.
  std::vector<AnimationData>* NextGroup(Group group);
  platform::Event<>& CompletionEvent(Group group);
  // Plays a group; `onCompleteCallback` (when given) goes to its first entry's Show.
  void PlayGroup(Group group, std::function<void()> onCompleteCallback, bool withCallback);
  // Starts the next group when the entry allows it and the next group can start.
  void StartNextGroupIfAllowed(Group group, const AnimationData& entry);
  void ForceToEnd(Group group, std::function<void()> onCompleteCallback);
  static float GroupDuration(const std::vector<AnimationData>& group);
  // Tells every entry that it belongs to this animator.
  void ClaimEntries();

  std::shared_ptr<const char> lifetime = std::make_shared<const char>('\0');
};

}  // namespace ui
