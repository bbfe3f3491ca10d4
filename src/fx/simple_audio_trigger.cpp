/*
 * Passes animation messages on to the audio library: footstep and 3D sounds play at the object's
 * current position, 2D ones without a position, and an empty identifier plays nothing.
 */
#include "fx/simple_audio_trigger.h"

#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"

namespace fx {

SK_REGISTER_COMPONENT(SimpleAudioTrigger);

void SimpleAudioTrigger::PlayFootstep() { Play3DSound(footstepSound); }

void SimpleAudioTrigger::Play3DSound(std::string_view id) {
  if (!id.empty()) platform::Audio::Play(id, GetTransform().Position());
}

void SimpleAudioTrigger::Play2DSound(std::string_view id) {
  if (!id.empty()) platform::Audio::Play(id);
}

}  // namespace fx
