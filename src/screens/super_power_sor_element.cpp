/*
 * Drives one card through a five-state machine whose current state is worked out from saved
 * progress rather than remembered. On frames when the card is not equipped, Update re-reads the
 * race index, the used flag and the owned count, checks the countdown, and RefreshLockedState
 * picks the state they imply. State entry handlers then change visuals, grant a free use and set
 * the button. Button presses and their confirmations change the saved counts or the countdown
 * first and switch state afterwards, so the next re-read agrees with them. The flags isSelected
 * and isCooldownComplete decide whether that re-evaluation runs at all.
 */
#include "screens/super_power_sor_element.h"

#include <chrono>
#include <cstdio>

#include "core/countdown_manager.h"
#include "core/game_consts.h"
#include "core/race_index.h"
#include "localisation/loc_ids.h"
#include "localisation/loc_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "powers/super_power_manager.h"
#include "progression/currency_manager.h"
#include "race/level_gameplay.h"
#include "services/ad_manager.h"
#include "ui/screen_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(SuperPowerSORElement);

namespace {
using localisation::LocIDs;
using Prefs = core::GameConsts::Prefs;
using progression::GameCurrencyTypes;
// How long the unlock's notification shows before the card opens, without an animation.
constexpr float kUnlockShowSeconds = 0.6f;
// An unlock animation that never reports its end still opens the card after this.
constexpr float kUnlockLongestSeconds = 3.0f;

// Builds the price row for popups, starting with a line break so it sits under the body text. An
// amount of 50 with currency 1 gives a new line holding "50 <sprite=1>".
std::string Price(int amount, int currency) {
  return "\n" + std::to_string(amount) + " <sprite=" + std::to_string(currency) + ">";
}

// Power data stores the currency as a plain int, so it is range-checked before the cast. A
// negative value, or one equal to Count or above, falls back to Hard.
GameCurrencyTypes Currency(int type) {
  return type >= 0 && type < static_cast<int>(GameCurrencyTypes::Count)
             ? static_cast<GameCurrencyTypes>(type)
             : GameCurrencyTypes::Hard;
}

// Returns null when no manager exists, so each caller tests the result before using it.
core::CountdownManager* Countdowns() {
  return core::CountdownManager::HasInstance() ? core::CountdownManager::Instance() : nullptr;
}

// "01:02:03" while an hour or more is left, else "02:03".
std::string RemainingText(std::chrono::microseconds left) {
  // The cast drops fractions, so 59.9 seconds left reads "00:59". For 3723 seconds, h is 1, m is
  // 62 % 60 = 2 and s is 3.
  long long seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  // A countdown can pass its end before the card leaves Cooldown. Without this clamp the parts
  // would come out negative.
  if (seconds < 0) seconds = 0;
  const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  char buffer[32];
  if (h > 0)
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", h, m, s);
  else
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", m, s);
  return buffer;
}
}  // namespace

void SuperPowerSORElement::DescribeFields(platform::FieldTable<SuperPowerSORElement>& t) {
  t.Add("selectButton", &SuperPowerSORElement::selectButton)
      .Add("superPowerIcon", &SuperPowerSORElement::superPowerIcon)
      .Add("nameText", &SuperPowerSORElement::nameText)
      .Add("lockLevelText", &SuperPowerSORElement::lockLevelText)
      .Add("superPower", &SuperPowerSORElement::superPower)
      .Add("selectedImage", &SuperPowerSORElement::selectedImage)
      .Add("startingColor", &SuperPowerSORElement::startingColor)
      .Add("selectedColor", &SuperPowerSORElement::selectedColor)
      .Add("equipAnimation", &SuperPowerSORElement::equipAnimation)
      .Add("adContent", &SuperPowerSORElement::adContent)
      .Add("coinContent", &SuperPowerSORElement::coinContent)
      .Add("amountText", &SuperPowerSORElement::amountText)
      .Add("notificationObject", &SuperPowerSORElement::notificationObject)
      .Add("unlockAnimation", &SuperPowerSORElement::unlockAnimation)
      .Add("lockedContent", &SuperPowerSORElement::lockedContent)
      .Add("unlockedContent", &SuperPowerSORElement::unlockedContent)
      .Add("rushCooldownCostText", &SuperPowerSORElement::rushCooldownCostText)
      .Add("rushButton", &SuperPowerSORElement::rushButton)
      .Add("cooldownContent", &SuperPowerSORElement::cooldownContent)
      .Add("cooldownTimer", &SuperPowerSORElement::cooldownTimer)
      .Add("cooldownSlider", &SuperPowerSORElement::cooldownSlider);
  // With a level of at least 1, unlockLevel - 1, the race index at which the card opens, never
  // drops below zero.
  t.Add("unlockLevel", &SuperPowerSORElement::unlockLevel).InRange(1, 100000);
}

