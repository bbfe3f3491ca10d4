#pragma once
// SuperPowersData: a super power as a racer consults it. A racer hosts at most one
// running power, its own copy of the power's asset; while the copy is active the racer
// asks it for speed factors, whether it may move, use an item or change animation,
// whether an obstruction's kill zone or contact is ignored, and tells it of the ranges it
// enters and leaves.
//
// This class answers every question as "no power": nothing is active, the racer moves,
// interacts and animates freely, and every factor is 1. The individual powers override
// what they change; the usage and effect state machines join them.
#include <memory>

#include "course/course_character.h"
#include "course/interactable_path_item_base.h"
#include "course/path_obstruction_base.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/math/vector3.h"
#include "powers/super_power_type.h"

namespace powers {

class SuperPowersData {
 public:
  enum class ActivationMethods { Automatic = 0, Trigger = 1 };

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("activationMethod", &SuperPowersData::activationMethod);
    t.Add("positionOffsetDuringUsage", &SuperPowersData::positionOffsetDuringUsage);
    t.Add("runSpeedMultiplier", &SuperPowersData::runSpeedMultiplier);
    t.Add("crawlClimbSpeedMultiplier", &SuperPowersData::crawlClimbSpeedMultiplier);
    t.Add("grabRadiusMultiplier", &SuperPowersData::grabRadiusMultiplier);
    t.Add("collectedCurrencyMultiplier", &SuperPowersData::collectedCurrencyMultiplier);
  }

  SuperPowersData() = default;
  SuperPowersData(const SuperPowersData&) = default;
  SuperPowersData& operator=(const SuperPowersData&) = default;
  virtual ~SuperPowersData() = default;

  // A fresh copy of this asset, for one racer's activation. Each power class copies
  // itself.
  virtual std::unique_ptr<SuperPowersData> Clone() const;

  // ---- what the power is
  virtual SuperPowerType SuperPower() const { return SuperPowerType::NONE; }
  ActivationMethods ActivationMethod() const { return activationMethod; }
  // The offset from the ground while active (the hover power lifts its racer).
  virtual platform::Vector3 PositionOffsetDuringUsage() const { return positionOffsetDuringUsage; }

  // ---- life of the racer's copy
  // Binds the copy to the racer that runs it.
  virtual void Initialise(course::ICourseCharacter& character);
  // Once per racer update while the racer may use the power.
  virtual void UpdateSuperPower() {}
  virtual bool CanSuperPowerBeUsed() const { return false; }
  // Starts a use; an override duration above 0 replaces the power's own.
  virtual void ActivateSuperPower(float overrideDuration) { (void)overrideDuration; }
  virtual void DeactivateSuperPower() {}
  virtual bool IsSuperPowerActive() const { return false; }
  course::ICourseCharacter* OwningCharacter() const { return owningCharacter; }

  // ---- what the racer may do while it runs
  virtual bool CanCharacterMove() const { return true; }
  // Base: unless the item lists this power among those that need not use it.
  virtual bool CanCharacterInteractWithPathItem(const course::InteractablePathItemBase& item) const;
  virtual bool CanCharacterChangeAnimations() const { return true; }
  virtual bool ShouldIgnoreObstructionKillZone(const course::PathObstructionBase& obstruction) {
    (void)obstruction;
    return false;
  }
  virtual bool ShouldIgnoreCollisionWithObstruction(
      const course::PathObstructionBase& obstruction) {
    (void)obstruction;
    return false;
  }

  // ---- what the racer tells it
  virtual void OnEnteredObstructionRange(course::PathObstructionBase& obstruction) {
    (void)obstruction;
  }
  virtual void OnExitedObstructionRange(course::PathObstructionBase& obstruction) {
    (void)obstruction;
  }
  virtual void OnEnteredPathItemRange(course::InteractablePathItemBase& item) { (void)item; }
  virtual void OnExitedPathItemRange(course::InteractablePathItemBase& item) { (void)item; }
  virtual void OnRaceCountdownStarted() {}
  virtual void OnRaceStarted() {}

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
  ActivationMethods activationMethod = ActivationMethods::Trigger;
  platform::Vector3 positionOffsetDuringUsage;
  float runSpeedMultiplier = 1.0f;
  float crawlClimbSpeedMultiplier = 1.0f;
  float grabRadiusMultiplier = 1.0f;
  float collectedCurrencyMultiplier = 1.0f;

 private:
  course::ICourseCharacter* owningCharacter = nullptr;
};

}  // namespace powers

SK_ENUM_NAMES(powers::SuperPowersData::ActivationMethods,
              SK_ENUM_VALUE(powers::SuperPowersData::ActivationMethods, Automatic),
              SK_ENUM_VALUE(powers::SuperPowersData::ActivationMethods, Trigger));
