// Super powers on a racer in a small race: the usage and effect machines of a racer's
// copy, what a use spends, the hazards a power lets through, the teleport's landing, the
// hover over a swing bar, the quick power's time and the psychic vision's gems.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "course/interactable_swing_bar.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "powers/simple_super_power_handler.h"
#include "powers/super_power_manager.h"
#include "powers/super_power_psychic_vision.h"
#include "powers/super_power_teleport.h"
#include "powers/super_powers_data.h"
#include "race/level_coin_power.h"
#include "racers/racers_test_support.h"

namespace powerstest {
namespace {
using namespace platform;
using namespace racerstest;
using powers::SuperPowersData;
using powers::SuperPowerType;
using Usage = SuperPowersData::UsageState;
using Fx = SuperPowersData::SuperPowerFXState;
using Prefs = core::GameConsts::Prefs;

// A straight master path of `length` along +z.
std::string Line(float length) {
  // Two points, the origin and (0, 0, length), so the path is exactly `length` long and a fraction
  // on it turns into a distance by one product: 0.5 of a 30-long path is 15.
  return R"([{"localPosition": [0, 0, 0]}, {"localPosition": [0, 0, )" + std::to_string(length) +
         "]}]";
}

class SuperPowerRaceTest : public RacerTest {
 protected:
  // Writes four templates at fx/Start, fx/Idle, fx/Use and fx/Exit, holding objects named "FX
  // Start" and so on. Asset refers to the paths and FxChild searches by the object names, so a
  // change here must be made in both.
  SuperPowerRaceTest() {
    for (const char* name : {"Start", "Idle", "Use", "Exit"})
      WriteTemplate(std::string("fx/") + name, std::string(R"({"name": "FX )") + name + R"("})");
  }
  // A power asset of `type` with the effects above and the given duration.
  static SuperPowersData Asset(SuperPowerType type, float duration = 3.0f) {
    SuperPowersData asset;
    asset.superPowerType = type;
    asset.superPowerDuration = duration;
    asset.superPowerStartFX = TemplateRef{"fx/Start"};
    asset.superPowerIdleFX = TemplateRef{"fx/Idle"};
    asset.superPowerUsageFX = TemplateRef{"fx/Use"};
    asset.superPowerExitFX = TemplateRef{"fx/Exit"};
    // Half a second is 30 frames. A test that needs an effect to show for longer changes the
    // returned asset before activating it, since the racer works on a copy.
    asset.startFxDisplayDuration = 0.5f;
    asset.usageFxDisplayDuration = 0.5f;
    asset.endingFxDisplayDuration = 0.5f;
    return asset;
  }
  // Puts the player first and the given objects after it on a straight path, then runs one frame
  // before handing the racer out. Tests that loop call this on each pass and take the new racer,
  // as a pointer from an earlier race must not be kept.
  TestRacer* Race(const std::vector<std::string>& objects = {}, float length = 30.0f) {
    std::vector<std::string> all = {RacerJson({})};
    all.insert(all.end(), objects.begin(), objects.end());
    LoadRace(all, Line(length));
    TestRacer* racer = Find<TestRacer>("Player");
    Frames(1);
    return racer;
  }
  // Searches the holder's direct children only. Null means either that the power has no effect
  // holder or that no child has this name.
  static Object* FxChild(const SuperPowersData& power, const std::string& name) {
    Object* holder = power.FxHolder();
    if (!holder) return nullptr;
    for (Transform* child : holder->GetTransform().Children())
      if (child->GetObject().Name() == name) return &child->GetObject();
    return nullptr;
  }
  // Holds until the racer is past `distance` or `frames` ran; the frames it took.
  int HoldPast(TestRacer& racer, float distance, int frames = 1200) {
    // The press is not released here, so the racer goes on running after the return. The loop
    // stops at the first frame strictly past `distance`; a racer that is held up or killed ends it
    // at the cap, and the result then equals `frames`.
    racer.SetPressed(true);
    int i = 0;
    for (; i < frames && racer.DistanceTravelledOnCurrentPath() <= distance; ++i) Frames(1);
    return i;
  }
};

TEST_F(SuperPowerRaceTest, ACopyRunsThroughItsUsageAndEffectStates) {
  TestRacer* racer = Race();
  SuperPowersData asset = Asset(SuperPowerType::Quick);
  asset.runSpeedMultiplier = 1.5f;
  SuperPowersData* power = racer->ActivateSuperPower(&asset);
  ASSERT_NE(power, nullptr);
  EXPECT_NE(dynamic_cast<powers::SimpleSuperPowerHandler*>(power), nullptr)
      << "a kind without a class of its own runs the simple handler";
  EXPECT_EQ(asset.CurrentState(), Usage::NotActive) << "the asset itself never changes";

  // Activation: Starting, the start effect on the bean, under the racer at its spine.
  EXPECT_EQ(power->CurrentState(), Usage::Starting);
  EXPECT_TRUE(power->IsSuperPowerActive());
  // The factor already counts while the state is Starting, and it falls back to 1 when the copy
  // has ended.
  EXPECT_FLOAT_EQ(power->RunSpeedMultiplier(), 1.5f);
  ASSERT_NE(power->FxHolder(), nullptr);
  EXPECT_EQ(power->FxHolder()->Name(), "Super Powers FX");
  EXPECT_EQ(power->FxHolder()->GetTransform().Parent(), &racer->GetTransform());
  EXPECT_EQ(power->CurrentFXState(), Fx::Start);
  EXPECT_TRUE(FxChild(*power, "FX Start")->ActiveSelf());
  EXPECT_FALSE(FxChild(*power, "FX Idle")->ActiveSelf());

  // One frame takes the usage from Starting to ContinuedUsage while the start effect still has
  // most of its 0.5 s to run: the two states advance separately.
  Frames(1);
  EXPECT_EQ(power->CurrentState(), Usage::ContinuedUsage);
  // With the frame before, 31 frames have run, one past the 30 that make up the start effect's 0.5
  // s.
  Frames(30);
  EXPECT_EQ(power->CurrentFXState(), Fx::Idle) << "after the start effect's 0.5 s";
  EXPECT_TRUE(FxChild(*power, "FX Idle")->ActiveSelf());
  EXPECT_EQ(power->CurrentState(), Usage::ContinuedUsage) << "it stays until deactivated";
  EXPECT_FALSE(power->CanSuperPowerBeUsed()) << "not while active";

  // The call itself switches both states to Ending and swaps the effects, with no frame in
  // between. Only the step to Ended needs the next frame, and until then the power is not over.
  power->DeactivateSuperPower();
  EXPECT_EQ(power->CurrentState(), Usage::Ending);
  EXPECT_EQ(power->CurrentFXState(), Fx::Ending);
  EXPECT_FALSE(FxChild(*power, "FX Idle")->ActiveSelf());
  EXPECT_TRUE(FxChild(*power, "FX Exit")->ActiveSelf());
  Frames(1);
  EXPECT_EQ(power->CurrentState(), Usage::Ended);
  EXPECT_FALSE(power->IsSuperPowerActive());
  EXPECT_FLOAT_EQ(power->RunSpeedMultiplier(), 1.0f) << "factors read 1 once ended";
  EXPECT_FALSE(power->CanSuperPowerBeUsed()) << "its one use this race is spent";
  power->OnRaceStarted();
  EXPECT_TRUE(power->CanSuperPowerBeUsed()) << "a new race gives the use back";
}

TEST_F(SuperPowerRaceTest, UsesAreSpacedAndAnOverrideDurationOfZeroKeepsTheAssets) {
  TestRacer* racer = Race();
  SuperPowersData asset = Asset(SuperPowerType::Agile, 4.0f);
  asset.numberOfUsagesOnTrack = 2;
  asset.timeBetweenUses = 3.0f;
  // An override of 0 counts as no override, so the duration stays at the asset's 4 s. The 7 s
  // given further down do replace it.
  SuperPowersData* power = racer->ActivateSuperPower(&asset, 0.0f);
  EXPECT_FLOAT_EQ(power->Duration(), 4.0f);
  power->DeactivateSuperPower();
  Frames(1);
  // A power in use is refused whatever the time, so it must have ended first for the checks below
  // to test the spacing alone.
  ASSERT_EQ(power->CurrentState(), Usage::Ended);
  // 61 frames since the use, about 1 s of the 3 s required.
  Frames(60);
  EXPECT_FALSE(power->CanSuperPowerBeUsed()) << "used 1 s ago: not applicable yet";
  // 61 + 130 = 191 frames, about 3.2 s, against the 180 frames that 3 s take.
  Frames(130);
  EXPECT_TRUE(power->CanSuperPowerBeUsed()) << "more than 3 s since the use";
  // Started on the copy itself and not through the racer, so its count of uses goes on from 1 to
  // 2, the most this asset allows.
  power->ActivateSuperPower(7.0f);
  EXPECT_FLOAT_EQ(power->Duration(), 7.0f);
  EXPECT_EQ(power->NumberOfTimesUsed(), 2);
}

TEST_F(SuperPowerRaceTest, ThePlayersUseSpendsOneOwnedAndIsStored) {
  TestRacer* racer = Race();
  // Both stored values start where a use must visibly change them: the owned count goes from 2 to
  // 1 and the races since the last use from 4 to 0.
  Prefs::AddSuperPower(SuperPowerType::FireProof, 2);
  core::PrefsValueHandler::SetInt(Prefs::TimeSinceUsedSuperPowerKey(SuperPowerType::FireProof), 4);
  SuperPowersData asset = Asset(SuperPowerType::FireProof);
  racer->ActivateSuperPower(&asset);
  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(SuperPowerType::FireProof), 1);
  EXPECT_EQ(Prefs::GetRacesSinceUsedSuperPower(SuperPowerType::FireProof), 0);
  EXPECT_TRUE(Prefs::HasSuperPowerBeenUsedBefore(SuperPowerType::FireProof));