// ---------------------------------------------------------------- set-up

void SuperPowerSORElement::Awake() {
  // The states must exist before a button can fire, since the press handlers read and change the
  // current state.
  InitialiseStates();
  if (platform::Button* button = selectButton.Get())
    selectToken = button->onClick.Subscribe([this] { ButtonEvent_SelectSuperPower(); });
  if (platform::Button* button = rushButton.Get())
    rushToken = button->onClick.Subscribe([this] { ButtonEvent_RushCooldown(); });
}

void SuperPowerSORElement::Start() {
  // Hidden before the power is set, because setting it can enter Cooldown, which turns this
  // content on again.
  if (platform::Object* content = cooldownContent.Get()) content->SetActive(false);
  // A power already handed over through SetSuperPower wins over the one configured on the card.
  if (!power) SetSuperPower(superPower.Get());
  Refresh();
}

// The subscribed lambdas capture this, so they have to be removed before the card goes away. The
// countdown manager may already be gone by then, hence the null test.
void SuperPowerSORElement::OnDestroy() {
  if (platform::Button* button = selectButton.Get()) button->onClick.Unsubscribe(selectToken);
  if (platform::Button* button = rushButton.Get()) button->onClick.Unsubscribe(rushToken);
  if (cooldownSubscribed)
    if (core::CountdownManager* countdowns = Countdowns())
      countdowns->OnCountdownComplete.Unsubscribe(cooldownToken);
  cooldownSubscribed = false;
}

void SuperPowerSORElement::InitialiseStates() {
  // Awake, SetSuperPower and PlayUnlockAnimation each call this, and any of them may come first.
  // Without the guard a later call would start the machine at Locked again and lose the current
  // state.
  if (statesBuilt) return;
  statesBuilt = true;
  using core::StateMachine;
  auto& d = state.stateMachineDefinitions;
  // Each definition holds three functions: on entry, on each update, and on exit. A null means
  // nothing happens at that point.
  d[UsageState::Locked] = {[this](StateMachine&) {
                             SetContent(lockedContent, true);
                             SetContent(unlockedContent, false);
                             if (localisation::UILocLabelBase* level = lockLevelText.Get())
                               level->SetCSVLineNo(
                                   LocIDs::SOR_Level,
                                   std::vector<std::string>{std::to_string(unlockLevel)});
                             SetInteractable(false);
                           },
                           nullptr, nullptr};
  d[UsageState::Unlock] = {[this](StateMachine&) {
                             SetInteractable(false);
                             if (platform::Object* note = notificationObject.Get())
                               note->SetActive(true);
                             // The animation's end calls FinishUnlock. With no animator, the
                             // update function below finishes the unlock by time alone.
                             if (ui::UIAnimator* animation = unlockAnimation.Get())
                               animation->PlayInAnimation([this] { FinishUnlock(); });
                           },
                           [this](StateMachine& m) {
                             // Time is the fallback in both cases: 0.6 seconds when there is no
                             // animation, 3 seconds when there is one but its end has not been
                             // reported. FinishUnlock may therefore be reached twice, and it
                             // ignores the second call.
                             const float longest =
                                 unlockAnimation ? kUnlockLongestSeconds : kUnlockShowSeconds;
                             if (m.TimeSpentInCurrentState() >= longest) FinishUnlock();
                           },
                           nullptr};
  d[UsageState::Unlocked] = {
      [this](StateMachine&) {
        SetContent(lockedContent, false);
        SetContent(unlockedContent, true);
        // This runs on each entry, including when an equipped card is deselected, not just on the
        // first opening.
        if (power && powers::SuperPowerManager::HasInstance())
          powers::SuperPowerManager::Instance()->UnlockSuperPower(power->SuperPower());
        // Granting comes before the count is drawn, so a card that had none shows the use it has
        // just received.
        GrantFreeUseIfNoneOwned();
        ShowOwnedCount();
        SetInteractable(true);
      },
      nullptr, nullptr};
  d[UsageState::Equipped] = {[this](StateMachine&) {
                               // While this flag is set, Update skips RefreshLockedState, so an
                               // equipped card is not pulled into another state by the saved
                               // values.
                               isSelected = true;
                               if (platform::UiImage* image = selectedImage.Get())
                                 image->SetColor(selectedColor);
                               if (platform::Object* a = equipAnimation.Get()) a->SetActive(true);
                               // An unset predicate counts as no introduction running, which
                               // leaves the button usable so the card can be deselected.
                               const bool introduction =
                                   isPrimaryIntroductionActive && isPrimaryIntroductionActive();
                               SetInteractable(!introduction);
                               // Called on each entry when set, whether or not the introduction is
                               // running, and after the card's own look and button are settled.
                               if (onEquippedDuringIntroduction) onEquippedDuringIntroduction();
                             },
                             nullptr,
                             [this](StateMachine&) {
                               // Clearing the flag on exit lets Update start deriving the state
                               // from saved values again.
                               isSelected = false;
                               if (platform::UiImage* image = selectedImage.Get())
                                 image->SetColor(startingColor);
                               if (platform::Object* a = equipAnimation.Get()) a->SetActive(false);
                             }};
  d[UsageState::Cooldown] = {[this](StateMachine&) {
                               ResetState();
                               // Starts from the full price. UpdateCooldown may lower it straight
                               // away, but returns early when the countdown has no usable start
                               // and end, and then this value stands.
                               rushCooldownCost = power ? power->RushCooldownCost() : 0;
                               SetContent(lockedContent, false);
                               SetContent(unlockedContent, false);
                               if (platform::Object* c = cooldownContent.Get()) c->SetActive(true);
                               // Fills the timer, bar and price on entry, so the content just
                               // switched on does not show old values until the next update.
                               UpdateCooldown();
                             },
                             [this](StateMachine&) { UpdateCooldown(); },
                             [this](StateMachine&) {
                               if (platform::Object* c = cooldownContent.Get()) c->SetActive(false);
                             }};
  state.Start(UsageState::Locked);
}

