#pragma once
// SuperPowersData: a super power. The same class is the designer's asset (content/data/
// powers/NAME.json: activation, multipliers, durations, cooldown and prices) and, in the
// copy a racer makes when the power is activated, the running power with its two state
// machines: the usage (NotActive → Starting → ContinuedUsage → Ending → Ended) and the
// effects shown on the bean (None, Start, Idle, Use, Ending).
//
// While the copy is active the racer asks it for speed factors, whether it may move, use
// an item or change animation, and whether an obstruction's kill zone or contact is
// ignored (an obstruction or item lists the powers it lets through); the racer tells it
// of the ranges it enters and leaves.
//
// Assets are never changed in play: a copy carries the designer values and starts its
// run-time state afresh (copying a power never copies its state machines). The kind of a
// power decides the class of its copy (CreateRunTimeCopy): the teleport, the hover and the
// psychic vision have their own; every other kind runs this base behaviour.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state_machine.h"
#include "course/course_character.h"
#include "course/interactable_path_item_base.h"
#include "course/path_obstruction_base.h"
#include "localisation/loc_id_property.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "platform/math/vector3.h"
#include "powers/super_power_settings.h"
#include "powers/super_power_type.h"
#include "ui/sprite_ref.h"

namespace platform {
class Object;
}

namespace powers {

// A member that starts empty in every copy (the run-time parts of a power).
template <class T>
struct FreshOnCopy {
  T value{};
  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) {}
  FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
};

class SuperPowersData {
 public:
  enum class ActivationMethods { Automatic = 0, Trigger = 1 };
  enum class UsageState { NotActive = 0, Starting = 1, ContinuedUsage = 2, Ending = 3, Ended = 4 };
  enum class SuperPowerFXState { None = 0, Start = 1, Idle = 2, Use = 3, Ending = 4 };