  // A bot's use is not the player's to spend.
  racer->player = false;
  racer->ActivateSuperPower(&asset);
  EXPECT_EQ(Prefs::GetSuperPowerOwnedCount(SuperPowerType::FireProof), 1);
}

// A kill zone that lists some powers: who survives it.
TEST_F(SuperPowerRaceTest, AnActivePowerThatTheHazardListsLetsTheRacerThrough) {
  struct Case {
    const char* name;
    SuperPowerType power;  // NONE: no power
    bool endedFirst;       // the power ended before the hazard
    bool survives;
  };
  const Case cases[] = {
      {"no power", SuperPowerType::NONE, false, false},
      {"fire proof, listed", SuperPowerType::FireProof, false, true},
      {"shock proof, listed", SuperPowerType::ShockProof, false, true},
      {"quick, not listed", SuperPowerType::Quick, false, false},
      {"fire proof, ended", SuperPowerType::FireProof, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path is 30 long, so the fire covers 15 to 18, and the wait below for 20 ends beyond it.
    TestRacer* racer = Race({ItemJson(
        "Fire", "TestObstruction", 0.5f, 0.6f,
        R"("kills": true, "powersThatIgnoreThisObstruction": ["FireProof", "ShockProof"],)")});
    SuperPowersData asset = Asset(c.power, 30.0f);
    // At 9 units a second the default 0.5 s covers 4.5 units, so an effect begun on entering the
    // fire at 15 would be over near 19.5, before the check past 20. Ten seconds keep it showing.
    asset.usageFxDisplayDuration = 10.0f;
    SuperPowersData* power =
        c.power == SuperPowerType::NONE ? nullptr : racer->ActivateSuperPower(&asset);
    // Only a row that has a power sets this flag, so `power` is not null here. The frame takes the
    // copy from Ending to Ended before the racer sets off.
    if (c.endedFirst) {
      power->DeactivateSuperPower();
      Frames(1);
    }
    // The cap of 300 frames, 5 s, ends the wait for the rows in which the racer does not get past
    // 20.
    HoldPast(*racer, 20.0f, 300);
    EXPECT_EQ(racer->kills.empty(), c.survives);
    if (c.survives) {
      EXPECT_EQ(power->CurrentFXState(), Fx::Use) << "the effect shows its use";
    }
  }
}

TEST_F(SuperPowerRaceTest, TheTeleportLandsOutOfItemRangesAndListingObstructions) {
  // A 200-long path: a bar over 60 … 70, a fire listing the teleport over 100 … 104, a
  // laser not listing it over 130 … 140.
  LoadRace({RacerJson({}), ItemJson("Bar", "TestPathItem", 0.3f, 0.35f),
            ItemJson("Fire", "TestObstruction", 0.5f, 0.52f,
                     R"("powersThatIgnoreThisObstruction": ["Teleport"],)"),
            ItemJson("Laser", "TestObstruction", 0.65f, 0.7f)},
           Line(200.0f));
  Frames(1);
  const paths::PathHandler* path = Find<TestRacer>("Player")->CurrentPath();
  ASSERT_NE(path, nullptr);
  struct Case {
    float from, ahead, lands;
  };
  // The aim is from + ahead. Inside a range that counts, it moves 0.01 beyond the nearer end: 12 +
  // 50 = 62 is 2 from the bar's start and 8 from its end, so 59.99. In the fourth row 64.995 is
  // also nearer the start, but 59.99 lies behind the racer at 59.995, so the far end at 70.01 is
  // taken.
  const Case cases[] = {
      {0.0f, 50.0f, 50.0f},     // clear ground
      {12.0f, 50.0f, 59.99f},   // 62: nearer the bar's start
      {18.0f, 50.0f, 70.01f},   // 68: nearer its end
      {59.995f, 5.0f, 70.01f},  // the start is not ahead of the racer
      {51.0f, 50.0f, 99.99f},   // 101: in the listing fire, nearer its start
      {53.0f, 50.0f, 104.01f},  // 103: nearer its end
      {85.0f, 50.0f, 135.0f},   // in a laser that does not list the teleport
      {180.0f, 50.0f, 200.0f},  // clamped at the path's end
  };
  for (const Case& c : cases)
    EXPECT_NEAR(powers::SuperPowerTeleport::LandingDistance(*path, c.from, c.ahead), c.lands, 1e-3f)
        << "from " << c.from;
}

TEST_F(SuperPowerRaceTest, TheTeleportHidesTheRacerHoldsItThenMovesItAhead) {
  TestRacer* racer = Race({}, 100.0f);
  // The 5 s do not set the pace here. The teleport takes 1.5 s before the move and 1.5 s after it,
  // so it has ended after about 3 s.
  SuperPowersData asset = Asset(SuperPowerType::Teleport, 5.0f);
  SuperPowersData* power = racer->ActivateSuperPower(&asset);
  ASSERT_NE(dynamic_cast<powers::SuperPowerTeleport*>(power), nullptr);
  racer->SetPressed(true);
  Frames(1);  // the press's own step
  const float start = racer->DistanceTravelledOnCurrentPath();
  // With the press's frame this makes 81 frames, or 1.35 s, short of the 90 frames in 1.5 s.
  Frames(80);  // hidden and still for 1.5 s
  EXPECT_EQ(power->CurrentState(), Usage::Starting);
  EXPECT_FLOAT_EQ(racer->DistanceTravelledOnCurrentPath(), start) << "it cannot move";
  // Frame 93 is past the 90 that 1.5 s take. The distance is still start + 50 to within 0.001,
  // though the press is held: the racer does not run on while the power is Ending.
  Frames(12);  // past 1.5 s: moved on and shown again
  EXPECT_EQ(power->CurrentState(), Usage::Ending);
  EXPECT_NEAR(racer->DistanceTravelledOnCurrentPath(), start + 50.0f, 1e-3f);
  // Frame 173, some 83 frames after the landing and so still under 1.5 s. The 12 frames below
  // bring that to about 95 and end the power.
  Frames(80);
  EXPECT_EQ(power->CurrentState(), Usage::Ending) << "for 1.5 s after the landing";
  Frames(12);
  EXPECT_EQ(power->CurrentState(), Usage::Ended);
  const float landed = racer->DistanceTravelledOnCurrentPath();
  // The press made at the start was never released, so the racer sets off again without a new one.
  Frames(10);
  EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), landed) << "it runs again";
}

TEST_F(SuperPowerRaceTest, AHoveringRacerPassesASwingBarWithoutTheJump) {
  for (bool hover : {false, true}) {
    SCOPED_TRACE(hover ? "hovering" : "on foot");
    // On the 30-long path the bar's zone from 0.5 to 0.6667 is 15 to 20, so a racer past 22 has
    // crossed all of it.
    TestRacer* racer = Race({R"({"name": "Bar", "position": [0, 0, 15], "components": [{"type":
        "InteractableSwingBar", "fields": {"obstructionType": "SwingBar", "grabPoints": ["grab"],
        "jumpLength": 3.2, "grabableRadius": 0.6, "barHoldPositionOffset": 1.45,
        "powersThatIgnoreThisItem": ["TelekinesisHover"],
        "interactionPathZonesInfo": [{"path": "main", "progressPointOnPathStart": 0.5,
        "progressPointOnPathEnd": 0.6667}]}}],
        "children": [{"name": "Grab", "id": "grab", "position": [0, 1.5, 1.4]}]})"});
    SuperPowersData asset = Asset(SuperPowerType::TelekinesisHover, 30.0f);
    // The power raises the racer by 1 while in use; the height check below asks for more than 0.5
    // of that.
    asset.positionOffsetDuringUsage = {0.0f, 1.0f, 0.0f};
    if (hover) racer->ActivateSuperPower(&asset);
    // On foot the racer never gets to 22, as it waits at the bar with the press held, so the cap
    // of 300 frames ends this call.
    HoldPast(*racer, 22.0f, 300);
    if (hover) {
      EXPECT_GT(racer->DistanceTravelledOnCurrentPath(), 22.0f) << "over the gap";
      EXPECT_TRUE(racer->kills.empty());
      EXPECT_GT(racer->Position().y, 0.5f) << "above the ground";
    } else {
      EXPECT_EQ(racer->GetCharacterStatus(), Status::InteractingWithItem);
      EXPECT_LT(racer->DistanceTravelledOnCurrentPath(), 15.2f) << "it waits at the edge";
    }
  }
}

