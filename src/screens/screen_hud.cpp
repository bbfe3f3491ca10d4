#include "screens/screen_hud.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/ui_canvas.h"
#include "race/level_gameplay.h"
#include "screens/screen_layout.h"
#include "ui/event_system.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenHUD);

using platform::Color;
using platform::UiCanvas;
using platform::UiRect;

std::string ScreenHUD::PlaceText(int place, int racers) {
  if (place <= 0 || racers <= 0) return "";
  return OrdinalText(place) + " / " + std::to_string(racers);
}

std::string ScreenHUD::OrdinalText(int place) {
  if (place <= 0) return "";
  const int lastTwo = place % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (place % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(place) + suffix;
}

ScreenHUD::State ScreenHUD::Current() {
  State state;
  const race::LevelGameplay* level = race::LevelGameplay::Instance();
  if (!level) return state;
  for (const auto& ref : level->AllBeans()) {
    const racers::PathFollower* racer = ref.Get();
    if (!racer) continue;
    ++state.racers;
    if (racer->IsPlayer()) {
      state.progress = racer->PercentageTravelledOnCurrentPath();
      state.place = racer->PodiumPosition();
      state.finished = racer->HasFinishedRace();
    }
  }
  return state;
}

ScreenHUD::Rect ScreenHUD::PauseButtonRect(platform::Vector2 canvasSize) const {
  return {canvasSize.x - margin - pauseButtonSize, margin, pauseButtonSize, pauseButtonSize};
}

void ScreenHUD::Initialise() {
  ui::ScreenBase::Initialise();
  drawToken = UiCanvas::OnDraw().Subscribe([this](UiCanvas& canvas) {
    if (IsEnabled()) Draw(canvas, Current());
  });
  subscribed = true;
  if (!PauseButton())
    platform::Log::Warning("ScreenHUD: no pause button object named \"" + pauseButtonName +
                           "\" under " + GetObject().Name());
}

void ScreenHUD::OnDestroy() {
  if (subscribed) UiCanvas::OnDraw().Unsubscribe(drawToken);
  subscribed = false;
}

platform::Object* ScreenHUD::PauseButton() const {
  platform::Transform* found = GetTransform().Find(pauseButtonName);
  return found ? &found->GetObject() : nullptr;
}

void ScreenHUD::PlacePauseButton() {
  platform::Object* button = PauseButton();
  if (!button) return;
  ui::RaycastTarget* target = button->GetComponent<ui::RaycastTarget>();
  if (!target) return;
  const Rect r = PauseButtonRect(CanvasSize());
  PlaceTarget(*target, r.x, r.y, r.width, r.height);
}

void ScreenHUD::Enable() {
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  PlacePauseButton();
  if (platform::Object* button = PauseButton()) button->SetActive(true);
}

void ScreenHUD::Disable() {
  ui::ScreenBase::Disable();
  if (platform::Object* button = PauseButton()) button->SetActive(false);
}

void ScreenHUD::UpdateScreen() {
  PlacePauseButton();
  // A tap is a press that began on the button and ends over it.
  if (!platform::Input::GetMouseButtonUp(0)) return;
  const ui::EventSystem* events = ui::EventSystem::Current();
  platform::Object* button = PauseButton();
  if (!events || !button || events->CurrentSelectedGameObject() != button) return;
  const ui::RaycastTarget* target = button->GetComponent<ui::RaycastTarget>();
  if (target && target->Contains(platform::Input::MousePosition())) ButtonEvent_Pause();
}

void ScreenHUD::ButtonEvent_Pause() { Pause_OnPress.Invoke(); }

void ScreenHUD::Draw(UiCanvas& canvas, const State& state) const {
  const float width = canvas.Size().x;
  const Color white{1, 1, 1, 1};
  const Color shadow{0.08f, 0.1f, 0.22f, 0.28f};

  // The course map: a rounded track across the top, left of the pause button.
  const Rect pause = PauseButtonRect(canvas.Size());
  const float trackLeft = margin + 24.0f;
  const float trackRight = pause.x - 56.0f;
  const UiRect track{trackLeft, margin + pauseButtonSize * 0.5f - 24.0f,
                     std::max(100.0f, trackRight - trackLeft), 48.0f};
  canvas.FillRoundedRect({track.x - 14, track.y - 10, track.width + 28, track.height + 28}, 36.0f,
                         shadow);
  canvas.FillRoundedRect({track.x - 14, track.y - 14, track.width + 28, track.height + 28}, 36.0f,
                         white);
  canvas.FillRoundedRect(track, 24.0f, {0.86f, 0.88f, 0.94f, 1.0f});
  const float progress = std::clamp(state.progress, 0.0f, 1.0f);
  if (progress > 0.0f)
    canvas.FillRoundedRect(
        {track.x, track.y, std::max(track.height, track.width * progress), track.height}, 24.0f,
        accentColor);
  // The finish: a chequered flag post at the end of the track.
  const float flagX = track.x + track.width - 8.0f;
  canvas.FillRoundedRect({flagX - 6, track.y - 34, 12, track.height + 50}, 6.0f, inkColor);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      canvas.FillRect({flagX + 6 + col * 16.0f, track.y - 34 + row * 16.0f, 16, 16},
                      (row + col) % 2 ? white : inkColor);
  // The player's bean riding the track.
  const float iconSize = 84.0f;
  const UiRect bean{
      track.x + (track.width - track.height) * progress + track.height * 0.5f - iconSize * 0.5f,
      track.y + track.height * 0.5f - iconSize * 0.5f, iconSize, iconSize};
  if (const platform::UiSprite* sprite = Icon())
    canvas.DrawSprite(bean, *sprite);
  else
    canvas.FillRoundedRect(bean, iconSize * 0.5f, accentColor);

  // The pause button: a raised rounded square in the accent with two white bars.
  canvas.FillRoundedRect({pause.x, pause.y + 10, pause.width, pause.height}, 40.0f, shadow);
  canvas.FillRoundedRect({pause.x, pause.y + 8, pause.width, pause.height - 8}, 40.0f,
                         {accentColor.r * 0.72f, accentColor.g * 0.72f, accentColor.b * 0.72f, 1});
  canvas.FillRoundedRect({pause.x, pause.y, pause.width, pause.height - 10}, 40.0f, accentColor);
  const float barW = pause.width * 0.14f, barH = pause.height * 0.42f;
  const float barY = pause.y + (pause.height - 10 - barH) * 0.5f;
  for (float cx : {pause.x + pause.width * 0.37f, pause.x + pause.width * 0.63f})
    canvas.FillRoundedRect({cx - barW * 0.5f, barY, barW, barH}, barW * 0.4f, white);

  // The live place, in a white pill under the map.
  const std::string place = PlaceText(state.place, state.racers);
  if (!place.empty() && !state.finished) {
    const float size = 80.0f;
    const float textWidth = canvas.MeasureText(place, size);
    const UiRect pill{trackLeft - 14, pause.y + pause.height + 28.0f, textWidth + 72.0f, 116.0f};
    canvas.FillRoundedRect({pill.x, pill.y + 8, pill.width, pill.height}, 58.0f, shadow);
    canvas.FillRoundedRect(pill, 58.0f, white);
    canvas.DrawText({pill.x + 36.0f, pill.y + 86.0f}, place, size, inkColor);
  }
  // Over the line: the place big in the middle, gold for a win.
  if (state.finished && state.place > 0) {
    const std::string text = OrdinalText(state.place);
    const float size = 300.0f, y = canvas.Size().y * 0.3f, o = size / 40.0f;
    const Color fill = state.place == 1 ? Color{1.0f, 0.8f, 0.2f, 1.0f} : Color{0.55f, 0.8f, 1, 1};
    canvas.DrawText({width * 0.5f + o, y + o * 1.5f}, text, size, shadow, UiCanvas::Align::Center);
    for (const auto& [dx, dy] : {std::pair{-o, 0.0f}, {o, 0.0f}, {0.0f, -o}, {0.0f, o}})
      canvas.DrawText({width * 0.5f + dx, y + dy}, text, size, inkColor, UiCanvas::Align::Center);
    canvas.DrawText({width * 0.5f, y}, text, size, fill, UiCanvas::Align::Center);
  }
}

const platform::UiSprite* ScreenHUD::Icon() const {
  if (!iconTried && !progressIcon.empty()) {
    iconTried = true;
    std::string error;
    icon = platform::UiSprite::Load(platform::Content::Root() / progressIcon, error);
    if (!icon) platform::Log::Warning("ScreenHUD: field \"progressIcon\": " + error);
  }
  return icon.get();
}

}  // namespace screens
