#pragma once
// DifficultyManager holds the bot difficulty settings (content/data/difficulty/NAME.json;
// the levels and the settings type are the racers', racers/bot_difficulty.h) that the bots
// of a race read when their body is set; it changes nothing by itself. It is the bots'
// racers::IDifficultySettingsSource.
#include "core/manager.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/fields.h"
#include "racers/bot_difficulty.h"

namespace race {

class DifficultyManager : public core::Manager::ManagerBase<DifficultyManager>,
                          public racers::IDifficultySettingsSource {
 public:
  static void DescribeFields(platform::FieldTable<DifficultyManager>& t) {
    t.Add("difficulty", &DifficultyManager::difficulty);
  }

  // Configured: the settings asset.
  platform::DataRef<racers::DifficultySettings> difficulty;

  // The settings, or nullptr when none are configured.
  const racers::DifficultySettings* Difficulty() const override { return difficulty.Get(); }

  void Save() override {}

 protected:
  // Registers as the instance and as the bots' source of settings.
  void Awake() override;
  void OnDestroy() override;
  void Initialise() override {}
};

}  // namespace race