TEST_F(SuperPowerRaceTest, TheQuickPowerCoversTheCourseSooner) {
  int frames[2] = {};
  for (int quick = 0; quick < 2; ++quick) {
    // A new race for each pass, so both runs start from the same place and differ only in the
    // power.
    TestRacer* racer = Race();
    SuperPowersData asset = Asset(SuperPowerType::Quick, 60.0f);
    asset.runSpeedMultiplier = 1.35f;
    // Activated before the press, so the faster speed counts from the first step that HoldPast
    // measures.
    if (quick) racer->ActivateSuperPower(&asset);
    frames[quick] = HoldPast(*racer, 27.0f);
  }
  // 27 at 9 per second: 3 s on foot, 3 / 1.35 = 2.22 s quick.
  EXPECT_NEAR(frames[0], 180, 2);
  // A quick step is 9 × 1.35 / 60 = 0.2025, and 27 / 0.2025 = 133.3, so the 134th frame is the
  // first one past 27.
  EXPECT_NEAR(frames[1], 134, 2);
}

class PsychicVisionTest : public SuperPowerRaceTest {
 protected:
  // The templates refer to each other by name: the row spawns "Gem", which shows "GemMesh", and
  // Vision below names "VisionRow". The row earns 50 over 5 gems, the source of the 10 per gem in
  // the tests.
  PsychicVisionTest() {
    WriteTemplate("GemMesh", R"({"name": "Gem Mesh", "components": [{"type": "MeshRenderer",
        "fields": {"primitive": "Box"}}]})");
    WriteTemplate("Gem", R"({"name": "Gem", "components": [{"type": "CollectibleItemVisual",
        "fields": {"visualTemplate": "GemMesh", "magnetismSpeed": 30, "distFromCharacterToCollect": 0.4}}]})");
    WriteTemplate("VisionRow", R"({"name": "Vision Row", "components": [{"type":
        "InteractableCollectibleOnPathBase", "fields": {"collectibleTemplate": "Gem",
        "heightOffset": 1.0, "numberOfCollectiblesToSpawn": 5, "totalAmountEarned": 50}}]})");
  }
  SuperPowersData Vision() {
    SuperPowersData asset = Asset(SuperPowerType::PsychicVision, 30.0f);
    asset.psychicVision.collectibleSpawnPathObj = TemplateRef{"VisionRow"};
    return asset;
  }
  // Counts the collectible items listed on the racer's current path. A row that has gone must have
  // left this list as well, not just the scene.
  static int Rows(const TestRacer& racer) {
    return racer.CurrentPath()->GetTotalItemsOnPath(paths::PathItemCategory::Collectible,
                                                    paths::PathParseType::Global);
  }
};

