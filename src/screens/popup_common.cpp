/*
 * Gives the pop-ups their shared steps for opening and closing. A pop-up keeps the flags
 * SwapHeader returns and hands them to RestoreHeader when it closes, and a ClickHook stays
 * subscribed from Hook to Release. Missing objects, labels, groups and players are skipped, so
 * callers need not check for them.
 */
#include "screens/popup_common.h"

#include "core/service_slot.h"
#include "fx/sound_relation_player.h"
#include "platform/ui/canvas.h"
#include "ui/canvas_group_extension.h"
#include "ui/screen_manager.h"

namespace screens::popup {

ui::HeaderFlags SwapHeader(ui::HeaderFlags show) {
  ui::HeaderFlags previous = ui::HeaderFlags::Both;
  // Read before the change below, or the caller would get back its own flags.
  if (ui::ScreenManager::HasInstance())
    if (const ui::CurrencyHeaderBase* header = ui::ScreenManager::Instance()->CurrencyHeader())
      previous = static_cast<ui::HeaderFlags>(header->CurrentHeaderFlags());
  ui::ScreenManager::SetHeaderItemActive(show);
  return previous;
}

void RestoreHeader(ui::HeaderFlags flags) { ui::ScreenManager::SetHeaderItemActive(flags); }

void PlaySound(fx::AudioSoundRelationType relation) {
  if (relation == fx::AudioSoundRelationType::DO_NOT_PLAY_AUDIO) return;
  if (fx::ISoundRelationPlayer* audio = core::ServiceSlot<fx::ISoundRelationPlayer>::Current())
    audio->PlayAudio(relation);
}

void SetShown(platform::Object& root, platform::CanvasGroup* group, bool shown) {
  if (platform::Canvas* canvas = root.GetComponent<platform::Canvas>()) canvas->SetEnabled(shown);
  if (group) ui::SetCanvasGroupActive(*group, shown);
}

void ShowObject(const platform::Ref<platform::Object>& object, bool shown) {
  if (platform::Object* o = object.Get()) o->SetActive(shown);
}

void ShowLine(localisation::UILocLabelBase* label, localisation::LocIDs line,
              const std::string& subString) {
  if (label) label->SetCSVLineNo(line, std::vector<std::string>{subString});
}

void ClickHook::Hook(platform::Object* object, std::function<void()> action) {
  // Drops an earlier subscription first; overwriting its token would leave no way to remove it.
  Release();
  platform::Button* b = object ? object->GetComponent<platform::Button>() : nullptr;
  if (!b) return;
  token = b->onClick.Subscribe(std::move(action));
  button = b;
}

void ClickHook::Release() {
  if (platform::Button* b = button.Get()) b->onClick.Unsubscribe(token);
  // An empty button marks the hook as free, so a second Release does nothing.
  button = nullptr;
}

}  // namespace screens::popup
