#pragma once
// CurrencyHeader: the strip along the top of the screen with the player's amounts. It
// shows the items the current screen names (HeaderFlags: bit i is headerObjects[i]),
// counts an amount up or down over countUpCurrencyDuration when it changes, and its
// energy item can show the time to the next energy point ("mm:ss") instead of the count
// while the energy is below full (its button flips between the two).
//
// It finds the currency manager on its own (the screen manager that holds the header is
// made first) and from then on hears its count-ups and amounts; amounts are written
// through the string table's pass-through line, so every text it shows is a table line.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/message_table.h"
#include "platform/engine/ref.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "progression/game_currency_types.h"
#include "ui/currency_header_base.h"

namespace progression {

class CurrencyManager;

class CurrencyHeader : public ui::CurrencyHeaderBase {
 public:
  static void DescribeFields(platform::FieldTable<CurrencyHeader>& t);
  static void DescribeMessages(platform::MessageTable<CurrencyHeader>& m) {
    m.Add("ButtonEvent_ToggleEnergyTime", &CurrencyHeader::ButtonEvent_ToggleEnergyTime);
  }

  // Configured.
  std::vector<platform::Ref<platform::Object>> headerObjects;  // by flag bit
  platform::Ref<platform::CanvasGroup> canvasGroup;
  float countUpCurrencyDuration = 1.0f;            // seconds
  platform::Ref<platform::UiText> gemsAmountText;  // Soft
  platform::Ref<platform::RectTransform> softCurrencyTarget;
  platform::Ref<platform::UiText> crystalsAmountText;  // Hard
  platform::Ref<platform::RectTransform> hardCurrencyTarget;
  platform::Ref<platform::UiText> energyAmountText;
  platform::Ref<platform::RectTransform> energyCurrencyTarget;

  void SetHeaderObjectEnabled(std::span<const ui::HeaderFlags> flags) override;
  void SetCanvasGroupActive(bool active) override;
  int CurrentHeaderFlags() const override { return enabledHeaderFlags; }
  // The combination is not empty and every one of its items is shown.
  bool IsCurrencyVisible(std::span<const ui::HeaderFlags> flags) const;

  // Energy "{amount}/15", Hard and Soft "{amount}"; other kinds are ignored.
  void SetCurrencyAmount(GameCurrencyTypes type, int amount);
  // Counts the shown amount from `from` to `from + change`.
  void CountUpCurrency(GameCurrencyTypes type, int from, int change);
  // The energy button: below full, flips between the count and the time to the next point.
  void ButtonEvent_ToggleEnergyTime();
  bool IsEnergyTimeActive() const { return isEnergyTimeActive; }

  // Where fly-outs of that kind land; nullptr for a kind without one.
  platform::RectTransform* FlyoutTarget(GameCurrencyTypes type) const;
  // The time to the next energy point as "mm:ss" (hours not shown), or "" without one.
  static std::string EnergyTimeText();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct CountUp {
    GameCurrencyTypes type;
    int start;
    int target;
    float timer;
  };
  // Hears the manager once it exists, and shows what it holds.
  void Bind();
  void StepCountUps();
  void CalculateEnergy();
  void Show(platform::UiText* text, const std::string& value);
  // What SetCurrencyAmount last put on a currency's label, so that a count-up showing the
  // same amount again (most of its frames) makes no new text.
  struct ShownAmount {
    const platform::UiText* label = nullptr;
    int amount = 0;
    const void* locManager = nullptr;  // the text table and language it was made with
    int language = -1;
    std::string text;
  };
  std::array<ShownAmount, 3> shownAmounts{};  // energy, hard, soft

  int enabledHeaderFlags = 0;
  int currentEnergy = -1;
  bool isEnergyTimeActive = false;
  std::vector<CountUp> countUps;
  platform::Ref<CurrencyManager> boundManager;
  platform::EventToken countUpToken, amountToken;
};

}  // namespace progression
