/*
 * Turns a HapticTypes value into a call on the platform's haptics library, by two routes.
 * HapticsManager::Play consults the shared state s, cancels what is running, plays the pattern and
 * records its type and end time. Haptics::Play keeps its own support flag and does not read or
 * write s. Until Initialise has stored the result of CheckDevice, deviceValid is false and the
 * manager plays nothing, while Haptics checks the device on its first call.
 */
#include "fx/haptics_manager.h"

#include <charconv>

#include "core/game_consts.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/sdk/haptics.h"

namespace fx {

SK_REGISTER_COMPONENT(HapticsManager);
SK_REGISTER_COMPONENT(HapticsNotify);

namespace {
constexpr int kMinimumApiLevel = 25;

platform::Haptics::Pattern PatternOf(HapticTypes type) {
  using P = platform::Haptics::Pattern;
  switch (type) {
    case HapticTypes::Selection:
      return P::Selection;
    case HapticTypes::Success:
      return P::Success;
    case HapticTypes::Warning:
      return P::Warning;
    case HapticTypes::Failure:
      return P::Failure;
    case HapticTypes::LightImpact:
      return P::LightImpact;
    case HapticTypes::MediumImpact:
      return P::MediumImpact;
    // None shares this fallback, but both Play methods turn None away before they ask for a
    // pattern.
    case HapticTypes::HeavyImpact:
    case HapticTypes::None:
      break;
  }
  return P::HeavyImpact;
}
}  // namespace

HapticsManager::State HapticsManager::s;

void HapticsManager::ResetState() { s = State{}; }

const HapticsManager::HapticDurations& HapticsManager::HapticDurations::Get() {
  static const HapticDurations durations = [] {
    HapticDurations d;
    d.light = static_cast<float>(platform::Haptics::LightDuration()) / 100.0f;
    d.medium = static_cast<float>(platform::Haptics::MediumDuration()) / 100.0f;
    d.heavy = static_cast<float>(platform::Haptics::HeavyDuration()) / 100.0f;
    d.success = d.heavy + 2.0f * d.light;
    d.warning = d.light + d.heavy + d.medium;
    d.failure = d.heavy + 4.0f * d.light + 2.0f * d.medium;
    d.selection = d.light;
    return d;
  }();
  return durations;
}

void HapticsManager::Initialise() { s.deviceValid = CheckDevice(); }

bool HapticsManager::CheckDevice() {
  return platform::Haptics::IsSupported() &&
         IsApiLevelSupported(platform::Haptics::OperatingSystemDescription());
}

// Example: in "OS 7 / API-25 (X1)" the text after the first dash is cut at the space to "25",
// which passes. A description without a dash fails.
bool HapticsManager::IsApiLevelSupported(std::string_view osDescription) {
  const size_t dash = osDescription.find('-');
  if (dash == std::string_view::npos) return false;
  std::string_view level = osDescription.substr(dash + 1);
  level = level.substr(0, level.find(' '));
  // from_chars does not accept a leading plus sign, so one is removed here.
  if (!level.empty() && level.front() == '+') level.remove_prefix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(level.data(), level.data() + level.size(), number);
  // from_chars stops at the first character that is not a digit without reporting an error;
  // comparing end with the end of the text rejects "25b".
  if (level.empty() || error != std::errc() || end != level.data() + level.size()) return false;
  return number >= kMinimumApiLevel;
}

bool HapticsManager::IsHapticsEnabled() { return s.isHapticsEnabled && s.deviceValid; }

void HapticsManager::Play(HapticTypes type, int loopCount) {
  (void)loopCount;
  if (type == HapticTypes::None || !IsHapticsEnabled()) return;
  StopAllHaptics();
  platform::Haptics::PlayPattern(PatternOf(type));
  s.lastHapticType = type;
  // Unscaled time keeps the end time right while the game's time scale is slowed or stopped.
  s.hapticEndTime = static_cast<float>(platform::Time::UnscaledTime()) + GetHapticDuration(type);
}

void HapticsManager::SetHapticsEnabled(bool enabled) {
  s.isHapticsEnabled = enabled;
  core::GameConsts::Prefs::SetHapticsOn(enabled);
}

void HapticsManager::ToggleHaptics() { SetHapticsEnabled(!s.isHapticsEnabled); }

void HapticsManager::StopAllHaptics() {
  if (IsHapticsEnabled()) platform::Haptics::Cancel();
}

float HapticsManager::GetHapticDuration(HapticTypes type) {
  const HapticDurations& d = HapticDurations::Get();
  switch (type) {
    case HapticTypes::None:
      return 0.0f;
    case HapticTypes::Selection:
      return d.selection;
    case HapticTypes::Success:
      return d.success;
    case HapticTypes::Warning:
      return d.warning;
    case HapticTypes::Failure:
      return d.failure;
    case HapticTypes::LightImpact:
      return d.light;
    case HapticTypes::MediumImpact:
      return d.medium;
    case HapticTypes::HeavyImpact:
      return d.heavy;
  }
  // Reached only for a value outside the enumeration.
  return 0.0f;
}

void Haptics::Init() {
  s_supported = HapticsManager::CheckDevice();
  s_initialised = true;
}

void Haptics::Play(HapticTypes type) {
  if (!s_initialised) Init();
  if (s_supported && type != HapticTypes::None) platform::Haptics::PlayPattern(PatternOf(type));
}

void Haptics::Vibrate() {
  if (!s_initialised) Init();
  if (s_supported) platform::Haptics::Vibrate();
}

}  // namespace fx