  // One step of the price of ending the cooldown early: while more than CountdownPercent of
  // the cooldown is left, the price is Cost.
  struct CooldownCostData {
    static void DescribeFields(platform::FieldTable<CooldownCostData>& t) {
      t.Add("CountdownPercent", &CooldownCostData::CountdownPercent).InRange(0, 1);
      t.Add("Cost", &CooldownCostData::Cost).InRange(0, 1000000);
    }
    float CountdownPercent = 0.0f;
    int Cost = 0;
  };

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("superPowerType", &SuperPowersData::superPowerType);
    t.Add("superPowerName", &SuperPowersData::superPowerName);
    t.Add("superPowerDescription", &SuperPowersData::superPowerDescription);
    t.Add("cooldownDuration", &SuperPowersData::cooldownDuration).InRange(0, 604800);
    t.Add("isBeanSuperPower", &SuperPowersData::isBeanSuperPower);
    t.Add("activationMethod", &SuperPowersData::activationMethod);
    t.Add("superPowerIcon", &SuperPowersData::superPowerIcon);
    t.Add("timeBetweenUses", &SuperPowersData::timeBetweenUses).InRange(0, 3600);
    t.Add("superPowerDuration", &SuperPowersData::superPowerDuration).InRange(0, 3600);
    t.Add("numberOfUsagesOnTrack", &SuperPowersData::numberOfUsagesOnTrack).InRange(0, 100);
    t.Add("positionOffsetDuringUsage", &SuperPowersData::positionOffsetDuringUsage);
    t.Add("runSpeedMultiplier", &SuperPowersData::runSpeedMultiplier).InRange(0, 10);
    t.Add("crawlClimbSpeedMultiplier", &SuperPowersData::crawlClimbSpeedMultiplier).InRange(0, 10);
    t.Add("grabRadiusMultiplier", &SuperPowersData::grabRadiusMultiplier).InRange(0, 10);
    t.Add("collectedCurrencyMultiplier", &SuperPowersData::collectedCurrencyMultiplier)
        .InRange(0, 100);
    t.Add("numberOfCollisionsToIgnore", &SuperPowersData::numberOfCollisionsToIgnore)
        .InRange(0, 100);
    t.Add("superPowerCostType", &SuperPowersData::superPowerCostType).InRange(0, 3);
    t.Add("superPowerCost", &SuperPowersData::superPowerCost).InRange(0, 1000000);
    t.Add("rushCooldownCostType", &SuperPowersData::rushCooldownCostType).InRange(0, 3);
    t.Add("rushCooldownCost", &SuperPowersData::rushCooldownCost).InRange(0, 1000000);
    t.Add("countdownCosts", &SuperPowersData::countdownCosts);
    t.Add("superPowerActivationText", &SuperPowersData::superPowerActivationText);
    t.Add("superPowerStartFX", &SuperPowersData::superPowerStartFX);
    t.Add("superPowerIdleFX", &SuperPowersData::superPowerIdleFX);
    t.Add("superPowerUsageFX", &SuperPowersData::superPowerUsageFX);
    t.Add("superPowerExitFX", &SuperPowersData::superPowerExitFX);
    t.Add("startFxDisplayDuration", &SuperPowersData::startFxDisplayDuration).InRange(0, 3600);
    t.Add("usageFxDisplayDuration", &SuperPowersData::usageFxDisplayDuration).InRange(0, 3600);
    t.Add("endingFxDisplayDuration", &SuperPowersData::endingFxDisplayDuration).InRange(0, 3600);
    t.Add("teleport", &SuperPowersData::teleport);
    t.Add("hover", &SuperPowersData::hover);
    t.Add("psychicVision", &SuperPowersData::psychicVision);
  }

  SuperPowersData() = default;
  SuperPowersData(const SuperPowersData&) = default;
  SuperPowersData& operator=(const SuperPowersData&) = default;
  virtual ~SuperPowersData();

  // A fresh copy of this power, of the class its kind runs (a teleport copy for
  // Teleport...): what a racer runs on activation.
  std::unique_ptr<SuperPowersData> CreateRunTimeCopy() const;
  // A copy of this exact class (the power classes copy themselves).
  virtual std::unique_ptr<SuperPowersData> Clone() const;

  // ---- what the power is
  // The kind: the asset's superPowerType (NONE for a power without one).
  virtual SuperPowerType SuperPower() const { return superPowerType; }
  ActivationMethods ActivationMethod() const { return activationMethod; }
  virtual platform::Vector3 PositionOffsetDuringUsage() const { return positionOffsetDuringUsage; }
  localisation::LocIDs SuperPowerName() const { return superPowerName.LocID(); }
  localisation::LocIDs SuperPowerDescription() const { return superPowerDescription.LocID(); }
  // The value name of the name's line: the id of the power's cooldown countdown.
  std::string CooldownId() const;
  int CooldownDuration() const { return cooldownDuration; }
  bool IsBeanSuperPower() const { return isBeanSuperPower; }
  float Duration() const { return superPowerDuration; }
  float TimeBetweenUses() const { return timeBetweenUses; }
  const ui::SpriteRef& Icon() const { return superPowerIcon; }
  int SuperPowerCost() const { return superPowerCost; }
  int SuperPowerCostType() const { return superPowerCostType; }
  int RushCooldownCost() const { return rushCooldownCost; }
  int RushCooldownCostType() const { return rushCooldownCostType; }
  const std::vector<CooldownCostData>& CountdownCosts() const { return countdownCosts; }

  // ---- life of the racer's copy
  // Binds the copy to its racer: the usage machine in NotActive, no use yet, the effect
  // holder and effects made under the racer.
  virtual void Initialise(course::ICourseCharacter& character);
  // Once per racer update while the racer may use the power.
  virtual void UpdateSuperPower();
  // False while active or once the uses of this race are spent; else whether the power
  // applies now.
  virtual bool CanSuperPowerBeUsed() const;
  // Starts a use; an override duration above 0 replaces the power's own.
  virtual void ActivateSuperPower(float overrideDuration);
  // Ends an active use (→ Ending).
  virtual void DeactivateSuperPower();
  // Runs a use that is active or ending through to Ended at once: what the racer does when
  // it forgets its copy, so the Ended hooks (a psychic row taken away) always run.
  void FinishSuperPower();
  // Starting, ContinuedUsage or Ending.
  virtual bool IsSuperPowerActive() const;
  UsageState CurrentState() const { return currentState; }
  SuperPowerFXState CurrentFXState() const;
  int NumberOfTimesUsed() const { return numberOfTimesUsed; }
  std::optional<float> TimeSinceLastUsed() const { return timeSinceLastUsed; }
  float TimeInCurrentState() const;
  course::ICourseCharacter* OwningCharacter() const { return owningCharacter; }
  // The object carrying the effects ("Super Powers FX", under the racer); null before
  // Initialise or once destroyed.
  platform::Object* FxHolder() const;
  // The item the power currently lets the racer skip.
  const course::InteractablePathItemBase* CurrentInteractablePathItem() const {
    return currentInteractablePathItem.Get();
  }
  int NumberOfCollisionBasedObjectsIgnored() const { return numberOfCollisionBasedObjectsIgnored; }

  // ---- what the racer may do while it runs
  virtual bool CanCharacterMove() const { return true; }
  virtual bool CanCharacterChangeAnimations() const { return true; }
  // Base: unless the obstruction lists this power among those it lets through.
  virtual bool CanCharacterInteractWithObstruction(
      const course::PathObstructionBase& obstruction) const;
  // Base: unless the item lists this power among those that need not use it.
  virtual bool CanCharacterInteractWithPathItem(const course::InteractablePathItemBase& item) const;
  // While active, true for an obstruction that lists this power (the effect shows its use).
  virtual bool ShouldIgnoreObstructionKillZone(const course::PathObstructionBase& obstruction);
  // The same test; a contact ignored is remembered and counted.
  virtual bool ShouldIgnoreCollisionWithObstruction(const course::PathObstructionBase& obstruction);
  // Never used in this race, or used more than timeBetweenUses ago.
  virtual bool IsSuperPowerCurrentlyApplicable() const;

  // ---- what the racer tells it
  virtual void OnRaceCountdownStarted() {}
  // A new race: no use yet.
  virtual void OnRaceStarted();
  virtual void OnEnteredObstructionRange(course::PathObstructionBase& obstruction) {
    (void)obstruction;
  }
  virtual void OnExitedObstructionRange(course::PathObstructionBase& obstruction);
  virtual void OnEnteredPathItemRange(course::InteractablePathItemBase& item);
  virtual void OnExitedPathItemRange(course::InteractablePathItemBase& item);

  // ---- factors: the asset's values while the power is active, 1 otherwise
  float RunSpeedMultiplier() const { return IsSuperPowerActive() ? runSpeedMultiplier : 1.0f; }
  float CrawlClimbSpeedMultiplier() const {
    return IsSuperPowerActive() ? crawlClimbSpeedMultiplier : 1.0f;
  }
  float GrabRadiusMultiplier() const { return IsSuperPowerActive() ? grabRadiusMultiplier : 1.0f; }
  float CollectedCurrencyMultiplier() const {
    return IsSuperPowerActive() ? collectedCurrencyMultiplier : 1.0f;
  }

  // Designer data.
  SuperPowerType superPowerType = SuperPowerType::NONE;
  localisation::LocIDProperty superPowerName;
  localisation::LocIDProperty superPowerDescription;
  int cooldownDuration = 300;
  bool isBeanSuperPower = false;
  ActivationMethods activationMethod = ActivationMethods::Trigger;
  ui::SpriteRef superPowerIcon;
  float timeBetweenUses = 3.0f;
  float superPowerDuration = 3.0f;
  int numberOfUsagesOnTrack = 1;
  platform::Vector3 positionOffsetDuringUsage;
  float runSpeedMultiplier = 1.0f;
  float crawlClimbSpeedMultiplier = 1.0f;
  float grabRadiusMultiplier = 1.0f;
  float collectedCurrencyMultiplier = 1.0f;
  int numberOfCollisionsToIgnore = 0;  // designer value; nothing reads it
  int superPowerCostType = 1;          // a GameCurrencyTypes value (Hard)
  int superPowerCost = 1000;
  int rushCooldownCostType = 1;  // Hard
  int rushCooldownCost = 50;
  std::vector<CooldownCostData> countdownCosts;
  platform::TemplateRef superPowerActivationText;
  platform::TemplateRef superPowerStartFX;
  platform::TemplateRef superPowerIdleFX;
  platform::TemplateRef superPowerUsageFX;
  platform::TemplateRef superPowerExitFX;
  float startFxDisplayDuration = 2.0f;
  float usageFxDisplayDuration = 2.0f;
  float endingFxDisplayDuration = 2.0f;
  // The settings of the kinds with behaviour of their own (read by their classes only).
  TeleportSettings teleport;
  HoverSettings hover;
  PsychicVisionSettings psychicVision;

 protected:
  void ChangeState(UsageState state);
  void ChangeSuperPowerFXState(SuperPowerFXState state);
  // Whether the level is a coin level (its money power plays no sounds).
  static bool IsCoinLevel();

  // The usage states' hooks, in the order NotActive, Starting, ContinuedUsage, Ending, Ended.
  virtual void OnNotActiveStateEntered() {}
  virtual void UpdateNotActiveState() {}
  virtual void OnNotActiveStateExited() {}
  virtual void OnStartingStateEntered();
  virtual void UpdateStartingState();
  virtual void OnStartingStateExited() {}
  virtual void OnContinuedUsageStateEntered() {}
  virtual void UpdateContinuedUsageState() {}
  virtual void OnContinuedUsageStateExited() {}
  virtual void OnEndingStateEntered();
  virtual void UpdateEndingState();
  virtual void OnEndingStateExited() {}
  virtual void OnSuperPowerFinishStateEntered() {}
  virtual void UpdateSuperPowerFinishedState() {}
  virtual void OnSuperPowerFinishStateExited() {}
  // Called every update while active. Base: nothing.
  virtual void UpdateActiveSuperPower() {}

 private:
  struct RunTime;
  void InitialiseStates();
  void InitialiseSuperPowerFX(course::ICourseCharacter& character);
  void PlaceFxHolderAtSpine();
  bool ListsThisPower(const course::PathObstructionBase& obstruction) const;

  course::ICourseCharacter* owningCharacter = nullptr;
  UsageState currentState = UsageState::NotActive;
  int numberOfTimesUsed = 0;
  std::optional<float> timeSinceLastUsed;
  int numberOfCollisionBasedObjectsIgnored = 0;
  platform::Ref<course::PathObstructionBase> collisionBasedObstructionToIgnore;
  platform::Ref<course::InteractablePathItemBase> currentInteractablePathItem;
  // The state machines and the effect objects of a running copy.
  FreshOnCopy<std::shared_ptr<RunTime>> runTime;
};

}  // namespace powers

