/*
 * Flies icons across the fly-out layer, by default to the currency header, and reports each
 * landing with the value the icon carried. Spawn splits an amount into queue entries whose start,
 * target and random curve are already fixed. Update starts queued entries at timed intervals,
 * moves the icons in flight and hands landed ones to Recycle, which pools them for
 * GetOrCreateFlyout to reuse. Positions are in the layer's own space, measured from its centre.
 * Bind ties Spawn to the currency manager's fly-out event.
 */
#include "progression/flyout_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "progression/currency_header.h"
#include "progression/currency_manager.h"
#include "ui/screen_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(FlyoutManager);

using platform::Vector3;

void FlyoutManager::DescribeFields(platform::FieldTable<FlyoutManager>& t) {
  // The flight times start above 0 because UpdateFlyout divides by the duration, and maxCoins
  // starts at 1 because Spawn divides by it.
  t.Add("flyoutTimeMin", &FlyoutManager::flyoutTimeMin)
      .InRange(0.01, 60)
      .Add("flyoutTimeMax", &FlyoutManager::flyoutTimeMax)
      .InRange(0.01, 60)
      .Add("timeBetweenCoins", &FlyoutManager::timeBetweenCoins)
      .InRange(0, 10)
      .Add("maxCoins", &FlyoutManager::maxCoins)
      .InRange(1, 1000)
      .Add("templates", &FlyoutManager::templates)
      .Add("curveAmplitudeMin", &FlyoutManager::curveAmplitudeMin)
      .InRange(-10, 10)
      .Add("curveAmplitudeMax", &FlyoutManager::curveAmplitudeMax)
      .InRange(-10, 10)
      .Add("squiggleFrequencyMin", &FlyoutManager::squiggleFrequencyMin)
      .InRange(0, 100)
      .Add("squiggleFrequencyMax", &FlyoutManager::squiggleFrequencyMax)
      .InRange(0, 100)
      .Add("squiggleAmplitudeMin", &FlyoutManager::squiggleAmplitudeMin)
      .InRange(-10, 10)
      .Add("squiggleAmplitudeMax", &FlyoutManager::squiggleAmplitudeMax)
      .InRange(-10, 10)
      .Add("collectFX", &FlyoutManager::collectFX);
}

namespace {
platform::RectTransform* Layer() {
  if (!ui::ScreenManager::HasInstance()) return nullptr;
  platform::Transform* content = ui::ScreenManager::Instance()->FlyoutContent();
  return content ? content->GetObject().GetComponent<platform::RectTransform>() : nullptr;
}

CurrencyHeader* Header() {
  if (!ui::ScreenManager::HasInstance()) return nullptr;
  return dynamic_cast<CurrencyHeader*>(ui::ScreenManager::Instance()->CurrencyHeader());
}

// The icons' own draws: what only shows never takes numbers from the race's sequence.
float Between(platform::RandomGenerator& random, float a, float b) {
  // The ends may be configured in either order: 3 and 1 draw from 1 to 3.
  return random.Range(std::min(a, b), std::max(a, b));
}
}  // namespace

void FlyoutManager::Initialise() { Bind(); }

// Tried in Initialise and again on each Update until the currency manager exists. The boundManager
// test prevents a second subscription, which would queue the icons twice.
void FlyoutManager::Bind() {
  if (boundManager || !CurrencyManager::HasInstance()) return;
  CurrencyManager* manager = CurrencyManager::Instance();
  boundManager = manager;
  flyoutToken = manager->OnFlyoutRequested.Subscribe([this](GameCurrencyTypes type, int amount) {
    Spawn(type, SpawnSpace::UI, amount, FlyoutAnim::Curved, std::nullopt, std::nullopt,
          Vector3{0, 0, 0}, -1);
  });
}

void FlyoutManager::OnDestroy() {
  if (CurrencyManager* manager = boundManager.Get())
    manager->OnFlyoutRequested.Unsubscribe(flyoutToken);
}

const platform::TemplateRef* FlyoutManager::GetFlyoutTemplate(GameCurrencyTypes type) const {
  for (const FlyoutTemplates& entry : templates)
    if (entry.type == type && !entry.flyoutTemplate.Empty()) return &entry.flyoutTemplate;
  return nullptr;
}

