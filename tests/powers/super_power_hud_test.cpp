// The in-race power buttons: ready once the introduction is done, a press runs the power on
// the player's racer for its duration with the time counting down, then the button goes
// and cannot run it again; one button runs at a time; slot 0 is for a bean's own power;
// during the introduction the power lasts the race.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/service_slot.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "powers/power_level.h"
#include "powers/super_power_hud_element.h"
#include "powers/super_power_hud_slots.h"
#include "powers/super_power_manager.h"
#include "racers/racers_test_support.h"

namespace powerstest {
namespace {
using namespace platform;
using namespace racerstest;
using powers::SuperPowerHUDElement;
using powers::SuperPowersData;
using powers::SuperPowerType;
using HudState = SuperPowerHUDElement::UsageState;

// The level as the buttons see it, with the test's racer as its player.
class FakePowerLevel : public Component, public powers::IPowerLevel {
 public:
  // Null until SetUp assigns it. Both power calls below check for that, so a level without a racer
  // hands back null and ends nothing.
  TestRacer* player = nullptr;
  // Grows by one entry per flagged use, so a test can check which kind was used and also that a
  // second press added nothing.
  std::vector<SuperPowerType> used;
  bool IsCoinLevel() const override { return false; }
  void FlagSuperPowerAsUsedThisRace(SuperPowerType type) override { used.push_back(type); }
  // Hands back what the racer returns, its running copy and not the asset passed in. The button
  // keeps that pointer, which is why the first test can compare it with the racer's active power.
  SuperPowersData* ActivatePlayerSuperPower(const SuperPowersData& power,
                                            float overrideDuration) override {
    return player ? player->ActivateSuperPower(&power, overrideDuration) : nullptr;
  }
  void DeactivatePlayerSuperPower() override {
    if (player) player->DeactivateSuperPower();
  }
};

class SuperPowerHudTest : public RacerTest {
 protected:
  void SetUp() override {
    // The race has to be loaded before the racer can be found, and the level needs its player
    // before a button is pressed, or the press would get null back.
    LoadRace({RacerJson({})});
    racer = Find<TestRacer>("Player");
    level = Object::Create("Fake Level")->AddComponent<FakePowerLevel>();
    level->player = racer;
    core::ServiceSlot<powers::IPowerLevel>::Register(*level, *level);
    Frames(1);
  }
  void StartPowers(bool introductionDone) {
    // Both flags are stored before the manager is created, so they are in place when it first
    // runs. With the second at 1 a button is ready after a frame; with 0 it waits for
    // ActivateFTUE.
    store.SetInt("HasUnlockedSuperPowers", 1);
    store.SetInt("HasCompletedSuperPowerFTUE", introductionDone ? 1 : 0);
    Object::Create("Powers")->AddComponent<powers::SuperPowerManager>();
  }
  // A button with its time text, fill and active effect, hidden until it gets a power.
  SuperPowerHUDElement* Button(const std::string& name = "Button") {
    Object* object = Object::Create(name);
    Object* text = Object::Create("Time", &object->GetTransform());
    Object* fill = Object::Create("Fill", &object->GetTransform());
    Object* effect = Object::Create("Active", &object->GetTransform());
    effect->SetActive(false);
    auto* element = object->AddComponent<SuperPowerHUDElement>();
    element->timeRemainingText = text->AddComponent<UiText>();
    element->timeRemaining = fill->AddComponent<UiImage>();
    element->activePFX = effect;
    // Switched off last, once all parts are wired. InitialiseSuperPower switches the object on
    // again when the button gets its power.
    object->SetActive(false);
    return element;
  }
  // Returns by value, while the buttons take a pointer to the asset. Each test therefore keeps the
  // result in a local that lives as long as its buttons are worked.
  static SuperPowersData Power(SuperPowerType type, float duration, bool bean = false) {
    SuperPowersData power;
    power.superPowerType = type;
    power.superPowerDuration = duration;
    power.isBeanSuperPower = bean;
    return power;
  }
  static std::string Text(const SuperPowerHUDElement& e) { return e.timeRemainingText->Text(); }

