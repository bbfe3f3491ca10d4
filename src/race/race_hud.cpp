/*
 * Draws the race display over the game: progress bar, place, countdown words and finishing place.
 * Update keeps two clocks, one for the running countdown and one for the time since it ended. On
 * each canvas draw, Current combines them with what the level and its racers report into a State,
 * and Draw paints from that snapshot. The draw callback is subscribed only between OnEnable and
 * OnDisable.
 */
#include "race/race_hud.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/render/ui_canvas.h"
#include "race/level_gameplay.h"

namespace race {

SK_REGISTER_COMPONENT(RaceHud);

namespace {
// The share of "GO!"'s time over which it fades out.
constexpr float kGoFadeShare = 0.35f;
}  // namespace

using platform::Color;
using platform::UiCanvas;
using platform::UiRect;

// Rounds up, so 2.4 seconds left shows "3", and the floor of 1 keeps "0" from appearing while the
// level still counts. A negative sinceStart means no countdown has ended yet, which gives no text.
std::string RaceHud::CountdownText(const State& state, float goDuration) {
  if (state.countingDown) {
    const int left = std::max(1, static_cast<int>(std::ceil(state.countdownLeft - 1e-4f)));
    return std::to_string(left);
  }
  if (state.sinceStart >= 0.0f && state.sinceStart < goDuration) return "GO!";
  return "";
}

std::string RaceHud::PlaceText(int place, int racers) {
  if (place <= 0 || racers <= 0) return "";
  return OrdinalText(place) + " / " + std::to_string(racers);
}

std::string RaceHud::OrdinalText(int place) {
  if (place <= 0) return "";
  const int lastTwo = place % 100;
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" in every hundred: 112 has last two digits 12 and gives "112th", while
  // 22 goes on to the switch and gives "22nd".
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

void RaceHud::Draw(UiCanvas& canvas, const State& state) const {
  const float width = canvas.Size().x;
  const Color ink{0.16f, 0.18f, 0.32f, 1.0f};
  const Color shadow{0.1f, 0.12f, 0.25f, 0.35f};

  // Progress: a rounded track across the top with the player's share filled.
  const float barWidth = std::min(width - 160.0f, 820.0f);
  // On a canvas 1080 wide the bar is capped at 820, so it starts at x = 130.
  const UiRect track{(width - barWidth) * 0.5f, 70.0f, barWidth, 44.0f};
  canvas.FillRoundedRect({track.x - 6, track.y - 6, track.width + 12, track.height + 12}, 28.0f,
                         {1, 1, 1, 0.85f});
  canvas.FillRoundedRect(track, 22.0f, {0.84f, 0.86f, 0.93f, 1.0f});
  const float progress = std::clamp(state.progress, 0.0f, 1.0f);
  // The fill is never narrower than the bar is high, which leaves room for its round ends: at 3%
  // of 820 the share alone would be 24.6, so 44 is drawn. Zero progress draws no fill.
  if (progress > 0.0f)
    canvas.FillRoundedRect(
        {track.x, track.y, std::max(track.height, track.width * progress), track.height}, 22.0f,
        {1.0f, 0.68f, 0.16f, 1.0f});
  // The finish flag at the end of the track.
  canvas.FillRoundedRect({track.x + track.width - 14, track.y - 14, 28, track.height + 28}, 10.0f,
                         ink);
  // The player's bean riding the bar.
  const float iconSize = 76.0f;
  // The icon's centre travels between points half a bar height in from each end. On a bar 820 wide
  // and 44 high, that is from 22 to 798, with 410 at half progress.
  const UiRect icon{
      track.x + (track.width - track.height) * progress + track.height * 0.5f - iconSize * 0.5f,
      track.y + track.height * 0.5f - iconSize * 0.5f, iconSize, iconSize};
  if (const platform::UiSprite* sprite = Icon())
    canvas.DrawSprite(icon, *sprite);
  else
    canvas.FillRoundedRect(icon, iconSize * 0.5f, {1.0f, 0.68f, 0.16f, 1.0f});

  // Place, under the bar on the left.
  const std::string place = PlaceText(state.place, state.racers);
  if (!place.empty()) {
    const float size = 84.0f;
    const float textWidth = canvas.MeasureText(place, size);
    const UiRect pill{track.x, track.y + track.height + 30.0f, textWidth + 64.0f, 112.0f};
    canvas.FillRoundedRect(pill, 40.0f, {1, 1, 1, 0.9f});
    canvas.DrawText({pill.x + 32.0f, pill.y + 84.0f}, place, size, ink);
  }

  // Big outlined words in the middle: the countdown, or the place at the finish.
  auto bigText = [&](const std::string& text, float size, float y, Color fill) {
    // The outline is four ink copies shifted by o, and the fill must come last to cover their
    // middle. Scaling o with the size keeps the proportions: at size 360 it is 8, with the shadow
    // 10 right and 12 down.
    const float o = size / 45.0f;
    canvas.DrawText({width * 0.5f + o * 1.25f, y + o * 1.5f}, text, size, shadow,
                    UiCanvas::Align::Center);
    for (const auto& [dx, dy] : {std::pair{-o, 0.0f}, {o, 0.0f}, {0.0f, -o}, {0.0f, o}})
      canvas.DrawText({width * 0.5f + dx, y + dy}, text, size, ink, UiCanvas::Align::Center);
    canvas.DrawText({width * 0.5f, y}, text, size, fill, UiCanvas::Align::Center);
  };
  // Countdown text takes precedence over the finishing place, so the two never overlap in the
  // middle.
  const std::string countdown = CountdownText(state, goDuration);
  if (!countdown.empty()) {
    // "GO!" fades out over the last part of its time.
    const bool go = countdown == "GO!";
    // goLeft is the share of the time remaining. With a goDuration of 1 second, "GO!" stays opaque
    // until 0.65 seconds, where goLeft is 0.35, and is at half alpha at 0.825. The check avoids
    // dividing by zero.
    const float goLeft = goDuration > 0.0f ? 1.0f - state.sinceStart / goDuration : 0.0f;
    canvas.PushGroupAlpha(go ? std::clamp(goLeft / kGoFadeShare, 0.0f, 1.0f) : 1.0f);
    const Color fill = go ? Color{0.35f, 0.85f, 0.35f, 1.0f} : Color{1.0f, 0.8f, 0.2f, 1.0f};
    bigText(countdown, 360.0f, canvas.Size().y * 0.42f, fill);
    canvas.PopGroupAlpha();
  } else if (state.finished && state.place > 0) {
    const Color fill =
        state.place == 1 ? Color{1.0f, 0.8f, 0.2f, 1.0f} : Color{0.55f, 0.8f, 1.0f, 1.0f};
    bigText(OrdinalText(state.place), 300.0f, canvas.Size().y * 0.3f, fill);
  }
}

RaceHud::State RaceHud::Current() const {
  State state;
  const LevelGameplay* level = LevelGameplay::Instance();
  if (!level) return state;
  state.countingDown = level->IsCountingDown();
  // Mixes the level's configured length with this class's own clock; the clamp holds it at zero if
  // that clock runs slightly past the end.
  state.countdownLeft = std::max(0.0f, level->countdownTime - countdownElapsed);
  state.sinceStart = sinceStart;
  int racers = 0;
  for (const auto& ref : level->AllBeans()) {
    const racers::PathFollower* racer = ref.Get();
    if (!racer) continue;
    // Counts the player too, so the total matches the range of places shown beside it.
    ++racers;
    if (racer->IsPlayer()) {
      state.progress = racer->PercentageTravelledOnCurrentPath();
      state.place = racer->PodiumPosition();
      state.finished = racer->HasFinishedRace();
    }
  }
  state.racers = racers;
  return state;
}

RaceHud* RaceHud::AddToLevel() {
  LevelGameplay* level = LevelGameplay::Instance();
  if (!level) return nullptr;
  // Repeated calls return the display already on the level, so it is not drawn twice.
  if (auto* hud = level->GetComponent<RaceHud>()) return hud;
  return level->GetObject().AddComponent<RaceHud>();
}

void RaceHud::OnEnable() {
  if (subscribed) return;
  drawToken = UiCanvas::OnDraw().Subscribe([this](UiCanvas& canvas) { Draw(canvas, Current()); });
  subscribed = true;
}

// The callback captures this object, so it must be removed before the object goes away; the flag
// keeps subscribing and unsubscribing paired.
void RaceHud::OnDisable() {
  if (!subscribed) return;
  UiCanvas::OnDraw().Unsubscribe(drawToken);
  subscribed = false;
}

void RaceHud::Update() {
  // The level keeps its countdown to itself: follow it by the same scaled time.
  const LevelGameplay* level = LevelGameplay::Instance();
  const bool counting = level && level->IsCountingDown();
  // Restarts the clock only on the frame where counting is first seen, so a later countdown would
  // start from zero as well.
  if (counting && !wasCounting) countdownElapsed = 0.0f;
  if (counting) countdownElapsed += platform::Time::DeltaTime();
  // The frame that sees the countdown end sets sinceStart to 0, which starts "GO!"; from then on
  // it grows by each frame's time.
  if (!counting && wasCounting)
    sinceStart = 0.0f;
  else if (sinceStart >= 0.0f)
    sinceStart += platform::Time::DeltaTime();
  // Before the first start the elapsed time is held at zero, so the time left reads as the full
  // countdown.
  if (level && !counting && !level->IsGameplayActive() && sinceStart < 0.0f)
    countdownElapsed = 0.0f;
  wasCounting = counting;
}

const platform::UiSprite* RaceHud::Icon() const {
  // The load is tried once, even if it fails, so a bad path logs one warning rather than one per
  // draw, and Draw falls back to a plain disc. An empty path does not use up the attempt.
  if (!iconTried && !progressIcon.empty()) {
    iconTried = true;
    std::string error;
    icon = platform::UiSprite::Load(platform::Content::Root() / progressIcon, error);
    if (!icon) platform::Log::Warning("RaceHud: field \"progressIcon\": " + error);
  }
  return icon.get();
}

}  // namespace race