TEST_F(PsychicVisionTest, GemsAppearAheadAndPayAndGoWhenThePowerEnds) {
  TestRacer* racer = Race({}, 60.0f);
  SuperPowersData asset = Vision();
  // The row exists as soon as the activation returns, but its gems are looked at only after the
  // frame below.
  auto* power = dynamic_cast<powers::SuperPowerPsychicVision*>(racer->ActivateSuperPower(&asset));
  ASSERT_NE(power, nullptr);
  course::InteractableCollectibleOnPathBase* row = power->SpawnedRow();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Rows(*racer), 1);
  Frames(1);
  // Five gems divide the 57 units into six steps of 9.5, which puts the first at 12.5 and the last
  // at 50.5, with a free step at both ends.
  ASSERT_EQ(row->GetCollectibleItemVisuals().size(), 5u);
  // Laid out from 3 ahead of the racer to the path's end: 3 … 60 in six steps.
  EXPECT_NEAR(row->GetCollectibleItemVisuals()[0]->OriginalPosition().z, 3.0f + 57.0f / 6.0f,
              0.05f);
  // 58 lies past the last gem and still short of the path's end at 60, so the wait can finish.
  HoldPast(*racer, 58.0f);
  EXPECT_EQ(racer->touchedAmounts, std::vector<int>(5, 10)) << "each gem pays 50 / 5";

  // The row goes with the power, so the `row` pointer must not be used after this.
  racer->DeactivateSuperPower();
  Frames(1);
  EXPECT_EQ(Rows(*racer), 0) << "the row goes with the power";
}

