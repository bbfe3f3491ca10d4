/*
 * Fetches the current sound relation player afresh at each firing and hands it the configured
 * sound; with no player the firing stays silent.
 */
#include "course/path_audio_spawn_point_trigger.h"

#include "core/service_slot.h"
#include "fx/sound_relation_player.h"
#include "platform/engine/component_registry.h"

namespace course {

SK_REGISTER_COMPONENT(PathAudioSpawnPointTrigger);

void PathAudioSpawnPointTrigger::TriggerSpawn(ICourseCharacter&) {
  if (fx::ISoundRelationPlayer* player = core::ServiceSlot<fx::ISoundRelationPlayer>::Current())
    player->PlayAudio(audioToTrigger);
}

}  // namespace course
