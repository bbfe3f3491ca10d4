#pragma once
// The goal model's kinds and records: what a goal counts (GoalTypes, also the kinds of
// tracked action), how it counts, and one goal definition (GoalData) as designers write
// it in the goal settings.
#include <optional>
#include <string>
#include <vector>

#include "localisation/loc_id_property.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "powers/super_power_type.h"
#include "progression/game_currency_types.h"
#include "progression/rewards_data.h"
#include "ui/sprite_ref.h"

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
// How far a complete goal has been claimed: not yet, its currency paid (first claim), or
// finished (second claim: its slot moves on).
enum class ClaimedLevel { None = 0, Coins = 1, Chest = 2 };
// What a skip (incomplete goal) or rush (complete goal waiting to open) came to.
enum class SkipOrRushResult {
  Sucess = 0,
  NotEnoughCoins = 1,
  NotSkippable = 2,
  NotRushable = 3,
  Unknown = 4
};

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
SK_ENUM_NAMES(progression::ClaimedLevel, SK_ENUM_VALUE(progression::ClaimedLevel, None),
              SK_ENUM_VALUE(progression::ClaimedLevel, Coins),
              SK_ENUM_VALUE(progression::ClaimedLevel, Chest));
SK_ENUM_NAMES(progression::SkipOrRushResult, SK_ENUM_VALUE(progression::SkipOrRushResult, Sucess),
              SK_ENUM_VALUE(progression::SkipOrRushResult, NotEnoughCoins),
              SK_ENUM_VALUE(progression::SkipOrRushResult, NotSkippable),
              SK_ENUM_VALUE(progression::SkipOrRushResult, NotRushable),
              SK_ENUM_VALUE(progression::SkipOrRushResult, Unknown));

namespace progression {

// One goal definition.
struct GoalData {
  int goalOrder = 0;                    // tells apart goals of one type and session setting
  std::vector<std::string> substrings;  // substitutions for the description text
  GoalTypes type = GoalTypes::NONE;
  // For WinWithSuperPower: the power that must have been used in the won race.
  powers::SuperPowerType requiredSuperPower = powers::SuperPowerType::NONE;
  ui::SpriteRef icon;
  localisation::LocIDProperty description;  // string-table line, with `substrings`
  // The string-table line popped up when a tracked action of this type succeeds.
  localisation::LocIDProperty actionCalloutText;
  SessionSettings sessionSetting = SessionSettings::Lifetime;
  int targetLevelIndex = -1;  // the race index a main goal belongs to
  float reqValue = 0.0f;      // the value that completes it
  GameCurrencyTypes currencyType = GameCurrencyTypes::Soft;
  int currencyAmount = 100;  // paid at the first claim
  bool skippable = false;
  int skipCoinCost = 0;
  bool rushable = false;
  float openTime = 0.0f;  // minutes between the two claims
  // The main goal's extra reward, shown with the rewards pop-up at its first claim; may
  // be empty.
  platform::DataRef<RewardsData> reward;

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
        .InRange(-1, 10000)
        .Add("reqValue", &GoalData::reqValue)
        .InRange(0, 1e6)
        .Add("currencyType", &GoalData::currencyType)
        .Add("currencyAmount", &GoalData::currencyAmount)
        .InRange(0, 1e6)
        .Add("skippable", &GoalData::skippable)
        .Add("skipCoinCost", &GoalData::skipCoinCost)
        .InRange(0, 1e6)
        .Add("rushable", &GoalData::rushable)
        .Add("openTime", &GoalData::openTime)
        .InRange(0, 60 * 24 * 30)
        .Add("reward", &GoalData::reward);
  }
};

// One rotation of goals: how many main and side goals run at once and the goal ids each
// kind of slot takes, in playing order (the main list follows the race levels).
struct GoalRotationData {
  GoalRotations rotation = GoalRotations::Default;
  bool enabledByDefault = false;
  int concurrentMainGoals = 1;
  int concurrentSideGoals = 2;
  std::vector<std::string> mainGoals;
  std::vector<std::string> sideGoals;
  // An event rotation's days each year, "MM-DD" to "MM-DD" in UTC, both included (the end
  // may come before the start: the event runs over the new year). Empty: no season; the
  // rotation runs when enabledByDefault or switched on.
  std::string eventStart;
  std::string eventEnd;

  // Whether it has a season (both ends given).
  bool HasSeason() const { return !eventStart.empty() && !eventEnd.empty(); }
  // Whether the UTC date `monthDay` (month * 100 + day) lies in the season; false without
  // one or with an end that does not read.
  bool InSeason(int monthDay) const;
  // "MM-DD" as month * 100 + day; nullopt for anything else (a 13th month, 31 April...).
  static std::optional<int> ParseMonthDay(const std::string& text);

  static void DescribeFields(platform::FieldTable<GoalRotationData>& t) {
    t.Add("rotation", &GoalRotationData::rotation)
        .Add("enabledByDefault", &GoalRotationData::enabledByDefault)
        .Add("concurrentMainGoals", &GoalRotationData::concurrentMainGoals)
        .InRange(0, 8)
        .Add("concurrentSideGoals", &GoalRotationData::concurrentSideGoals)
        .InRange(0, 8)
        .Add("mainGoals", &GoalRotationData::mainGoals)
        .Add("sideGoals", &GoalRotationData::sideGoals)
        .Add("eventStart", &GoalRotationData::eventStart)
        .Add("eventEnd", &GoalRotationData::eventEnd);
  }
};

// The goal settings asset: every goal definition and the rotations that play them.
struct GoalSettings {
  float rushCostPerMinute = 50.0f;  // Soft per minute left before a claimed goal opens
  std::vector<GoalData> mainGoals;
  std::vector<GoalData> sideGoals;
  std::vector<GoalRotationData> rotations;

  static void DescribeFields(platform::FieldTable<GoalSettings>& t) {
    t.Add("rushCostPerMinute", &GoalSettings::rushCostPerMinute)
        .InRange(0, 1e6)
        .Add("mainGoals", &GoalSettings::mainGoals)
        .Add("sideGoals", &GoalSettings::sideGoals)
        .Add("rotations", &GoalSettings::rotations);
  }

  // What a game could not play: a rotation naming an unknown goal id, a goal that can
  // never complete, two rotations of one kind. Each problem names the list and entry.
  void Check(std::vector<std::string>& problems) const;
};

}  // namespace progression
