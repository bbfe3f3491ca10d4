#pragma once
// Constants shared across the game: rewards, bean indices, scene names and every key the
// game keeps in the preferences store, with the small counter operations built on them.
#include <string>

#include "core/prefs_value_handler.h"
#include "platform/engine/enum_names.h"

namespace core {

class GameConsts {
 public:
  GameConsts() = delete;

  static constexpr int Level1And2CompletionCoinReward = 30;
  static constexpr int Level3AndAboveCompletionCoinReward = 30;
  // Indices into the bean list.
  static constexpr int DunceBeanIndex = 2;
  static constexpr int NumptyBeanIndex = 4;
  // A race's sub-level letter is the character at its sub-level race index.
  static constexpr const char* UpperCaseAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

  class Scenes {
   public:
    Scenes() = delete;
    // The blank scene loaded between scenes.
    static constexpr const char* SceneEmpty = "Empty";
    static constexpr const char* SceneMainMenu = "MainMenu";
    // Scenes in the build that are not race scenes.
    static constexpr int NonGameplayLevels = 3;

    // "Race 1.0{n}" up to 9, "Race 1.{n}" above: 7 → "Race 1.07", 12 → "Race 1.12".
    static std::string GetRaceScene(int raceId);
  };

  // Every stored key. "+" keys are a fixed text joined directly to a run-time part (a
  // prefix constant ends in "_", a suffix constant starts with "_"). Type and default (the
  // value read while the key is absent) follow each key.
  class Prefs {
   public:
    Prefs() = delete;

    static constexpr const char* RaceIndex = "RaceId";                     // int, 0
    static constexpr const char* TimesFinishedGame = "TimesFinishedGame";  // int, 0
    // "PlayerCurrency_" + currency value name; int; Soft 0, Hard 0, Energy 15, RandomLevelEnergy 3.
    static constexpr const char* PrefCurrency = "PlayerCurrency_";
    static constexpr const char* CountdownSaveData = "CountdownSaveData";  // string (JSON), ""
    static constexpr const char* SelectedBean = "SelectedBean";            // int, the default bean
    static constexpr const char* CurrentBeanIndex = "CurrentBeanIndex";    // int, -1 (none chosen)
    static constexpr const char* UnlockedBeans = "UnlockedBeans";          // int bit set, 0
    static constexpr const char* OwnedBeans = "OwnedBeans";                // int bit set, 0
    static constexpr const char* FTUEBean = "FTUEBean";                    // int, 0
    static constexpr const char* FirstBeanRequireViewing = "FirstBeanRequireViewing";  // int, 0
    static constexpr const char* HasCompletedBeanFTUE = "HasCompletedBeanFTUE";        // int, 0
    static constexpr const char* HasCompletedSuperPowerFTUE =
        "HasCompletedSuperPowerFTUE";                                                // int, 0
    static constexpr const char* HasUnlockedSuperPowers = "HasUnlockedSuperPowers";  // int, 0
    // Super power value name + suffix:
    static constexpr const char* OwnedSuperPower = "_OwnedSuperPower";                  // int, 0
    static constexpr const char* TimeSinceUsedSuperPower = "_TimeSinceUsedSuperPower";  // int, 0
    static constexpr const char* EverUsedSuperPower = "_HasBeenUsed";             // bool, false
    static constexpr const char* CompletedMainGoals = "CompletedMainGoals";       // int, 0
    static constexpr const char* CompletedSideGoals = "CompletedSideGoals";       // int, 0
    static constexpr const char* LastMainGoalReward = "LastMainGoalReward";       // int, 0
    static constexpr const char* LatestGoalSystemVersion = "GoalSystemIs_1.0.3";  // bool, false
    static constexpr const char* GoalSaveData = "GoalSaveData";        // string (JSON), ""
    static constexpr const char* ColourPalleteId = "ColourPaletteId";  // int, 0
    static constexpr const char* ColourPalleteIterationCount =
        "ColourPalleteIterationCount";  // int, 0
    static constexpr const char* ColourPalleteTimesToSeeSamePalette =
        "ColourPalleteTimesToSeeSamePalette";                             // int, 1
    static constexpr const char* LastInterstitial = "LastInterstitital";  // string date-time, none
    static constexpr const char* LastRewardedAd = "LastRewardedAd";       // string date-time, none
    static constexpr const char* TotalDeathsOverLifetime = "TotalDeathsOverLifetime";  // int, 0
    static constexpr const char* IsFirstBoot = "IsFirstBoot";                          // bool, true
    static constexpr const char* MusicOn = "MusicOn";      // int, 1: 1 on, -1 off
    static constexpr const char* SoundOn = "SoundOn";      // int, 1: 1 on, -1 off
    static constexpr const char* HapticsOn = "HapticsOn";  // int, 1: 1 on, 0 off
    static constexpr const char* CurrentLanguage =
        "CurrentLanguage";  // int, the installed language
    static constexpr const char* NotificationPermissionCheckRequired =
        "prefsNotificationPermissionCheckRequired";  // int, 1 (> 0: yes)
    static constexpr const char* AcceptedLocalNotifications =
        "prefsAcceptedLocalNotifications";                                // int, 1
    static constexpr const char* RateAppID = "Rate_AppID";                // string, ""
    static constexpr const char* RateWasSeenPrior = "Rate_WasSeenPrior";  // bool, false
    static constexpr const char* Region = "Region";                       // string, none
    static constexpr const char* Reg = "Reg";  // string, upper-case Region
    // Prefix + goal type value name:
    static constexpr const char* ActionCallout = "ActionCallout_";            // int, 0
    static constexpr const char* LongestActionTime = "LongestActionTime_";    // float, 0
    static constexpr const char* LifetimeActionTime = "LifetimeActionTime_";  // float, 0
    // Prefix + collectible number:
    static constexpr const char* GemInstance = "GemInstance_";  // bool, false
    // Prefix + the tutorial object's path from the root, joined by "/":
    static constexpr const char* MiniFTUEShown = "MiniFTUE_Shown_";  // int, 0
    static constexpr const char* StoredGlobalPlayTime =
        "StoredGlobalPlayTime";  // string seconds, "0"
    static constexpr const char* CurrentUpdateVersion = "CurrentUpdateVersion";  // string, ""