// A coin level's money power: the catalogue's psychic vision run by the level for the whole
// stay, outside the racer's own power slot; its gems come back on a restart and go with it.
TEST_F(PsychicVisionTest, ACoinLevelRunsTheMoneyPowerForTheWholeStay) {
  TestRacer* racer = Race({}, 60.0f);
  race::LevelCoinPower coins;
  // Start takes the power from the manager's catalogue. No manager exists yet, so it returns
  // false, and the same call succeeds once the list below is filled.
  EXPECT_FALSE(coins.Start(*racer)) << "no catalogue: nothing to run";
  auto* manager = Object::Create("Managers")->AddComponent<powers::SuperPowerManager>();
  SuperPowersData asset = Vision();
  asset.superPowerDuration = 2.0f;  // the level's use ignores the asset's duration
  manager->superPowers = {
      platform::DataRef<SuperPowersData>::Own(std::make_shared<SuperPowersData>(asset))};
  ASSERT_TRUE(coins.Start(*racer));
  ASSERT_NE(coins.Power(), nullptr);
  EXPECT_EQ(racer->ActiveSuperPower(), nullptr) << "the racer's own slot stays free";
  for (int i = 0; i < 240; ++i) {  // 4 s: twice the asset's duration
    // The coin power is a plain object and not a component, so the engine does not update it and
    // the test calls it each frame. The racer is not pressed yet and leaves the gems alone.
    coins.Update();
    Frames(1);
  }
  EXPECT_EQ(coins.Power()->CurrentState(), Usage::ContinuedUsage);
  ASSERT_NE(coins.Power()->SpawnedRow(), nullptr);
  EXPECT_EQ(Rows(*racer), 1);

  HoldPast(*racer, 58.0f);
  EXPECT_EQ(racer->touchedAmounts, std::vector<int>(5, 10)) << "each gem pays 50 / 5";
  // A restart: the row's gems are shown again, to be gathered once more.
  auto idle = [&coins] {
    int n = 0;
    for (const auto& gem : coins.Power()->SpawnedRow()->GetCollectibleItemVisuals())
      n += gem->Status() == course::CollectibleItemVisual::CollectionStatus::Idle ? 1 : 0;
    return n;
  };
  EXPECT_EQ(idle(), 0) << "all gathered";
  // The count goes from 0 to 5 without a new Start and without a frame in between.
  coins.RefreshCollected();
  EXPECT_EQ(idle(), 5);

  // Drops the coin power's own copy, so Power() reads null afterwards. The racer's slot was never
  // involved and needs no call of its own.
  coins.Stop();
  Frames(1);
  EXPECT_EQ(coins.Power(), nullptr);
  EXPECT_EQ(Rows(*racer), 0) << "the row goes when the level stops it";
}

TEST_F(PsychicVisionTest, NothingAppearsTooNearThePathsEnd) {
  struct Case {
    float at;
    bool spawns;
  };
  // A 40-long path: at 18 there are 22 left (20 + the 2 kept from the racer); at 19, 21.
  const Case cases[] = {{5.0f, true}, {18.0f, true}, {19.0f, false}, {30.0f, false}};
  for (const Case& c : cases) {
    TestRacer* racer = Race({}, 40.0f);
    // The racer is moved first, because the activation decides about the row from where the racer
    // stands then; the check below runs without a frame between.
    racer->MoveCharacterToDistPointOnPath(c.at);
    SuperPowersData asset = Vision();
    auto* power = dynamic_cast<powers::SuperPowerPsychicVision*>(racer->ActivateSuperPower(&asset));
    // Too little room does not refuse the power: the copy is made and runs in all four cases, and
    // only its row is missing.
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->SpawnedRow() != nullptr, c.spawns) << "at " << c.at;
  }
}

}  // namespace
}  // namespace powerstest
