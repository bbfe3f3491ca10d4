/*
 * Shows short texts that move and fade on a canvas, using a pool of labels. Spawn converts the
 * requested points to canvas positions, takes a label from FreeCallout, fills in its times and
 * looks and places it. Update then advances each running callout and hides it when its time is up.
 * Whether a pool entry is in use rests on its two times alone, so no separate free list is kept.
 */
#include "ui/text_callout_manager.h"

#include <algorithm>

#include "core/service_slot.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"

namespace ui {

SK_REGISTER_COMPONENT(TextCalloutManager);

using platform::Vector3;

// Makes this manager the localisation layer's callout service, whose messages arrive through
// SpawnScreenText; OnDestroy takes the registration back.
void TextCalloutManager::Initialise() {
  core::ServiceSlot<localisation::ITextCalloutService>::Register(*this, *this);
}

void TextCalloutManager::OnDestroy() {
  core::ServiceSlot<localisation::ITextCalloutService>::Unregister(*this);
}

std::optional<Vector3> TextCalloutManager::ToCanvas(CoordinatesType space, Vector3 position) const {
  const platform::RectTransform* canvas = calloutParent.Get();
  if (!canvas) return std::nullopt;
  const platform::Vector2 size{canvas->Width(), canvas->Height()};
  switch (space) {
    case CoordinatesType::UICamera_Canvas:
      return position;
    case CoordinatesType::UICamera_Screen:
      // Moves the origin from the bottom-left corner to the centre: on a canvas of 1000 by 600,
      // (0, 0) becomes (-500, -300) and (500, 300) becomes (0, 0).
      return Vector3{position.x - size.x * 0.5f, position.y - size.y * 0.5f, 0.0f};
    case CoordinatesType::GameCamera_World: {
      const platform::Camera* camera = platform::Camera::Main();
      if (!camera) return std::nullopt;
      // The point is projected once, when the callout is spawned, so the callout does not follow
      // it if the camera moves later.
      const Vector3 screen = camera->WorldToScreenPoint(position, size);
      if (screen.z < 0.0f) return std::nullopt;  // behind the camera
      return Vector3{screen.x - size.x * 0.5f, screen.y - size.y * 0.5f, 0.0f};
    }
  }
  return std::nullopt;
}

void TextCalloutManager::Spawn(localisation::LocIDs locId, std::vector<std::string> substrings,
                               const Request& request) {
  if (locId == localisation::LocIDs::None) return;
  Spawn(localisation::LocManager::Get(locId, std::move(substrings)), request);
}

void TextCalloutManager::Spawn(const std::string& text, const Request& request) {
  if (text.empty()) return;
  if (request.displayTime && !(*request.displayTime > 0.0f)) return;  // 0, negative or NaN
  if (!calloutParent) return;
  // A missing start is the zero point of the spawn space: the centre for the canvas space, the
  // bottom-left corner for the screen space.
  const Vector3 given = request.startDisplayPos.value_or(Vector3{});
  const std::optional<Vector3> start = ToCanvas(request.spawnSpace, given);
  if (!start) return;  // a world point the camera cannot show
  std::optional<Vector3> end;
  // An end that cannot be converted does not cancel the callout; it falls back to the default end
  // below.
  if (request.endDisplayPos) end = ToCanvas(request.targetSpace, *request.endDisplayPos);
  CalloutData* callout = FreeCallout();
  if (!callout) return;
  callout->startPos = *start;
  // The default end is a fixed canvas height, not a distance: with 829, a start at y 100 travels
  // 729 units while x stays the same.
  callout->endPos = end.value_or(Vector3{start->x, defaultVerticalEndPos, start->z});
  callout->currentDisplayTime = 0.0f;
  callout->endDisplayTime = request.displayTime.value_or(defaultDisplayTime);
  platform::UiText* label = callout->label.Get();
  // Scale, colour and text are set on every spawn, because a reused label still carries those of
  // its last callout.
  const float scale = request.textScale.value_or(defaultTextScale);
  label->GetTransform().SetLocalScale({scale, scale, scale});
  label->SetColor(request.textColour.value_or(defaultTextColour));
  label->SetText(text);
  label->GetObject().SetActive(true);
  // Places it at time 0, so a reused label does not show for a frame where its last callout ended,
  // faded out.
  Place(*callout);
}

// Needs calloutParent to be set, which Spawn checks first. The pointer leads into the pool vector
// and may dangle once another entry is added, so it must not be kept.
TextCalloutManager::CalloutData* TextCalloutManager::FreeCallout() {
  for (CalloutData& callout : calloutsPool)
    if (!callout.IsActive() && callout.label && callout.group) return &callout;
  platform::RectTransform* parent = calloutParent.Get();
  platform::Object* made = platform::Object::Create("Callout", &parent->GetObject().GetTransform());
  auto* rect = made->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({900.0f, textFontSize * 1.6f});
  auto* group = made->AddComponent<platform::CanvasGroup>();
  // Keeps the callout from catching presses meant for the interface beneath it.
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  auto* label = made->AddComponent<platform::UiText>();
  label->SetFontSize(textFontSize);
  label->SetBold(true);
  label->outlineWidth = 4.0f;
  label->SetRaycastTarget(false);
  // Both times start at 0, so the entry counts as free until Spawn sets its end time.
  CalloutData entry;
  entry.label = label;
  entry.group = group;
  calloutsPool.push_back(entry);
  return &calloutsPool.back();
}

void TextCalloutManager::Place(CalloutData& callout) const {
  const float share =
      callout.endDisplayTime > 0.0f
          ? std::clamp(callout.currentDisplayTime / callout.endDisplayTime, 0.0f, 1.0f)
          : 1.0f;
  // Halfway through the time, share 0.5 gives 1 - 0.125 = 0.875 of the path, with the label still
  // opaque; at 0.75 its alpha is 0.5.
  const float eased = 1.0f - (1.0f - share) * (1.0f - share) * (1.0f - share);  // ease out
  const Vector3 at = callout.startPos + (callout.endPos - callout.startPos) * eased;
  if (platform::UiText* label = callout.label.Get())
    if (auto* rect = label->GetObject().GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({at.x, at.y});
  // Fully shown for the first half, fading out over the second.
  if (platform::CanvasGroup* group = callout.group.Get())
    group->SetAlpha(std::clamp(2.0f - 2.0f * share, 0.0f, 1.0f));
}

void TextCalloutManager::Update() {
  const float dt = platform::Time::DeltaTime();
  for (CalloutData& callout : calloutsPool) {
    if (!callout.IsActive()) continue;
    callout.currentDisplayTime += dt;
    // Checked again after adding the frame's time, so a callout is hidden once, on the frame it
    // runs out. With an end of 1.0 and frames of 0.4, it is placed at 0.4 and 0.8 and hidden at
    // 1.2.
    if (callout.IsActive()) {
      Place(callout);
    } else if (platform::UiText* label = callout.label.Get()) {
      label->GetObject().SetActive(false);
    }
  }
}

int TextCalloutManager::ActiveCount() const {
  return static_cast<int>(std::count_if(calloutsPool.begin(), calloutsPool.end(),
                                        [](const CalloutData& c) { return c.IsActive(); }));
}

}  // namespace ui