    // The race level from which super powers unlock (not a key).
    static constexpr int SuperPowerUnlockLevel = 6;

    // False only when both the super power and the bean tutorials read 1.
    static bool IsFTUEActive();

    // Keys of one super power: its value name + the suffix.
    template <platform::NamedEnum E>
    static std::string OwnedSuperPowerKey(E type) {
      return platform::EnumName(type) + OwnedSuperPower;
    }
    template <platform::NamedEnum E>
    static std::string TimeSinceUsedSuperPowerKey(E type) {
      return platform::EnumName(type) + TimeSinceUsedSuperPower;
    }
    template <platform::NamedEnum E>
    static std::string EverUsedSuperPowerKey(E type) {
      return platform::EnumName(type) + EverUsedSuperPower;
    }

    // The stored counts below read within PrefsValueHandler::CountRange: a damaged count
    // reads as 0.
    template <platform::NamedEnum E>
    static int GetSuperPowerOwnedCount(E type) {
      return ReadCount(OwnedSuperPowerKey(type));
    }
    // Adds `amount` (which may be negative), keeping the count within CountRange.
    template <platform::NamedEnum E>
    static void AddSuperPower(E type, int amount) {
      const std::string key = OwnedSuperPowerKey(type);
      PrefsValueHandler::SetInt(key, AddToCount(key, ReadCount(key), amount));
    }
    // One fewer, never below 0.
    template <platform::NamedEnum E>
    static void RemoveSuperPower(E type) {
      const std::string key = OwnedSuperPowerKey(type);
      const int count = ReadCount(key);
      if (count > 0) PrefsValueHandler::SetInt(key, count - 1);
    }
    template <platform::NamedEnum E>
    static int GetRacesSinceUsedSuperPower(E type) {
      return ReadCount(TimeSinceUsedSuperPowerKey(type));
    }
    template <platform::NamedEnum E>
    static bool HasSuperPowerBeenUsedBefore(E type) {
      return PrefsValueHandler::GetBool(EverUsedSuperPowerKey(type), false);
    }
    // Spends one of the power and restarts its races-since-used count.
    template <platform::NamedEnum E>
    static void FlagSuperPowerUsed(E type) {
      RemoveSuperPower(type);
      PrefsValueHandler::SetInt(TimeSinceUsedSuperPowerKey(type), 0);
      PrefsValueHandler::SetBool(EverUsedSuperPowerKey(type), true);
    }
    // One more race without using the power.
    template <platform::NamedEnum E>
    static void FlagSuperPowerUnused(E type) {
      const std::string key = TimeSinceUsedSuperPowerKey(type);
      PrefsValueHandler::SetInt(key, AddToCount(key, ReadCount(key), 1));
    }

    static void CompleteSideGoal();

    // Settings: on exactly when the stored value is 1. Music and sound store -1 for off,
    // haptics 0.
    static bool IsMusicOn();
    static void SetMusicOn(bool on);
    static bool IsSoundOn();
    static void SetSoundOn(bool on);
    static bool IsHapticsOn();
    static void SetHapticsOn(bool on);

   private:
    // A stored count (default 0), read within PrefsValueHandler::CountRange.
    static int ReadCount(const std::string& key);
    // count + amount kept within CountRange; going past either end logs an error.
    static int AddToCount(const std::string& key, int count, int amount);
  };
};

}  // namespace core