void SuperPowerSORElement::FinishUnlock() {
  // Both the animation's end and the time limit lead here. Whichever comes first leaves Unlock,
  // and the other finds a different state and does nothing.
  if (state.CurrentValue() != UsageState::Unlock) return;
  // The state changes before the callbacks run, so they see a card that is already open.
  state.ChangeState(UsageState::Unlocked);
  std::vector<std::function<void()>> callbacks;
  // Swapping empties the member list first, so each callback runs once, and one that queues
  // another callback does not disturb this loop.
  callbacks.swap(onUnlocked);
  for (auto& callback : callbacks)
    if (callback) callback();
}

// A request made while the unlock is already playing joins the queue without restarting it. Empty
// callbacks are accepted and skipped when the queue runs.
void SuperPowerSORElement::PlayUnlockAnimation(std::function<void()> callback) {
  InitialiseStates();
  const UsageState now = state.CurrentValue();
  if (now != UsageState::Locked && now != UsageState::Unlock) {
    if (callback) callback();  // open already: nothing left to wait for
    return;
  }
  onUnlocked.push_back(std::move(callback));
  if (now == UsageState::Locked) state.ChangeState(UsageState::Unlock);
}

// Without a manager the answer is false, so the card then behaves as it does during the
// introduction.
bool SuperPowerSORElement::IntroductionCompleted() const {
  return powers::SuperPowerManager::HasInstance() && powers::SuperPowerManager::HasCompletedFTUE();
}

int SuperPowerSORElement::OwnedCount() const {
  return power ? Prefs::GetSuperPowerOwnedCount(power->SuperPower()) : 0;
}

const SuperPowerSORElement::StoredValues& SuperPowerSORElement::ReadStoredValues() {
  // Update reaches this on each frame while the card is not equipped, so an unchanged generation
  // returns the cached values without touching the store.
  if (stored.generation == core::PrefsValueHandler::Generation()) return stored;
  stored.raceIndex = core::StoredRaceIndex();
  stored.used = power && Prefs::HasSuperPowerBeenUsedBefore(power->SuperPower());
  stored.owned = OwnedCount();
  // After the reads: a first read makes its key's handler, which is itself a change.
  stored.generation = core::PrefsValueHandler::Generation();
  return stored;
}