SK_ENUM_NAMES(powers::SuperPowersData::ActivationMethods,
              SK_ENUM_VALUE(powers::SuperPowersData::ActivationMethods, Automatic),
              SK_ENUM_VALUE(powers::SuperPowersData::ActivationMethods, Trigger));
SK_ENUM_NAMES(powers::SuperPowersData::UsageState,
              SK_ENUM_VALUE(powers::SuperPowersData::UsageState, NotActive),
              SK_ENUM_VALUE(powers::SuperPowersData::UsageState, Starting),
              SK_ENUM_VALUE(powers::SuperPowersData::UsageState, ContinuedUsage),
              SK_ENUM_VALUE(powers::SuperPowersData::UsageState, Ending),
              SK_ENUM_VALUE(powers::SuperPowersData::UsageState, Ended));
SK_ENUM_NAMES(powers::SuperPowersData::SuperPowerFXState,
              SK_ENUM_VALUE(powers::SuperPowersData::SuperPowerFXState, None),
              SK_ENUM_VALUE(powers::SuperPowersData::SuperPowerFXState, Start),
              SK_ENUM_VALUE(powers::SuperPowersData::SuperPowerFXState, Idle),
              SK_ENUM_VALUE(powers::SuperPowersData::SuperPowerFXState, Use),
              SK_ENUM_VALUE(powers::SuperPowersData::SuperPowerFXState, Ending));
