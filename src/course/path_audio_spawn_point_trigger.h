#pragma once
// A spawn point that plays a sound relation when it fires (a whoosh as a racer passes).
#include "course/interactable_spawn_point_base.h"
#include "fx/audio_sound_relation_type.h"

namespace course {

class PathAudioSpawnPointTrigger : public InteractableSpawnPointBase {
 public:
  static void DescribeFields(platform::FieldTable<PathAudioSpawnPointTrigger>& t) {
    InteractableOnPathBase::DescribeFields(t);
    t.Add("activationType", &PathAudioSpawnPointTrigger::activationType);
    t.Add("audioToTrigger", &PathAudioSpawnPointTrigger::audioToTrigger);
  }

  SpawnActivationType spawnActivationType() const override { return activationType; }
  // Plays audioToTrigger through the audio selection manager (nothing without one).
  void TriggerSpawn(ICourseCharacter& invokingCharacter) override;

  SpawnActivationType activationType = SpawnActivationType::EveryCharacterAlways;
  fx::AudioSoundRelationType audioToTrigger = fx::AudioSoundRelationType::SFX_Click;
};

}  // namespace course
