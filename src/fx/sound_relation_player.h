#pragma once
// ISoundRelationPlayer: what the interface needs of the audio selection manager — play and
// stop a sound relation. The manager registers itself in core::ServiceSlot<ISoundRelationPlayer>;
// while none is registered, screens and animations play nothing.
#include "fx/audio_sound_relation_type.h"

namespace fx {

class ISoundRelationPlayer {
 public:
  virtual ~ISoundRelationPlayer() = default;
  // Plays the relation's first sound; DO_NOT_PLAY_AUDIO plays nothing.
  virtual void PlayAudio(AudioSoundRelationType relation) = 0;
  // Stops every sound of the relation; whether any was playing.
  virtual bool StopAudio(AudioSoundRelationType relation) = 0;
};

}  // namespace fx
