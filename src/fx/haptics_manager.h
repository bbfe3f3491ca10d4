#pragma once
// Haptics: short vibration patterns for running, deaths, respawns, the countdown, super
// powers and button presses. HapticsManager plays them through the haptics library, but
// only on a device that supports them and only while the player has them switched on; it
// remembers the last pattern and when it ends. Its state is shared (static): playing
// needs no instance, the manager's start-up only runs the device check.
#include <string_view>

#include "core/manager.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/message_table.h"

namespace fx {

enum class HapticTypes {
  None = 0,
  Selection = 1,
  Success = 2,
  Warning = 3,
  Failure = 4,
  LightImpact = 5,
  MediumImpact = 6,
  HeavyImpact = 7,
};

}  // namespace fx

#define SK_HAPTIC(V) SK_ENUM_VALUE(fx::HapticTypes, V)
SK_ENUM_NAMES(fx::HapticTypes, SK_HAPTIC(None), SK_HAPTIC(Selection), SK_HAPTIC(Success),
              SK_HAPTIC(Warning), SK_HAPTIC(Failure), SK_HAPTIC(LightImpact),
              SK_HAPTIC(MediumImpact), SK_HAPTIC(HeavyImpact));
#undef SK_HAPTIC

namespace fx {

class HapticsManager : public core::Manager::ManagerBase<HapticsManager> {
 public:
  // Seconds each pattern lasts, from the library's light, medium and heavy durations.
  struct HapticDurations {
    float light = 0.0f;
    float medium = 0.0f;
    float heavy = 0.0f;
    float success = 0.0f;    // heavy + 2 light
    float warning = 0.0f;    // light + heavy + medium
    float failure = 0.0f;    // heavy + 4 light + 2 medium
    float selection = 0.0f;  // light
    // Computed once, from the library.
    static const HapticDurations& Get();
  };

  // Plays the pattern unless it is None or haptics are not enabled; a running pattern
  // is cancelled first. loopCount does not change what plays.
  static void Play(HapticTypes type, int loopCount = 1);
  // Switches haptics on or off and stores the choice under "HapticsOn" (1 or 0).
  static void SetHapticsEnabled(bool enabled);
  static void ToggleHaptics();
  // Cancels the running vibration while haptics are enabled.
  static void StopAllHaptics();
  // Switched on and the device is valid.
  static bool IsHapticsEnabled();
  static bool DeviceValid() { return s.deviceValid; }
  static HapticTypes LastHapticType() { return s.lastHapticType; }
  // Unscaled seconds since start-up at which the last pattern ends.
  static float HapticEndTime() { return s.hapticEndTime; }
  // Seconds the pattern lasts; 0 for None.
  static float GetHapticDuration(HapticTypes type);

  // Whether an operating-system description names a platform API level of at least 25:
  // the text after the first "-", up to its first space, read as a whole number.
  static bool IsApiLevelSupported(std::string_view osDescription);
  // The device check: the library can vibrate and its description passes.
  static bool CheckDevice();

  // Back to the start of a run: switched on, device not yet checked, nothing played.
  static void ResetState();

  void Save() override {}

 protected:
  void Initialise() override;

 private:
  struct State {
    bool isHapticsEnabled = true;
    bool deviceValid = false;
    HapticTypes lastHapticType = HapticTypes::None;
    float hapticEndTime = 0.0f;
  };
  static State s;
};

// The second, static way into the haptics library, without the player's setting: plays
// a pattern when the device supports it, checking the device on first use.
class Haptics {
 public:
  Haptics() = delete;
  static void Init();
  static void Play(HapticTypes type);
  // The library's plain vibration.
  static void Vibrate();
  // Nothing to release with this library.
  static void ReleaseHaptics() {}
  static bool IsInitialised() { return s_initialised; }
  static void ResetState() { s_initialised = s_supported = false; }

 private:
  static inline bool s_initialised = false;
  static inline bool s_supported = false;
};

// Plays its pattern on request, for animation events ("Notify").
class HapticsNotify : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<HapticsNotify>& t) {
    t.Add("type", &HapticsNotify::type).Add("numLoops", &HapticsNotify::numLoops);
  }
  static void DescribeMessages(platform::MessageTable<HapticsNotify>& m) {
    m.Add("Notify", &HapticsNotify::Notify);
  }

  HapticTypes type = HapticTypes::None;
  int numLoops = 1;

  void Notify() { HapticsManager::Play(type, numLoops); }
};

}  // namespace fx