void SuperPowerSORElement::SetContent(const std::vector<platform::Ref<platform::Object>>& objects,
                                      bool active) {
  for (const auto& object : objects)
    if (platform::Object* o = object.Get()) o->SetActive(active);
}

void SuperPowerSORElement::SetInteractable(bool interactable) {
  if (platform::Button* button = selectButton.Get()) button->SetInteractable(interactable);
}

// ---------------------------------------------------------------- the power shown

void SuperPowerSORElement::SetSuperPower(const powers::SuperPowersData* newPower) {
  InitialiseStates();
  power = newPower;
  // The cached used flag and owned count belong to the previous power. Resetting the generation
  // forces a fresh read for the new one.
  stored.generation = 0;
  // Set before the cooldown checks below, because OnCooldownComplete compares the incoming id with
  // this name and ignores a mismatch.
  cooldownId = power ? power->CooldownId() : std::string();
  // A null power leaves the labels and icon as they were. Update and the press handlers then do
  // nothing until a power is set.
  if (!power) return;
  const int raceIndex = core::StoredRaceIndex();
  const powers::SuperPowerType type = power->SuperPower();
  // Settles the cooldown only for a power that is unlocked or opening at this race. With
  // unlockLevel 6, the second test holds at race index 5.
  if (IntroductionCompleted() &&
      (powers::SuperPowerManager::IsSuperPowerUnlocked(type) || unlockLevel == raceIndex + 1)) {
    core::CountdownManager* countdowns = Countdowns();
    const std::string id = CooldownId();
    // A power never used has nothing to recover from, so any countdown is cleared and a use is
    // granted if none is owned. A countdown that ran out, for instance while the game was closed,
    // ends the same way. One still running only clears the flag, which makes Refresh take the
    // RefreshLockedState path.
    if (!Prefs::HasSuperPowerBeenUsedBefore(type))
      CompleteCooldown();
    else if (countdowns && countdowns->IsActive(id) && countdowns->IsTimeExpired(id))
      CompleteCooldown();
    else if (countdowns && countdowns->IsActive(id))
      isCooldownComplete = false;
  }
  ShowRushCost();
  purchaseCost = power->SuperPowerCost();
  if (localisation::UILocLabelBase* name = nameText.Get())
    name->SetCSVLineNo(power->SuperPowerName());
  if (platform::UiImage* icon = superPowerIcon.Get()) power->Icon().ApplyTo(*icon);
  Refresh();
}

void SuperPowerSORElement::ShowRushCost() {
  if (!power) return;
  if (localisation::UILocLabelBase* label = rushCooldownCostText.Get())
    label->SetCSVLineNo(
        LocIDs::SOR_Cooldown_Cost,
        std::vector<std::string>{
            // Outside a cooldown rushCooldownCost is 0, and the label then shows the power's full
            // rush price instead of 0.
            std::to_string(rushCooldownCost ? rushCooldownCost : power->RushCooldownCost()),
            std::to_string(power->RushCooldownCostType())});
}

void SuperPowerSORElement::ShowOwnedCount() {
  platform::UiText* text = amountText.Get();
  if (!text) return;
  const bool introduction = !IntroductionCompleted();
  // During the introduction the card shows "1" whatever the saved count is.
  text->SetText(introduction ? std::string("1") : std::to_string(OwnedCount()));
}

void SuperPowerSORElement::Refresh() {
  if (!power) return;
  // While an advert is offered, the count and state are left alone. SetAdObtainable(false) calls
  // this again once the offer ends.
  if (adObtainable) return;
  // With no cooldown pending only the count is redrawn, and the state is left to Update. An
  // unfinished cooldown is evaluated at once.
  if (isCooldownComplete || !IntroductionCompleted()) {
    isSuperPowerOwned = OwnedCount() > 0 || !IntroductionCompleted();
    ShowOwnedCount();
  } else {
    RefreshLockedState();
  }
}

void SuperPowerSORElement::Update() {
  if (!power) return;
  // The current state's update runs first, so an unlock that has reached its time limit is
  // finished before the saved values are weighed.
  state.Update();
  if (!isSelected) RefreshLockedState();
}

