#pragma once
// Sound relations: the roles through which the game plays its sounds (a button tick, the
// third count of the countdown, the menu music). The audio settings map each role to the
// sound library's identifiers; the interface names only the role.
#include "platform/engine/enum_names.h"

namespace fx {

enum class AudioSoundRelationType {
  DO_NOT_PLAY_AUDIO = 0,
  Mus_MainMenu = 1,
  Mus_Gameplay = 2,
  UI_In = 3,
  UI_Out = 4,
  UI_OFF = 5,
  UI_Start = 6,
  UI_Tick = 7,
  UI_Purchase = 8,
  UI_Custom = 9,
  UI_RaceCountdown3 = 10,
  UI_RaceCountdown2 = 11,
  UI_RaceCountdown1 = 12,
  UI_RaceCountDownGo = 13,
  SFX_Click = 14,
  TrainLoop = 15,
};

}  // namespace fx

#define SK_RELATION(V) SK_ENUM_VALUE(fx::AudioSoundRelationType, V)
SK_ENUM_NAMES(fx::AudioSoundRelationType, SK_RELATION(DO_NOT_PLAY_AUDIO), SK_RELATION(Mus_MainMenu),
              SK_RELATION(Mus_Gameplay), SK_RELATION(UI_In), SK_RELATION(UI_Out),
              SK_RELATION(UI_OFF), SK_RELATION(UI_Start), SK_RELATION(UI_Tick),
              SK_RELATION(UI_Purchase), SK_RELATION(UI_Custom), SK_RELATION(UI_RaceCountdown3),
              SK_RELATION(UI_RaceCountdown2), SK_RELATION(UI_RaceCountdown1),
              SK_RELATION(UI_RaceCountDownGo), SK_RELATION(SFX_Click), SK_RELATION(TrainLoop));
#undef SK_RELATION