// A world position gives nothing when the layer or the main camera is absent. Otherwise half the
// layer's size is taken off: on a 1000 by 600 layer, screen point (700, 150) becomes (200, -150).
std::optional<Vector3> FlyoutManager::ToLayer(SpawnSpace space, Vector3 position) const {
  if (space == SpawnSpace::UI) return position;
  platform::RectTransform* layer = Layer();
  platform::Camera* camera = platform::Camera::Main();
  if (!layer || !camera) return std::nullopt;
  const platform::Vector2 size{layer->Width(), layer->Height()};
  const Vector3 screen = camera->WorldToScreenPoint(position, size);
  return Vector3{screen.x - size.x * 0.5f, screen.y - size.y * 0.5f, 0.0f};
}

std::optional<Vector3> FlyoutManager::HeaderTarget(GameCurrencyTypes type) const {
  CurrencyHeader* header = Header();
  platform::RectTransform* target = header ? header->FlyoutTarget(type) : nullptr;
  platform::RectTransform* layer = Layer();
  if (!target || !layer) return std::nullopt;
  const platform::Vector2 local = layer->CanvasToLocal(target->CanvasCenter());
  return Vector3{local.x, local.y, 0.0f};
}

void FlyoutManager::Spawn(GameCurrencyTypes type, SpawnSpace spawnSpace, int amount,
                          FlyoutAnim anim, std::optional<SpawnSpace> targetPosSpace,
                          std::optional<Vector3> targetFlyToPosition, Vector3 spawnFromPosition,
                          int goalType) {
  if (amount <= 0) return;
  const std::optional<Vector3> start = ToLayer(spawnSpace, spawnFromPosition);
  std::optional<Vector3> target;
  if (targetFlyToPosition)
    target = ToLayer(targetPosSpace.value_or(SpawnSpace::UI), *targetFlyToPosition);
  else
    target = HeaderTarget(type);
  if (!target) {
    platform::Log::Error(platform::EnumName(type) + " has an invalid flyout target");
    return;
  }
  // With a limit of 100, an amount of 250 makes 100 icons worth 2 each, except the last, which
  // takes the remainder 250 - 2 * 99 = 52, so the values add up to the amount.
  const int limit = std::max(1, maxCoins);
  const int count = std::min(amount, limit);
  const int each = amount <= limit ? 1 : amount / limit;
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(spawnQueue.size()) >= limit) break;  // the rest are not shown
    FlyoutData data;
    data.type = type;
    data.value = i == count - 1 ? amount - each * (count - 1) : each;
    data.start = start.value_or(Vector3{0, 0, 0});
    data.target = *target;
    data.anim = anim;
    data.goalType = goalType;
    data.curveAmplitude = Between(random, curveAmplitudeMin, curveAmplitudeMax);
    data.squiggleFreq = Between(random, squiggleFrequencyMin, squiggleFrequencyMax);
    data.squiggleAmp = Between(random, squiggleAmplitudeMin, squiggleAmplitudeMax);
    data.duration = std::max(0.01f, Between(random, flyoutTimeMin, flyoutTimeMax));
    spawnQueue.push_back(data);
  }
}

// Returns false when no pooled icon of the type is left and maxCoins are already in flight; Update
// then keeps the entry queued. Without a template the flyout has no coin but still runs its time
// unseen, so its landing is still reported.
bool FlyoutManager::GetOrCreateFlyout(const FlyoutData& data, Flyout& out) {
  for (auto it = unusedFlyouts.begin(); it != unusedFlyouts.end(); ++it) {
    if (it->type != data.type || !it->coin) continue;
    out = std::move(*it);
    unusedFlyouts.erase(it);
    out.coin->SetActive(true);
    return true;
  }
  if (static_cast<int>(flyouts.size()) >= maxCoins) return false;
  const platform::TemplateRef* made = GetFlyoutTemplate(data.type);
  platform::RectTransform* layer = Layer();
  platform::Object* coin =
      made ? platform::Instantiate(*made, layer ? &layer->GetTransform() : nullptr) : nullptr;
  out = Flyout{};
  out.coin = coin;
  return true;
}