void SuperPowerSORElement::RefreshLockedState() {
  if (!power) return;
  const StoredValues& values = ReadStoredValues();
  const int raceIndex = values.raceIndex;
  const bool used = values.used;
  // The race index counts from zero and unlockLevel from one. With unlockLevel 6, indexes 0 to 4
  // keep the card locked, 5 is its opening race, and 6 or more goes on to the cooldown checks.
  if (raceIndex < unlockLevel - 1) {
    // An unlock asked for by the introduction plays out even before the card's race.
    if (state.CurrentValue() == UsageState::Unlock && !onUnlocked.empty()) return;
    state.ChangeState(UsageState::Locked);
    return;
  }
  if (raceIndex == unlockLevel - 1 && !used) {
    // Only a locked card starts the unlock. On later frames of the same race the card is already
    // in Unlock or beyond, and returning here keeps the animation from replaying.
    if (state.CurrentValue() == UsageState::Locked) state.ChangeState(UsageState::Unlock);
    return;
  }
  if (state.CurrentValue() == UsageState::Unlock) return;  // the unlock plays out first
  if (used && IntroductionCompleted()) {
    core::CountdownManager* countdowns = Countdowns();
    const std::string& id = CooldownId();
    // An active countdown takes priority over the owned count, so a card with uses left still
    // shows its cooldown until the countdown is cleared.
    if (countdowns && countdowns->IsActive(id)) {
      // An ended countdown the manager has not reported yet completes here rather than
      // starting over.
      if (countdowns->IsTimeExpired(id)) {
        CompleteCooldown();
        return;
      }
      SubscribeCooldown();
      isCooldownComplete = false;
      state.ChangeState(UsageState::Cooldown);
      return;
    }
    // No countdown is active, the power has been used and none is left: this is where a new
    // cooldown begins. A duration of 90 is passed as 1.5.
    if (countdowns && values.owned == 0) {
      countdowns->StartCountdown(id, static_cast<float>(power->CooldownDuration()) / 60.0f, true);
      SubscribeCooldown();
      isCooldownComplete = false;
      state.ChangeState(UsageState::Cooldown);
      return;
    }
  }
  // Reached when the power is unused, uses remain without a countdown, the introduction is
  // unfinished, or there is no manager. An equipped card keeps its state.
  isCooldownComplete = true;
  if (state.CurrentValue() != UsageState::Equipped) state.ChangeState(UsageState::Unlocked);
}

void SuperPowerSORElement::SubscribeCooldown() {
  // The cooldown branch runs again on each frame, so without this test the handler would be added
  // over and over and only the last token could be removed.
  if (cooldownSubscribed) return;
  core::CountdownManager* countdowns = Countdowns();
  if (!countdowns) return;
  cooldownToken = countdowns->OnCountdownComplete.Subscribe(
      [this](const std::string& id) { OnCooldownComplete(id); });
  cooldownSubscribed = true;
}

void SuperPowerSORElement::CompleteCooldown() {
  isCooldownComplete = true;
  OnCooldownComplete(CooldownId());
}

void SuperPowerSORElement::GrantFreeUseIfNoneOwned() {
  // Tops up from zero to one and adds nothing otherwise, so calling it from several places in a
  // row gives a single use.
  if (power && OwnedCount() == 0) Prefs::AddSuperPower(power->SuperPower(), 1);
}

void SuperPowerSORElement::OnCooldownComplete(const std::string& id) {
  // The event passes the id of the countdown that ended, which may belong to another card's power.
  if (!power || id != CooldownId()) return;
  core::CountdownManager* countdowns = Countdowns();
  if (cooldownSubscribed && countdowns) countdowns->OnCountdownComplete.Unsubscribe(cooldownToken);
  cooldownSubscribed = false;
  // Cleared before the Refresh below, otherwise RefreshLockedState could find the countdown still
  // active and return to Cooldown.
  if (countdowns) countdowns->ClearCountdown(id);
  isCooldownComplete = true;
  GrantFreeUseIfNoneOwned();
  // A card reaching its race for the first time shows its unlock first (RefreshLockedState).
  const bool firstUnlock = state.CurrentValue() == UsageState::Locked &&
                           core::StoredRaceIndex() == unlockLevel - 1 &&
                           !Prefs::HasSuperPowerBeenUsedBefore(power->SuperPower());
  // Staying in Locked lets RefreshLockedState start the unlock. The free use is already granted by
  // this point.
  if (firstUnlock) return;
  if (state.CurrentValue() != UsageState::Equipped) state.ChangeState(UsageState::Unlocked);
  SetInteractable(true);
  // Zero makes ShowRushCost fall back to the full price for the next cooldown.
  rushCooldownCost = 0;
  Refresh();
}

