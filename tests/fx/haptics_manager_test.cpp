// Haptics: the player's switch, the device check, patterns and their durations.
#include "fx/haptics_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prefs_value_handler.h"
#include "platform/engine/message_table.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/sdk/haptics.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using fx::HapticsManager;
using fx::HapticTypes;
using Kind = platform::Haptics::Record::Kind;
using Pattern = platform::Haptics::Pattern;

class HapticsManagerTest : public testsupport::GameTest {
 protected:
  HapticsManagerTest() { ResetAll(); }
  ~HapticsManagerTest() override { ResetAll(); }
  // All three keep static state that survives a test: the recorded library calls, the manager's
  // switch and device result, and the static entry point's first-use check. Resetting before and
  // after keeps the tests independent of their order.
  static void ResetAll() {
    platform::Haptics::Reset();
    HapticsManager::ResetState();
    fx::Haptics::ResetState();
  }
  HapticsManager* MakeManager() {
    return Object::Create("Haptics")->AddComponent<HapticsManager>();
  }
  static std::vector<platform::Haptics::Record> Played() { return platform::Haptics::Recorded(); }
};

TEST_F(HapticsManagerTest, ANewPatternCancelsTheRunningOne) {
  MakeManager();
  ASSERT_TRUE(HapticsManager::IsHapticsEnabled());
  HapticsManager::Play(HapticTypes::LightImpact);
  // The extra argument adds no record of its own: the call still yields one cancel and one
  // pattern.
  HapticsManager::Play(HapticTypes::HeavyImpact, 3);
  // Every play cancels first, even the first one, when nothing is running yet.
  const std::vector<platform::Haptics::Record> expected = {{Kind::Cancel},
                                                           {Kind::Pattern, Pattern::LightImpact},
                                                           {Kind::Cancel},
                                                           {Kind::Pattern, Pattern::HeavyImpact}};
  EXPECT_EQ(Played(), expected);
  EXPECT_EQ(platform::Haptics::CurrentPattern(), Pattern::HeavyImpact);
  EXPECT_EQ(HapticsManager::LastHapticType(), HapticTypes::HeavyImpact);

  HapticsManager::Play(HapticTypes::None);
  EXPECT_EQ(Played().size(), expected.size()) << "None plays nothing and cancels nothing";
  // None also leaves the last type as it was.
  EXPECT_EQ(HapticsManager::LastHapticType(), HapticTypes::HeavyImpact);
}

TEST_F(HapticsManagerTest, SwitchedOffNothingPlaysAndStopAllDoesNothing) {
  MakeManager();
  HapticsManager::SetHapticsEnabled(false);
  HapticsManager::Play(HapticTypes::MediumImpact);
  HapticsManager::StopAllHaptics();
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(HapticsManager::LastHapticType(), HapticTypes::None);

  // The choice reaches the store only when the changed preferences are saved, so reading before
  // this call would not show it.
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  // The fallback of -5 tells a stored 0 from a value that was never written.
  EXPECT_EQ(store.GetInt("HapticsOn", -5), 0) << "the choice is stored as 0";
  HapticsManager::ToggleHaptics();
  EXPECT_TRUE(HapticsManager::IsHapticsEnabled());
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("HapticsOn", -5), 1);
  HapticsManager::StopAllHaptics();
  // One cancel in the whole test: the stop made while switched off left no record, and toggling
  // leaves none either.
  EXPECT_EQ(Played(), (std::vector<platform::Haptics::Record>{{Kind::Cancel}}));
}