  TestRacer* racer = nullptr;
  FakePowerLevel* level = nullptr;
};

TEST_F(SuperPowerHudTest, APressRunsThePowerForItsDurationThenTheButtonGoesForTheRace) {
  StartPowers(true);
  SuperPowerHUDElement* button = Button();
  const SuperPowersData asset = Power(SuperPowerType::FireProof, 2.0f);
  button->InitialiseSuperPower(&asset, Color::White(), Color::White());
  EXPECT_TRUE(button->GetObject().ActiveSelf());
  EXPECT_EQ(button->CurrentState(), HudState::Inactive);
  EXPECT_EQ(Text(*button), "2");
  // This press comes before any frame has run, while the state is still Inactive, so the racer
  // must stay without a power. The frame after it moves the button to Idle.
  button->ButtonEvent_ActivateSuperPower();
  EXPECT_EQ(racer->ActiveSuperPower(), nullptr) << "not pressable before it is ready";
  Frames(1);
  ASSERT_EQ(button->CurrentState(), HudState::Idle);

  button->ButtonEvent_ActivateSuperPower();
  ASSERT_EQ(button->CurrentState(), HudState::Active);
  ASSERT_NE(racer->ActiveSuperPower(), nullptr);
  EXPECT_EQ(racer->ActiveSuperPower()->SuperPower(), SuperPowerType::FireProof);
  EXPECT_EQ(button->SuperPower(), racer->ActiveSuperPower()) << "it keeps the racer's copy";
  EXPECT_EQ(level->used, std::vector<SuperPowerType>{SuperPowerType::FireProof});
  EXPECT_TRUE(button->activePFX->ActiveSelf());
  // At 60 frames a second this is 1 s of the 2 s duration: the fill stands at 1 / 2 = 0.5 and the
  // text has gone from 2 to 1.
  Frames(60);
  EXPECT_NEAR(button->timeRemaining->FillAmount(), 0.5f, 0.02f);
  EXPECT_EQ(Text(*button), "1");
  EXPECT_TRUE(racer->ActiveSuperPower()->IsSuperPowerActive());

  // Together with the 60 above this makes 121 frames, one more than the 120 in 2 s, so a small
  // rounding error in the summed time cannot keep the power alive.
  Frames(61);
  EXPECT_EQ(button->CurrentState(), HudState::Complete);
  EXPECT_EQ(racer->ActiveSuperPower(), nullptr) << "the racer's power ended with the time";
  EXPECT_FALSE(button->GetObject().ActiveSelf());
  EXPECT_FALSE(button->IsActive());
  // Not twice in a race.
  button->ButtonEvent_ActivateSuperPower();
  EXPECT_EQ(racer->ActiveSuperPower(), nullptr);
  EXPECT_EQ(level->used.size(), 1u);
}

TEST_F(SuperPowerHudTest, DuringTheIntroductionThePowerLastsTheRace) {
  StartPowers(false);
  SuperPowerHUDElement* button = Button();
  const SuperPowersData asset = Power(SuperPowerType::FireProof, 2.0f);
  button->InitialiseSuperPower(&asset, Color::White(), Color::White());
  EXPECT_EQ(Text(*button), "-");
  // Half a second passes without a change, where a button with the introduction done needed a
  // single frame to become Idle.
  Frames(30);
  EXPECT_EQ(button->CurrentState(), HudState::Inactive) << "it waits for the introduction";
  button->ActivateFTUE();
  ASSERT_EQ(button->CurrentState(), HudState::Idle);
  button->ButtonEvent_ActivateSuperPower();
  ASSERT_NE(racer->ActiveSuperPower(), nullptr);
  // The largest float replaces the asset's 2 s, so counting frame times off it does not reach zero
  // within a race. The text shows a dash in place of such a number.
  EXPECT_EQ(racer->ActiveSuperPower()->Duration(), std::numeric_limits<float>::max());
  // 600 frames are 10 s, five times the asset's own duration.
  Frames(600);
  EXPECT_EQ(button->CurrentState(), HudState::Active);
  EXPECT_EQ(Text(*button), "-");
}

TEST_F(SuperPowerHudTest, SlotZeroTakesOnlyABeansPowerAndOneButtonRunsAtATime) {
  StartPowers(true);
  powers::SuperPowerHUDSlots slots;
  // The index in this list is the slot number, so the order of the push decides which button is
  // kept for a bean's power.
  for (int i = 0; i < 3; ++i) slots.elements.push_back(Button("Slot " + std::to_string(i)));
  slots.Initialise();
  const SuperPowersData teleport = Power(SuperPowerType::Teleport, 3.5f);
  const SuperPowersData hover = Power(SuperPowerType::TelekinesisHover, 2.0f);
  const SuperPowersData vision = Power(SuperPowerType::PsychicVision, 2.0f);
  const SuperPowersData quick = Power(SuperPowerType::Quick, 2.0f, true);
  // Teleport skips slot 0, as its isBeanSuperPower is false, and takes slot 1; hover takes slot 2.
  // Vision is then refused although slot 0 is still empty, and quick, marked as a bean's power,
  // gets that slot.
  EXPECT_TRUE(slots.EquipSuperPower(&teleport, Color::White(), Color::White()));
  EXPECT_FALSE(slots.elements[0]->GetObject().ActiveSelf()) << "slot 0 waits for a bean's power";
  EXPECT_EQ(slots.elements[1]->SuperPowerKind(), SuperPowerType::Teleport);
  EXPECT_TRUE(slots.EquipSuperPower(&hover, Color::White(), Color::White()));
  EXPECT_FALSE(slots.EquipSuperPower(&vision, Color::White(), Color::White())) << "no slot left";
  EXPECT_TRUE(slots.EquipSuperPower(&quick, Color::White(), Color::White()));
  EXPECT_EQ(slots.elements[0]->SuperPowerKind(), SuperPowerType::Quick);
  Frames(1);

  slots.elements[2]->ButtonEvent_ActivateSuperPower();
  ASSERT_TRUE(slots.elements[2]->IsInUse());
  // These two got their powers before the same frame as slot 2, so the running power is what turns
  // their presses away.
  for (int i : {0, 1}) {
    slots.elements[i]->ButtonEvent_ActivateSuperPower();
    EXPECT_FALSE(slots.elements[i]->IsInUse()) << "slot " << i << " while another runs";
  }
  slots.DisableAllSuperPowers();
  EXPECT_EQ(racer->ActiveSuperPower(), nullptr) << "the race's end ends the running power";
  for (const auto& element : slots.elements) EXPECT_FALSE(element->GetObject().ActiveSelf());
  // The slots object is a plain local and not a component, so the test itself ends what Initialise
  // began, while the buttons still exist.
  slots.Release();
}

}  // namespace
}  // namespace powerstest