void SuperPowerSORElement::UpdateCooldown() {
  core::CountdownManager* countdowns = Countdowns();
  if (!countdowns || !power) return;
  const std::string& id = CooldownId();
  const auto start = countdowns->GetStartTime(id);
  const auto end = countdowns->GetEndTime(id);
  // An end that is not later than the start would make the division below meaningless.
  if (!start || !end || !(*end > *start)) return;
  const auto now = platform::Time::UtcNow();
  const double elapsed =
      static_cast<double>((now - *start).count()) / static_cast<double>((*end - *start).count());
  // The clock can read before the start or past the end, so the share is held between 0 and 1 for
  // the bar and the price steps.
  const float a = static_cast<float>(elapsed < 0.0 ? 0.0 : (elapsed > 1.0 ? 1.0 : elapsed));
  if (platform::UiImage* slider = cooldownSlider.Get()) slider->SetFillAmount(a);
  if (platform::UiText* timer = cooldownTimer.Get()) timer->SetText(RemainingText(*end - now));
  // The price falls as the cooldown runs: the last step still above the share left wins.
  rushCooldownCost = power->RushCooldownCost();
  // Take steps of 0.5 costing 20 and 0.3 costing 10, in that order. At 60% elapsed, 0.4 is left,
  // only 0.5 exceeds it and the price is 20. At 75% elapsed, 0.25 is left, both match and the
  // later one gives 10. The list therefore has to run from the largest share to the smallest.
  for (const auto& step : power->CountdownCosts())
    if (step.CountdownPercent > 1.0f - a) rushCooldownCost = step.Cost;
  ShowRushCost();
}

// ---------------------------------------------------------------- buttons

void SuperPowerSORElement::SetAdObtainable(bool obtainable) {
  adObtainable = obtainable;
  if (platform::Object* ad = adContent.Get()) ad->SetActive(obtainable);
  if (platform::Object* coin = coinContent.Get()) coin->SetActive(!obtainable);
  // Withdrawing the offer brings the count or cooldown up to date. Making one returns early, since
  // the flag is already set.
  Refresh();
}

void SuperPowerSORElement::ResetState() {
  isSelected = false;
  if (platform::Object* a = equipAnimation.Get()) a->SetActive(false);
  if (platform::UiImage* image = selectedImage.Get()) image->SetColor(startingColor);
  if (state.CurrentValue() == UsageState::Equipped) state.ChangeState(UsageState::Unlocked);
}