TEST_F(HapticsManagerTest, TheDeviceCheckReadsTheApiLevel) {
  struct Case {
    const char* description;
    bool supported;
  };
  // The number is read right after the first hyphen and must be 25 or more, so API-25 passes and
  // API-24 does not. A plus sign is accepted and text after the number is ignored, but a space
  // before it is not allowed. The eleven-digit number does not fit a 32-bit integer and counts as
  // unreadable.
  const Case cases[] = {
      {"Android OS 10 / API-29 (QKQ1.190910.002/V12.0.6.0.QFKMIXM)", true},
      {"Android OS 7.1.1 / API-25 (NMF26F/4337)", true},
      {"Android OS 7.0 / API-24 (NRD90M/1234)", false},
      {"Android OS 13 / API-33", true},  // nothing after the number
      {"Android OS 11 / API-+30 (x)", true},
      {"iOS 16.1", false},  // no "-"
      {"Android OS / API-abc (x)", false},
      {"Android OS 12 / API- 31", false},  // the number must follow the "-"
      {"Android-OS 12 / API-31", false},   // the first "-" decides
      {"Android OS 12 / API-99999999999 (x)", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HapticsManager::IsApiLevelSupported(c.description), c.supported) << c.description;
}

TEST_F(HapticsManagerTest, AnInvalidDeviceGetsNoHaptics) {
  struct Case {
    const char* why;
    bool librarySupports;
    const char* description;
  };
  const Case cases[] = {
      {"old API level", true, "Android OS 6.0 / API-23 (x)"},
      {"unparsable description", true, "Some phone"},
      {"library reports no support", false, "Android OS 13 / API-33 (x)"},
  };
  for (const Case& c : cases) {
    // Clears the device result of the previous case; otherwise the first refusal could answer for
    // all three.
    ResetAll();
    platform::Haptics::SetSupported(c.librarySupports);
    platform::Haptics::SetOperatingSystemDescription(c.description);
    // The library's answers are set before the manager is made, because the device is judged then.
    // Changing the support flag afterwards does not turn haptics on.
    MakeManager();
    EXPECT_FALSE(HapticsManager::DeviceValid()) << c.why;
    EXPECT_FALSE(HapticsManager::IsHapticsEnabled()) << c.why;
    platform::Haptics::SetSupported(true);  // even if the library could play, the manager does not
    HapticsManager::Play(HapticTypes::HeavyImpact);
    EXPECT_TRUE(Played().empty()) << c.why;
  }
}

TEST_F(HapticsManagerTest, DurationsComeFromTheLibrarysThree) {
  const float light = platform::Haptics::LightDuration() / 100.0f;
  const float medium = platform::Haptics::MediumDuration() / 100.0f;
  const float heavy = platform::Haptics::HeavyDuration() / 100.0f;
  struct Case {
    HapticTypes type;
    float seconds;
  };
  // The compound patterns are sums of the three basic durations: Warning is one light, one heavy
  // and one medium, while Failure is one heavy, four light and two medium.
  const Case cases[] = {
      {HapticTypes::None, 0.0f},
      {HapticTypes::Selection, light},
      {HapticTypes::LightImpact, light},
      {HapticTypes::MediumImpact, medium},
      {HapticTypes::HeavyImpact, heavy},
      {HapticTypes::Success, heavy + 2 * light},
      {HapticTypes::Warning, light + heavy + medium},
      {HapticTypes::Failure, heavy + 4 * light + 2 * medium},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(HapticsManager::GetHapticDuration(c.type), c.seconds) << EnumName(c.type);

  MakeManager();
  // Lets some time pass, so the end time must include the clock and cannot equal the bare
  // duration.
  Frames(5);
  HapticsManager::Play(HapticTypes::Failure);
  EXPECT_FLOAT_EQ(HapticsManager::HapticEndTime(),
                  static_cast<float>(Time::UnscaledTime()) + heavy + 4 * light + 2 * medium);
}

TEST_F(HapticsManagerTest, TheStaticEntryPointChecksTheDeviceOnFirstUseAndIgnoresTheSwitch) {
  MakeManager();
  HapticsManager::SetHapticsEnabled(false);
  EXPECT_FALSE(fx::Haptics::IsInitialised());
  fx::Haptics::Play(HapticTypes::Selection);
  fx::Haptics::Vibrate();
  EXPECT_TRUE(fx::Haptics::IsInitialised());
  // There is no cancel record, unlike with the manager's Play: the static entry point goes
  // straight to the library.
  EXPECT_EQ(Played(), (std::vector<platform::Haptics::Record>{{Kind::Pattern, Pattern::Selection},
                                                              {Kind::Vibrate}}));

  // The device check is made once and remembered, so it must be reset before the older description
  // can have an effect.
  ResetAll();
  platform::Haptics::SetOperatingSystemDescription("Android OS 5 / API-21 (x)");
  fx::Haptics::Play(HapticTypes::Selection);
  fx::Haptics::Vibrate();
  EXPECT_TRUE(Played().empty()) << "an old device plays nothing";
}

TEST_F(HapticsManagerTest, AnimationEventsPlayTheNotifiersPattern) {
  MakeManager();
  Object* body = Object::Create("Body");
  auto* notify = body->AddComponent<fx::HapticsNotify>();
  notify->type = HapticTypes::Success;
  // The message finds the method by name, and the result of 1 shows that exactly one component
  // received it. The pattern comes from the component's own field, as the message carries no
  // arguments.
  EXPECT_EQ(SendMessage(*body, "Notify", MessageArgs{}), 1);
  EXPECT_EQ(HapticsManager::LastHapticType(), HapticTypes::Success);
}

}  // namespace
