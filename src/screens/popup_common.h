#pragma once
// What the pop-ups (text, confirmation, rewards, loading) share: they lie above every
// screen in canvases of their own, hide or change the currency header while open and put
// it back after, play their opening sound and show through a canvas group.
#include <functional>
#include <string>
#include <vector>

#include "fx/audio_sound_relation_type.h"
#include "localisation/loc_ids.h"
#include "localisation/ui_loc_label_base.h"
#include "platform/engine/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "ui/header_flags.h"

namespace screens::popup {

// The currency header's items now (Both when there is no header), then shows `show`.
ui::HeaderFlags SwapHeader(ui::HeaderFlags show);
// Shows the header items of `flags` again.
void RestoreHeader(ui::HeaderFlags flags);
// Plays the relation unless it is DO_NOT_PLAY_AUDIO (nothing without an audio player).
void PlaySound(fx::AudioSoundRelationType relation);
// Shows or hides the pop-up: its own canvas (so a closed pop-up costs nothing to draw) and
// its canvas group.
void SetShown(platform::Object& root, platform::CanvasGroup* group, bool shown);
// Activates or deactivates the object, when there is one.
void ShowObject(const platform::Ref<platform::Object>& object, bool shown);
// `label` shows `line` with `subString` as its one substitution.
void ShowLine(localisation::UILocLabelBase* label, localisation::LocIDs line,
              const std::string& subString);
// Calls `action` when the button on `object` is clicked; the token lets it go again.
struct ClickHook {
  platform::Ref<platform::Button> button;
  platform::EventToken token;
  void Hook(platform::Object* object, std::function<void()> action);
  void Release();
};

}  // namespace screens::popup
