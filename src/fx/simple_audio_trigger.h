#pragma once
// SimpleAudioTrigger: plays sounds when an animation asks for them. Clip events name the
// message: "PlayFootstep" plays footstepSound at the object's position, "Play3DSound"
// plays the event's text as a sound identifier at the object, "Play2DSound" plays it flat.
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/message_table.h"

namespace fx {

class SimpleAudioTrigger : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<SimpleAudioTrigger>& t) {
    t.Add("footstepSound", &SimpleAudioTrigger::footstepSound);
  }
  static void DescribeMessages(platform::MessageTable<SimpleAudioTrigger>& m) {
    m.Add("PlayFootstep", &SimpleAudioTrigger::PlayFootstep);
    m.Add("Play3DSound", &SimpleAudioTrigger::Play3DSound);
    m.Add("Play2DSound", &SimpleAudioTrigger::Play2DSound);
  }

  // The sound library's identifier of a footstep.
  std::string footstepSound = "Footstep";

  void PlayFootstep();
  void Play3DSound(std::string_view id);
  void Play2DSound(std::string_view id);
};

}  // namespace fx
