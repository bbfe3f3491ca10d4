#pragma once
// The goal model's kinds and records: what a goal counts (GoalTypes, also the kinds of
// tracked action), how it counts, and one goal definition (GoalData) as designers write
// it in the goal settings.
#include <string>
#include <vector>

#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "powers/super_power_type.h"
#include "progression/game_currency_types.h"

namespace progression {

enum class GoalTypes {
  NONE = -1,
  AvoidHazard = 0,
  WinRace = 1,
  WinWithSuperPower = 2,
  WinRaceNoRespawn = 3,
  PassBean = 4,
  CollectCoins = 5,
  CollectGems = 6,
  UseSwing = 7,
  UseJump = 8,
  UseClimb = 9,
  UserSuperHeroPad = 10,
  UseCrawl = 11,
  UseMover = 12,
  AvoidCollision = 13,
  AvoidFire = 14,
  AvoidLaser = 15,
  AvoidShock = 16,
  AvoidBees = 17,
};

enum class GoalPriority { Main = 0, Side = 1 };
enum class GoalRotations { Default = 0, StPatricks2020 = 1, Easter2020 = 2 };
// How a goal counts: adding up forever, cleared at a level reset while incomplete, or the
// best single amount reported.
enum class SessionSettings { Lifetime = 0, PerLevel = 1, AtOnce = 2 };

}  // namespace progression

#define SK_GOAL(V) SK_ENUM_VALUE(progression::GoalTypes, V)
SK_ENUM_NAMES(progression::GoalTypes, SK_GOAL(NONE), SK_GOAL(AvoidHazard), SK_GOAL(WinRace),
              SK_GOAL(WinWithSuperPower), SK_GOAL(WinRaceNoRespawn), SK_GOAL(PassBean),
              SK_GOAL(CollectCoins), SK_GOAL(CollectGems), SK_GOAL(UseSwing), SK_GOAL(UseJump),
              SK_GOAL(UseClimb), SK_GOAL(UserSuperHeroPad), SK_GOAL(UseCrawl), SK_GOAL(UseMover),
              SK_GOAL(AvoidCollision), SK_GOAL(AvoidFire), SK_GOAL(AvoidLaser), SK_GOAL(AvoidShock),
              SK_GOAL(AvoidBees));
#undef SK_GOAL
SK_ENUM_NAMES(progression::GoalPriority, SK_ENUM_VALUE(progression::GoalPriority, Main),
              SK_ENUM_VALUE(progression::GoalPriority, Side));
SK_ENUM_NAMES(progression::GoalRotations, SK_ENUM_VALUE(progression::GoalRotations, Default),
              SK_ENUM_VALUE(progression::GoalRotations, StPatricks2020),
              SK_ENUM_VALUE(progression::GoalRotations, Easter2020));
SK_ENUM_NAMES(progression::SessionSettings, SK_ENUM_VALUE(progression::SessionSettings, Lifetime),
              SK_ENUM_VALUE(progression::SessionSettings, PerLevel),
              SK_ENUM_VALUE(progression::SessionSettings, AtOnce));

namespace progression {

// One goal definition.
struct GoalData {
  int goalOrder = 0;                    // tells apart goals of one type and session setting
  std::vector<std::string> substrings;  // substitutions for the description text
  GoalTypes type = GoalTypes::NONE;
  // For WinWithSuperPower: the power that must have been used in the won race.
  powers::SuperPowerType requiredSuperPower = powers::SuperPowerType::NONE;
  std::string icon;
  int description = 0;  // string-table line
  int actionCalloutText =
      0;  // string-table line popped up when a tracked action of this type succeeds
  SessionSettings sessionSetting = SessionSettings::Lifetime;
  int targetLevelIndex = -1;  // the race index a main goal belongs to
  float reqValue = 0.0f;      // the value that completes it
  GameCurrencyTypes currencyType = GameCurrencyTypes::Soft;
  int currencyAmount = 100;  // paid at the first claim
  bool skippable = false;
  int skipCoinCost = 0;
  bool rushable = false;
  float openTime = 0.0f;  // minutes between the two claims
  std::string reward;     // the main goal's extra reward, by name

  // "{type}_{session setting}_{goalOrder}", e.g. WinRace_Lifetime_3.
  std::string goalId() const {
    return platform::EnumName(type) + "_" + platform::EnumName(sessionSetting) + "_" +
           std::to_string(goalOrder);
  }

  static void DescribeFields(platform::FieldTable<GoalData>& t) {
    t.Add("goalOrder", &GoalData::goalOrder)
        .Add("substrings", &GoalData::substrings)
        .Add("type", &GoalData::type)
        .Add("requiredSuperPower", &GoalData::requiredSuperPower)
        .Add("icon", &GoalData::icon)
        .Add("description", &GoalData::description)
        .Add("actionCalloutText", &GoalData::actionCalloutText)
        .Add("sessionSetting", &GoalData::sessionSetting)
        .Add("targetLevelIndex", &GoalData::targetLevelIndex)
        .Add("reqValue", &GoalData::reqValue)
        .Add("currencyType", &GoalData::currencyType)
        .Add("currencyAmount", &GoalData::currencyAmount)
        .Add("skippable", &GoalData::skippable)
        .Add("skipCoinCost", &GoalData::skipCoinCost)
        .Add("rushable", &GoalData::rushable)
        .Add("openTime", &GoalData::openTime)
        .Add("reward", &GoalData::reward);
  }
};

// The goal settings asset: every goal definition (main goals in playing order).
struct GoalSettings {
  float rushCostPerMinute = 50.0f;
  std::vector<GoalData> mainGoals;
  std::vector<GoalData> sideGoals;

  static void DescribeFields(platform::FieldTable<GoalSettings>& t) {
    t.Add("rushCostPerMinute", &GoalSettings::rushCostPerMinute)
        .Add("mainGoals", &GoalSettings::mainGoals)
        .Add("sideGoals", &GoalSettings::sideGoals);
  }
};

}  // namespace progression
