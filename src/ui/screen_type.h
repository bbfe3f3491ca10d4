/*
 * Numbers the full screens and gives each value a name through the enum name table.
 */
#pragma once
#include "platform/engine/enum_names.h"

namespace ui {

// Every full screen of the game, the key of the screen manager's registry.
enum class ScreenType {
  // ScreenManager::EnableScreen ignores Invalid altogether, while None can still close the active
  // screen.
  Invalid = -1,
  None = 0,
  ScreenTitle = 1,
  ScreenMainMenu = 2,
  ScreenSettings = 3,
  ScreenCredits = 4,
  ScreenRaceSelect = 5,
  ScreenBeanSelect = 6,
  ScreenGoals = 7,
  ScreenStore = 8,
  ScreenHUD = 9,
  ScreenPause = 10,
  ScreenPreStartOfRound = 11,
  ScreenStartOfRound = 12,
  ScreenPreEndOfRound = 13,
  ScreenEndOfRound = 14,
  ScreenRaceRandomiser = 15,
  // One past the last screen, 15 + 1; a new screen goes before it and raises it.
  Count = 16,
};

}  // namespace ui

#define SK_SCREEN(V) SK_ENUM_VALUE(ui::ScreenType, V)
// The list is kept by hand, so a value added to the enum needs its entry here too.
SK_ENUM_NAMES(ui::ScreenType, SK_SCREEN(Invalid), SK_SCREEN(None), SK_SCREEN(ScreenTitle),
              SK_SCREEN(ScreenMainMenu), SK_SCREEN(ScreenSettings), SK_SCREEN(ScreenCredits),
              SK_SCREEN(ScreenRaceSelect), SK_SCREEN(ScreenBeanSelect), SK_SCREEN(ScreenGoals),
              SK_SCREEN(ScreenStore), SK_SCREEN(ScreenHUD), SK_SCREEN(ScreenPause),
              SK_SCREEN(ScreenPreStartOfRound), SK_SCREEN(ScreenStartOfRound),
              SK_SCREEN(ScreenPreEndOfRound), SK_SCREEN(ScreenEndOfRound),
              SK_SCREEN(ScreenRaceRandomiser), SK_SCREEN(Count));
#undef SK_SCREEN
