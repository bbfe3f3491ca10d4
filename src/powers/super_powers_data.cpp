/*
 * Runs one super power for one character through two state machines: the usage machine steps the
 * power from start to end, and the effect machine shows and hides the matching visuals.
 * CreateRunTimeCopy picks the class to run, Initialise builds both machines and the effect
 * objects, and ActivateSuperPower begins a use. UpdateSuperPower must then be called regularly,
 * since the timed changes of state happen there. The hazard and item methods answer what the power
 * ignores and trigger its usage effect. Before Initialise there is no RunTime, and state changes
 * do nothing.
 */
#include "powers/super_powers_data.h"

#include <typeinfo>

#include "core/game_consts.h"
#include "core/game_manager.h"
#include "core/service_slot.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "powers/power_level.h"
#include "powers/simple_super_power_handler.h"
#include "powers/super_power_psychic_vision.h"
#include "powers/super_power_telekinesis_hover.h"
#include "powers/super_power_teleport.h"

namespace powers {

namespace {
using Usage = SuperPowersData::UsageState;
using Fx = SuperPowersData::SuperPowerFXState;

// An effect without a template leaves an empty reference, which is ignored here so that the state
// handlers need no checks.
void SetActive(const platform::Ref<platform::Object>& object, bool active) {
  if (platform::Object* o = object.Get()) o->SetActive(active);
}
}  // namespace

// The usage and effect machines of one running copy, with its effect holder and effects.
struct SuperPowersData::RunTime {
  core::KeyedStateMachine<UsageState> usage{"SuperPowersData", UsageState::NotActive};
  core::KeyedStateMachine<SuperPowerFXState> fx{"SuperPowersData", SuperPowerFXState::None,
                                                "ChangeSuperPowerFXState"};
  // Parent of the effect objects below, so destroying it removes them too.
  platform::Ref<platform::Object> holder;
  platform::Ref<platform::Object> activationText, startFx, idleFx, usageFx, exitFx;
};

SuperPowersData::~SuperPowersData() {
  // The effects go with the copy that made them; an exit effect plays out first.
  if (!runTime.value || !platform::Engine::HasCurrent()) return;
  platform::Object* holder = runTime.value->holder.Get();
  if (!holder) return;
  // The effect machine stops with this copy, so the engine's delayed destroy takes over the timing
  // of the exit effect.
  const bool exiting = CurrentFXState() == SuperPowerFXState::Ending;
  platform::Destroy(holder, exiting ? endingFxDisplayDuration : 0.0f);
}

// A derived class must override this; otherwise the copy would be a plain SuperPowersData without
// the derived behaviour.
std::unique_ptr<SuperPowersData> SuperPowersData::Clone() const {
  return std::make_unique<SuperPowersData>(*this);
}

std::unique_ptr<SuperPowersData> SuperPowersData::CreateRunTimeCopy() const {
  // A power class of its own copies itself; an asset runs the class of its kind.
  if (typeid(*this) != typeid(SuperPowersData)) return Clone();
  // The asset's settings are carried over by the constructors that take it. A new kind with
  // behaviour of its own needs a case here, or it runs as the simple handler.
  switch (superPowerType) {
    case SuperPowerType::Teleport:
      return std::make_unique<SuperPowerTeleport>(*this);
    case SuperPowerType::TelekinesisHover:
      return std::make_unique<SuperPowerTelekinesisHover>(*this);
    case SuperPowerType::PsychicVision:
      return std::make_unique<SuperPowerPsychicVision>(*this);
    default:
      return std::make_unique<SimpleSuperPowerHandler>(*this);
  }
}

std::string SuperPowersData::CooldownId() const { return platform::EnumName(SuperPowerName()); }

float SuperPowersData::TimeInCurrentState() const {
  return runTime.value ? runTime.value->usage.TimeSpentInCurrentState() : 0.0f;
}

SuperPowersData::SuperPowerFXState SuperPowersData::CurrentFXState() const {
  return runTime.value ? runTime.value->fx.CurrentValue() : SuperPowerFXState::None;
}

platform::Object* SuperPowersData::FxHolder() const {
  return runTime.value ? runTime.value->holder.Get() : nullptr;
}

bool SuperPowersData::IsCoinLevel() {
  const IPowerLevel* level = core::ServiceSlot<IPowerLevel>::Current();
  // Without a registered level the answer is false, so the power sounds play as usual.
  return level && level->IsCoinLevel();
}

// ---------------------------------------------------------------- life of a copy

void SuperPowersData::Initialise(course::ICourseCharacter& character) {
  // The character is borrowed, not owned, and has to outlive its use by this copy.
  owningCharacter = &character;
  currentState = UsageState::NotActive;
  numberOfTimesUsed = 0;
  timeSinceLastUsed.reset();
  numberOfCollisionBasedObjectsIgnored = 0;
  collisionBasedObstructionToIgnore.Reset();
  currentInteractablePathItem.Reset();
  // The old holder has to be destroyed before RunTime is replaced, because the new one knows
  // nothing of it. Both initialising calls below need the new RunTime in place.
  if (runTime.value)
    if (platform::Object* old = runTime.value->holder.Get()) platform::Destroy(old);
  runTime.value = std::make_shared<RunTime>();
  InitialiseStates();
  InitialiseSuperPowerFX(character);
}

void SuperPowersData::InitialiseStates() {
  core::KeyedStateMachine<UsageState>& machine = runTime.value->usage;
  // The handlers capture this and call virtual methods, so a derived power changes a state by
  // overriding its method. They are bound to this one object, which is why a copy needs its own
  // Initialise.
  auto& d = machine.stateMachineDefinitions;
  using core::StateMachine;
  d[Usage::NotActive] = {[this](StateMachine&) { OnNotActiveStateEntered(); },
                         [this](StateMachine&) { UpdateNotActiveState(); },
                         [this](StateMachine&) { OnNotActiveStateExited(); }};
  d[Usage::Starting] = {[this](StateMachine&) { OnStartingStateEntered(); },
                        [this](StateMachine&) { UpdateStartingState(); },
                        [this](StateMachine&) { OnStartingStateExited(); }};
  d[Usage::ContinuedUsage] = {[this](StateMachine&) { OnContinuedUsageStateEntered(); },
                              [this](StateMachine&) { UpdateContinuedUsageState(); },
                              [this](StateMachine&) { OnContinuedUsageStateExited(); }};
  d[Usage::Ending] = {[this](StateMachine&) { OnEndingStateEntered(); },
                      [this](StateMachine&) { UpdateEndingState(); },
                      [this](StateMachine&) { OnEndingStateExited(); }};
  d[Usage::Ended] = {[this](StateMachine&) { OnSuperPowerFinishStateEntered(); },
                     [this](StateMachine&) { UpdateSuperPowerFinishedState(); },
                     [this](StateMachine&) { OnSuperPowerFinishStateExited(); }};
  // currentState mirrors the machine's value. IsSuperPowerActive and FinishSuperPower read the
  // mirror, so usage changes should go through ChangeState and not be assigned directly.
  machine.SetOnValueStored([this](UsageState s) { currentState = s; });
  machine.Start(UsageState::NotActive);
}

void SuperPowersData::InitialiseSuperPowerFX(course::ICourseCharacter& character) {
  // The effect handlers hold this plain pointer because they are stored inside the RunTime itself;
  // a shared pointer there would keep it alive for ever.
  RunTime* r = runTime.value.get();
  // Without an engine no objects are made, but the effect machine is still set up and runs with
  // empty references.
  if (platform::Engine::HasCurrent()) {
    platform::Object* holder = platform::Engine::Current().CreateObject(
        "Super Powers FX", &character.CharacterComponent().GetTransform());
    holder->GetTransform().SetPosition(character.SpinePosition());
    r->holder = holder;
    auto create = [holder](const platform::TemplateRef& t) {
      platform::Ref<platform::Object> ref;
      if (t.Empty()) return ref;
      if (platform::Object* o = platform::Instantiate(t, &holder->GetTransform())) {
        // Effects start hidden, and the states below turn them on when needed.
        o->SetActive(false);
        ref = o;
      }
      return ref;
    };
    r->activationText = create(superPowerActivationText);
    if (platform::Object* text = r->activationText.Get())
      text->GetTransform().SetLocalPosition(platform::Vector3());
    r->startFx = create(superPowerStartFX);
    r->idleFx = create(superPowerIdleFX);
    r->usageFx = create(superPowerUsageFX);
    r->exitFx = create(superPowerExitFX);
  }

  auto& d = r->fx.stateMachineDefinitions;
  using core::StateMachine;
  d[Fx::None] = {};
  // Leaving Start hides nothing: the start effect stays active through Idle and Use until Ending
  // turns it off. The idle effect likewise stays on during Use.
  d[Fx::Start] = {[r](StateMachine&) { SetActive(r->startFx, true); },
                  [this](StateMachine& m) {
                    if (m.TimeSpentInCurrentState() >= startFxDisplayDuration)
                      ChangeSuperPowerFXState(Fx::Idle);
                  },
                  nullptr};
  d[Fx::Idle] = {[r](StateMachine&) { SetActive(r->idleFx, true); }, nullptr, nullptr};
  d[Fx::Use] = {[r](StateMachine&) {
                  SetActive(r->usageFx, true);
                  SetActive(r->activationText, true);
                },
                [this](StateMachine& m) {
                  if (m.TimeSpentInCurrentState() >= usageFxDisplayDuration)
                    ChangeSuperPowerFXState(Fx::Idle);
                },
                [r](StateMachine&) {
                  SetActive(r->usageFx, false);
                  SetActive(r->activationText, false);
                }};
  d[Fx::Ending] = {[r](StateMachine&) {
                     SetActive(r->startFx, false);
                     SetActive(r->idleFx, false);
                     SetActive(r->exitFx, true);
                   },
                   [this](StateMachine& m) {
                     // The exit effect stays up for endingFxDisplayDuration, on a clock separate
                     // from the usage machine, which may have reached Ended long before.
                     if (m.TimeSpentInCurrentState() >= endingFxDisplayDuration)
                       ChangeSuperPowerFXState(Fx::None);
                   },
                   [r](StateMachine&) { SetActive(r->exitFx, false); }};
  r->fx.Start(SuperPowerFXState::None);
}

// The holder is a child of the character, but the spine can move relative to it, so the position
// is set again on each update.
void SuperPowersData::PlaceFxHolderAtSpine() {
  if (!owningCharacter) return;
  if (platform::Object* holder = FxHolder())
    holder->GetTransform().SetPosition(owningCharacter->SpinePosition());
}

void SuperPowersData::UpdateSuperPower() {
  if (runTime.value) {
    // The machines go first, so the test below sees the state this update has led to.
    runTime.value->usage.Update();
    runTime.value->fx.Update();
  }
  PlaceFxHolderAtSpine();
  if (IsSuperPowerActive())
    UpdateActiveSuperPower();
  else if (timeSinceLastUsed)
    *timeSinceLastUsed += platform::Time::DeltaTime();
}

bool SuperPowersData::IsSuperPowerActive() const {
  // Starting, ContinuedUsage and Ending count as active, so a power that is winding down still
  // affects its character.
  return currentState != UsageState::NotActive && currentState != UsageState::Ended;
}

bool SuperPowersData::CanSuperPowerBeUsed() const {
  if (IsSuperPowerActive()) return false;
  // With numberOfUsagesOnTrack at 2, the third request in a race is refused however long the
  // player waits.
  if (numberOfTimesUsed >= numberOfUsagesOnTrack) return false;
  return IsSuperPowerCurrentlyApplicable();
}

bool SuperPowersData::IsSuperPowerCurrentlyApplicable() const {
  // The first use needs no wait. After that the time must exceed timeBetweenUses; exactly equal is
  // still too early.
  return numberOfTimesUsed == 0 || !timeSinceLastUsed || *timeSinceLastUsed > timeBetweenUses;
}

// Does not consult CanSuperPowerBeUsed, so the limits hold only if the caller asks first.
void SuperPowersData::ActivateSuperPower(float overrideDuration) {
  if (!runTime.value) {
    platform::Log::Error("SuperPowersData.ActivateSuperPower invoked before Initialise.");
    return;
  }
  ++numberOfTimesUsed;
  timeSinceLastUsed = 0.0f;
  // Zero or a negative value keeps the present duration. A positive one replaces it on this copy
  // and stays for later uses.
  if (overrideDuration > 0.0f) superPowerDuration = overrideDuration;
  PlaceFxHolderAtSpine();
  const SuperPowerType type = SuperPower();
  // Only the player's uses are the player's to spend.
  if (type != SuperPowerType::NONE && type != SuperPowerType::Count && owningCharacter &&
      owningCharacter->IsPlayer()) {
    core::GameConsts::Prefs::FlagSuperPowerUsed(type);
    if (core::GameManager::HasInstance()) core::GameManager::Instance()->Save();
    if (IPowerLevel* level = core::ServiceSlot<IPowerLevel>::Current())
      level->FlagSuperPowerAsUsedThisRace(type);
  }
  // Comes last, so the entry handlers run with the use already counted and the effects at the
  // spine.
  ChangeState(UsageState::Starting);
}

void SuperPowersData::DeactivateSuperPower() {
  // Goes to Ending rather than straight to Ended, so the exit effect and any restoring work of a
  // derived power still take place.
  if (IsSuperPowerActive()) ChangeState(UsageState::Ending);
}

void SuperPowersData::FinishSuperPower() {
  // Passing through Ending runs its entry handler, and the next line then skips its waiting time.
  // A power that is not active is left alone.
  DeactivateSuperPower();
  if (currentState == UsageState::Ending) ChangeState(UsageState::Ended);
}

void SuperPowersData::OnRaceStarted() {
  // Renews the allowance and the cooldown only; the usage state is not touched.
  numberOfTimesUsed = 0;
  timeSinceLastUsed.reset();
}

void SuperPowersData::ChangeState(UsageState state) {
  if (runTime.value) runTime.value->usage.ChangeState(state);
}

void SuperPowersData::ChangeSuperPowerFXState(SuperPowerFXState state) {
  if (runTime.value) runTime.value->fx.ChangeState(state);
}

// ---------------------------------------------------------------- usage states

void SuperPowersData::OnStartingStateEntered() {
  ChangeSuperPowerFXState(SuperPowerFXState::Start);
  if (!IsCoinLevel()) {
    platform::Audio::Play("SFX_Power_Inv_Start");
    platform::Audio::Play("SFX_Power_Inv_Lp");
  }
  // The count covers a single use, so it starts again with each activation.
  numberOfCollisionBasedObjectsIgnored = 0;
}

// The base power spends one update in Starting; a derived power overrides this to wait longer.
void SuperPowersData::UpdateStartingState() { ChangeState(UsageState::ContinuedUsage); }

void SuperPowersData::OnEndingStateEntered() {
  ChangeSuperPowerFXState(SuperPowerFXState::Ending);
  platform::Audio::Play("SFX_Power_Inv_Stop");
  platform::Audio::Stop("SFX_Power_Inv_Lp");
}

void SuperPowersData::UpdateEndingState() { ChangeState(UsageState::Ended); }

// ---------------------------------------------------------------- hazards and items

bool SuperPowersData::ListsThisPower(const course::PathObstructionBase& obstruction) const {
  return obstruction.DoesSuperPowerIgnoreThisObstruction(SuperPower());
}

bool SuperPowersData::CanCharacterInteractWithObstruction(
    const course::PathObstructionBase& obstruction) const {
  return !ListsThisPower(obstruction);
}

bool SuperPowersData::CanCharacterInteractWithPathItem(
    const course::InteractablePathItemBase& item) const {
  return !item.DoesSuperPowerIgnoreThisItem(SuperPower());
}

bool SuperPowersData::ShouldIgnoreObstructionKillZone(
    const course::PathObstructionBase& obstruction) {
  // More than a query: a positive answer also switches to the usage effect, so ask only when the
  // hazard is really met.
  if (!IsSuperPowerActive() || !ListsThisPower(obstruction)) return false;
  ChangeSuperPowerFXState(SuperPowerFXState::Use);
  return true;
}

bool SuperPowersData::ShouldIgnoreCollisionWithObstruction(
    const course::PathObstructionBase& obstruction) {
  if (!ShouldIgnoreObstructionKillZone(obstruction)) return false;
  // The cast is needed because the reference holds a non-const object; OnExitedObstructionRange
  // only compares its identity.
  collisionBasedObstructionToIgnore = const_cast<course::PathObstructionBase*>(&obstruction);
  // Counts accepted calls, so asking twice about the same obstruction adds two.
  ++numberOfCollisionBasedObjectsIgnored;
  return true;
}

void SuperPowersData::OnExitedObstructionRange(course::PathObstructionBase& obstruction) {
  // Leaving some other obstruction does not clear the remembered one.
  if (collisionBasedObstructionToIgnore.Get() == &obstruction)
    collisionBasedObstructionToIgnore.Reset();
}

void SuperPowersData::OnEnteredPathItemRange(course::InteractablePathItemBase& item) {
  if (!item.DoesSuperPowerIgnoreThisItem(SuperPower())) return;
  currentInteractablePathItem = &item;
  ChangeSuperPowerFXState(SuperPowerFXState::Use);
}

void SuperPowersData::OnExitedPathItemRange(course::InteractablePathItemBase& item) {
  // Ranges may overlap: after entering A and then B, leaving A changes nothing, and leaving B
  // returns the effects to Idle.
  if (currentInteractablePathItem.Get() != &item) return;
  currentInteractablePathItem.Reset();
  ChangeSuperPowerFXState(SuperPowerFXState::Idle);
}

}  // namespace powers