// A reused flyout carries values from its last flight, so time and startCross are reset here as
// well.
void FlyoutManager::Flyout::StartFlyout(const FlyoutData& data) {
  time = 0.0f;
  type = data.type;
  value = data.value;
  start = data.start;
  target = data.target;
  anim = data.anim;
  duration = data.duration;
  squiggleFreq = data.squiggleFreq;
  squiggleAmp = data.squiggleAmp;
  curveAmplitude = data.curveAmplitude;
  startCross = Vector3{0, 0, 0};
  if (anim == FlyoutAnim::Curved) {
    // This is the flight's offset turned by a quarter: (100, 0) gives (0, -100). A negative
    // amplitude flips the vector instead, so -0.2 bows to the other side and curveAmplitude stays
    // at 0 or above.
    startCross = Vector3{target.y - start.y, -(target.x - start.x), 0.0f};
    if (curveAmplitude < 0.0f) {
      startCross = startCross * -1.0f;
      curveAmplitude = -curveAmplitude;
    }
  }
}

Vector3 FlyoutManager::Flyout::PositionAt(float progress) const {
  const float p = std::clamp(progress, 0.0f, 1.0f);
  const Vector3 straight = start + (target - start) * p;
  if (anim == FlyoutAnim::Direct) return straight;
  if (anim == FlyoutAnim::Burst) return start;
  // The sideways bow is not normalised: it grows with the distance flown.
  const float theta = std::numbers::pi_v<float> * p;
  // The factor sin(theta) fades both terms out at the two ends, so the icon leaves from start and
  // arrives at target whatever the frequency. From (0, 0) to (100, 0) with amplitude 0.2 and no
  // squiggle, the halfway point is (50, -20).
  const float bulge = std::sin(theta) * curveAmplitude;
  const float squiggle = std::sin(theta * squiggleFreq) * squiggleAmp * std::sin(theta);
  return straight + startCross * (bulge + squiggle);
}

void FlyoutManager::Place(const Flyout& flyout, Vector3 position) {
  platform::Object* coin = flyout.coin.Get();
  if (!coin) return;
  if (auto* rect = coin->GetComponent<platform::RectTransform>())
    rect->SetAnchoredPosition({position.x, position.y});
}

bool FlyoutManager::UpdateFlyout(float deltaTime, Flyout& flyout) {
  flyout.time += deltaTime;
  const float progress = flyout.time / flyout.duration;
  if (flyout.anim != FlyoutAnim::Burst) Place(flyout, flyout.PositionAt(progress));
  return progress >= 1.0f;
}

// The coin is switched off so that taking it from the pool enables it again and replays its pop.
// The event goes out before the move, while the flyout still holds its values.
void FlyoutManager::Recycle(Flyout& flyout) {
  if (platform::Object* coin = flyout.coin.Get()) coin->SetActive(false);
  OnFlyoutLanded.Invoke(flyout.type, flyout.value);
  unusedFlyouts.push_back(std::move(flyout));
}

void FlyoutManager::Update() {
  Bind();
  const float dt = platform::Time::DeltaTime();
  if (!spawnQueue.empty()) {
    spawnCooldown -= dt;
    size_t started = 0;
    // From a cooldown of 0, a 0.05 s frame with 0.02 s between coins starts three icons (at -0.05,
    // -0.03 and -0.01) and stops at 0.01, so the pace does not depend on the frame rate.
    while (started < spawnQueue.size() && spawnCooldown < 0.0f) {
      Flyout flyout;
      if (!GetOrCreateFlyout(spawnQueue[started], flyout)) {
        // Time spent waiting for room must not build up, or many icons would start at once when a
        // place comes free.
        spawnCooldown = 0.0f;
        break;
      }
      flyout.StartFlyout(spawnQueue[started]);
      Place(flyout, flyout.start);
      flyouts.push_back(std::move(flyout));
      ++started;
      spawnCooldown += timeBetweenCoins;
    }
    spawnQueue.erase(spawnQueue.begin(), spawnQueue.begin() + static_cast<long>(started));
  }
  // Walking backwards keeps the indices still to be visited valid after an erase.
  for (size_t i = flyouts.size(); i-- > 0;) {
    if (!UpdateFlyout(dt, flyouts[i])) continue;
    Recycle(flyouts[i]);
    flyouts.erase(flyouts.begin() + static_cast<long>(i));
  }
}

}  // namespace progression
