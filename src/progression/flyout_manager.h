#pragma once
// FlyoutManager: currency icons flying from where currency was earned to its place in the
// currency header. The amount is already added when they start: the icons only show it.
//
// Positions are in the fly-out layer's space (ScreenManager::FlyoutContent(), a layer over
// the whole screen: reference units, origin at its centre). A World position is a point in
// the game camera's world, carried over through the screen. Icons start timeBetweenCoins
// apart; at most maxCoins wait and at most maxCoins fly (finished ones are hidden and used
// again). An addition made with a fly-out reaches here through the currency manager.
#include <optional>
#include <vector>

#include "core/manager.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/event.h"
#include "platform/engine/random.h"
#include "platform/engine/template_ref.h"
#include "platform/math/vector3.h"
#include "progression/game_currency_types.h"

namespace progression {

class CurrencyManager;

class FlyoutManager : public core::Manager::ManagerBase<FlyoutManager> {
 public:
  enum class FlyoutAnim { Direct = 0, Curved = 1, Burst = 2 };
  enum class SpawnSpace { World = 0, UI = 1 };

  struct FlyoutTemplates {
    static void DescribeFields(platform::FieldTable<FlyoutTemplates>& t) {
      t.Add("type", &FlyoutTemplates::type).Add("template", &FlyoutTemplates::flyoutTemplate);
    }
    GameCurrencyTypes type = GameCurrencyTypes::Hard;
    platform::TemplateRef flyoutTemplate;
  };

  struct FlyoutData {
    GameCurrencyTypes type = GameCurrencyTypes::Hard;
    int value = 0;
    platform::Vector3 start, target;
    FlyoutAnim anim = FlyoutAnim::Curved;
    float duration = 1.0f, curveAmplitude = 0.0f, squiggleAmp = 0.0f, squiggleFreq = 0.0f;
    int goalType = -1;
  };

  // One icon in flight.
  struct Flyout {
    float time = 0.0f;
    platform::Ref<platform::Object> coin;
    GameCurrencyTypes type = GameCurrencyTypes::Hard;
    int value = 0;
    platform::Vector3 start, target;
    FlyoutAnim anim = FlyoutAnim::Curved;
    float duration = 1.0f, squiggleFreq = 0.0f, squiggleAmp = 0.0f, curveAmplitude = 0.0f;
    platform::Vector3 startCross;

    void StartFlyout(const FlyoutData& data);
    // Where the icon is at `progress` (0 … 1).
    platform::Vector3 PositionAt(float progress) const;
  };

  static void DescribeFields(platform::FieldTable<FlyoutManager>& t);

  // Configured.
  float flyoutTimeMin = 0.6f, flyoutTimeMax = 0.9f;  // seconds
  float timeBetweenCoins = 0.05f;                    // seconds
  int maxCoins = 100;
  std::vector<FlyoutTemplates> templates;
  float curveAmplitudeMin = -0.3f, curveAmplitudeMax = 0.3f;
  float squiggleFrequencyMin = 2.0f, squiggleFrequencyMax = 4.0f;
  float squiggleAmplitudeMin = 0.0f, squiggleAmplitudeMax = 0.05f;
  int collectFX = 0;  // no behaviour

  // Queues icons worth `amount` from `spawnFromPosition` to the header's place for the
  // kind, or to `targetFlyToPosition` when given. A kind without a target: an error, no
  // icons.
  void Spawn(GameCurrencyTypes type, SpawnSpace spawnSpace, int amount, FlyoutAnim anim,
             std::optional<SpawnSpace> targetPosSpace,
             std::optional<platform::Vector3> targetFlyToPosition,
             platform::Vector3 spawnFromPosition, int goalType = -1);

  const std::vector<FlyoutData>& SpawnQueue() const { return spawnQueue; }
  const std::vector<Flyout>& Flyouts() const { return flyouts; }
  size_t PooledCount() const { return unusedFlyouts.size(); }
  // Raised as each icon lands (its kind and worth).
  platform::Event<GameCurrencyTypes, int> OnFlyoutLanded;

  void Save() override {}

 protected:
  void Initialise() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const platform::TemplateRef* GetFlyoutTemplate(GameCurrencyTypes type) const;
  // A pooled icon of the kind, or a new one; false when maxCoins fly and none is pooled.
  bool GetOrCreateFlyout(const FlyoutData& data, Flyout& out);
  // Advances one icon; true when it has landed.
  bool UpdateFlyout(float deltaTime, Flyout& flyout);
  void Recycle(Flyout& flyout);
  void Place(const Flyout& flyout, platform::Vector3 position);
  std::optional<platform::Vector3> ToLayer(SpawnSpace space, platform::Vector3 position) const;
  std::optional<platform::Vector3> HeaderTarget(GameCurrencyTypes type) const;
  void Bind();

  std::vector<FlyoutData> spawnQueue;
  std::vector<Flyout> flyouts;
  std::vector<Flyout> unusedFlyouts;
  float spawnCooldown = 0.0f;
  platform::RandomGenerator random{0x5eed};
  platform::Ref<CurrencyManager> boundManager;
  platform::EventToken flyoutToken;
};

}  // namespace progression

SK_ENUM_NAMES(progression::FlyoutManager::FlyoutAnim,
              SK_ENUM_VALUE(progression::FlyoutManager::FlyoutAnim, Direct),
              SK_ENUM_VALUE(progression::FlyoutManager::FlyoutAnim, Curved),
              SK_ENUM_VALUE(progression::FlyoutManager::FlyoutAnim, Burst));
SK_ENUM_NAMES(progression::FlyoutManager::SpawnSpace,
              SK_ENUM_VALUE(progression::FlyoutManager::SpawnSpace, World),
              SK_ENUM_VALUE(progression::FlyoutManager::SpawnSpace, UI));