void SuperPowerSORElement::ButtonEvent_SelectSuperPower() {
  // During a cooldown the press offers a use for its price (the rush ends it for less).
  if (!power || IsLocked() || state.CurrentValue() == UsageState::Unlock) return;
  ui::ScreenManager* screens =
      ui::ScreenManager::HasInstance() ? ui::ScreenManager::Instance() : nullptr;
  if (adObtainable) {
    const powers::SuperPowerType type = power->SuperPower();
    std::string placement = "SuperPower";
    if (type == powers::SuperPowerType::PsychicVision)
      placement = "Level_Start_Coin";
    else if (type == powers::SuperPowerType::Teleport)
      placement = "Level_Start_Teleport";
    else
      platform::Log::Error("Invalid Super power");
    // A power without its own placement logs an error but still requests an advert under the
    // general placement name.
    services::AdManager* ads =
        services::AdManager::HasInstance() ? services::AdManager::Instance() : nullptr;
    const auto failed = [screens] {
      if (screens)
        screens->EnableTextPopupScreen(nullptr, LocIDs::Popup_Ad_Failure_Header, "",
                                       LocIDs::Popup_Ad_Failure_Body, "");
    };
    if (!ads) {
      failed();
      return;
    }
    // The type is captured at the press, so the reward goes to the power that was offered even if
    // the card shows another one by then.
    ads->ShowRewardedAd(
        placement,
        [this, type] {
          Prefs::AddSuperPower(type, 1);
          SetAdObtainable(false);
          if (core::CountdownManager* countdowns = Countdowns())
            countdowns->ClearCountdown(CooldownId());
          // The countdown is cleared and the flag set before equipping, so deselecting the card
          // later does not drop it back into that cooldown.
          isCooldownComplete = true;
          state.ChangeState(UsageState::Equipped);
        },
        failed);
    return;
  }
  if (IntroductionCompleted() && OwnedCount() > 0) {
    // Pressing an owned card toggles it. Deselecting only changes state and leaves the saved count
    // untouched.
    state.ChangeState(isSelected ? UsageState::Unlocked : UsageState::Equipped);
    return;
  }
  if (IntroductionCompleted()) {
    // A use costs currency: asked first.
    const std::string price = Price(purchaseCost, power->SuperPowerCostType());
    // With no screen manager there is nobody to ask, so the press itself counts as the
    // confirmation.
    if (!screens) {
      ConfirmPurchase(true);
      return;
    }
    screens->EnableSuperPowerConfirmationScreen(
        [this](bool yes) { ConfirmPurchase(yes); }, LocIDs::Purchase_Superpower_Header, "",
        LocIDs::Race_SOR_Description_Cost, price, &power->Icon(), startingColor, selectedColor);
    return;
  }
  // During the introduction a second press does nothing, so the equipped card cannot be
  // deselected.
  if (isSelected) return;
  // The introduction: the first power is on the house, whichever the bean's is.
  purchaseCost = 0;
  const std::string price = purchaseCost == 0 ? "\n" + localisation::LocManager::Get(LocIDs::None)
                                              : Price(purchaseCost, power->SuperPowerCostType());
  if (!screens) {
    ConfirmPurchase(true);
    return;
  }
  screens->EnableTextPopupScreen([this] { ConfirmPurchase(true); },
                                 LocIDs::FTUE_SuperPower_Equip_Header, "",
                                 LocIDs::FTUE_SuperPower_Equip_Body, price, &power->Icon(), true,
                                 startingColor, selectedColor);
}

void SuperPowerSORElement::ConfirmPurchase(bool confirmed) {
  if (!confirmed || !power) return;
  if (purchaseCost > 0) {
    // Paid through the pre-start screen; without the currency the level goes to the store.
    if (!buyOneUse || !buyOneUse(*power)) return;
  } else if (OwnedCount() == 0) {
    Prefs::AddSuperPower(power->SuperPower(), 1);
  }
  platform::Audio::Play("UI_Purchase");
  if (core::CountdownManager* countdowns = Countdowns()) countdowns->ClearCountdown(CooldownId());
  // Set before Refresh so that it only redraws the new count, without evaluating the cooldown
  // again.
  isCooldownComplete = true;
  Refresh();
  state.ChangeState(UsageState::Equipped);
}

void SuperPowerSORElement::ButtonEvent_RushCooldown() {
  // The cooldown may have ended by the time the button is pressed, and then there is nothing to
  // rush.
  if (!power || state.CurrentValue() != UsageState::Cooldown) return;
  ui::ScreenManager* screens =
      ui::ScreenManager::HasInstance() ? ui::ScreenManager::Instance() : nullptr;
  if (!screens) {
    ConfirmRushCooldown(true);
    return;
  }
  screens->EnableSuperPowerConfirmationScreen(
      [this](bool yes) { ConfirmRushCooldown(yes); }, power->SuperPowerName(), "",
      LocIDs::Race_SOR_Description_Cost, Price(rushCooldownCost, power->RushCooldownCostType()),
      &power->Icon(), startingColor, selectedColor);
}

void SuperPowerSORElement::ConfirmRushCooldown(bool confirmed) {
  if (!confirmed || !power) return;
  const GameCurrencyTypes currency = Currency(power->RushCooldownCostType());
  if (!progression::CurrencyManager::CanAfford(currency, rushCooldownCost)) {
    // Too little currency leaves the cooldown running and sends the player to the store, provided
    // a level exists.
    if (race::LevelGameplay* level = race::LevelGameplay::Instance()) level->TransitionToTheStore();
    return;
  }
  progression::CurrencyManager::RemoveCurrency(currency, rushCooldownCost, true);
  platform::Audio::Play("UI_Purchase");
  // Must follow the payment, because completing the cooldown resets rushCooldownCost to 0. It also
  // clears the countdown and grants a use if none is owned, so the card has one when it is
  // equipped next.
  CompleteCooldown();
  state.ChangeState(UsageState::Equipped);
}

}  // namespace screens
