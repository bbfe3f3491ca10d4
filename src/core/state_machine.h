#pragma once
// The small state machine behind every stateful object of the game, and the keyed state
// table that owners put in front of it.
//
// A State is a bundle of up to three callbacks. A StateMachine holds the current and the
// previous state (by pointer; the owner's table owns the states) and the time spent in the
// current one. Owners do not drive the machine directly: they keep a KeyedStateMachine<E>,
// fill its table once and switch by enumeration value, so all owners behave and log alike.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/enum_names.h"
#include "platform/engine/log.h"

namespace core {

class StateMachine;

using EnterState = std::function<void(StateMachine&)>;
using UpdateState = std::function<void(StateMachine&)>;
using ExitState = std::function<void(StateMachine&)>;

// Up to three callbacks; any of them may be empty.
struct State {
  State() = default;
  State(EnterState enter, UpdateState update, ExitState exit)
      : Enter(std::move(enter)), Update(std::move(update)), Exit(std::move(exit)) {}

  EnterState Enter;
  UpdateState Update;
  ExitState Exit;
};

// Runs the callbacks of one state at a time. States are referred to by pointer and may be
// null (an empty state: it becomes current and Update only counts time). Callbacks run
// synchronously; a callback may call ChangeState, and that nested change completes before
// the outer call returns.
class StateMachine {
 public:
  // Performs ChangeState(initialState, true): the initial state's Enter runs here,
  // PreviousState is empty and the time is 0.
  explicit StateMachine(const State* initialState);
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;
  virtual ~StateMachine() = default;

  // Makes `state` current: previous = current, old Exit, new current with time 0, new
  // Enter. With canTransitionToSelf false a change to the current state does nothing;
  // with true it runs that state's Exit and Enter again and restarts its time.
  void ChangeState(const State* state, bool canTransitionToSelf = true);

  // Adds the frame time, then runs the current state's Update if there is one.
  void Update();

  const State* CurrentState() const { return currentState; }
  const State* PreviousState() const { return previousState; }
  // Seconds of frame time accumulated since the last change.
  float TimeSpentInCurrentState() const { return timeSpentInCurrentState; }

 protected:
  bool CanTransitionToState(const State* state, bool canTransitionToSelf = true) const;

 private:
  const State* currentState = nullptr;
  const State* previousState = nullptr;
  float timeSpentInCurrentState = 0.0f;
};

// How a KeyedStateMachine words its two errors. The default is the shared wording; two
// owners use their own (see the factory functions).
struct StateTableMessages {
  // Text for a change to a value that has no table entry.
  using MissingDefinitionText =
      std::function<std::string(const std::string& ownerName, const std::string& operationName,
                                const std::string& valueName)>;
  // Text for a change asked before the machine exists.
  using MissingMachineText =
      std::function<std::string(const std::string& ownerName, const std::string& operationName)>;

  MissingDefinitionText missingDefinition = &OwnerOperationDefinitionMessage;
  MissingMachineText missingMachine = &OwnerOperationMachineMessage;

  // "{owner}.{operation} invoked. However the State Machine does not contain a definition for {value}."
  static std::string OwnerOperationDefinitionMessage(const std::string& ownerName,
                                                     const std::string& operationName,
                                                     const std::string& valueName);
  // "{owner}.{operation} invoked before the State Machine was created."
  static std::string OwnerOperationMachineMessage(const std::string& ownerName,
                                                  const std::string& operationName);

  // The race randomiser's wording: "stateMachineDefinitions does not contain a definition
  // for state {value}".
  static StateTableMessages TableNameStyle();
  // The level's wording for a missing machine: "ERROR: Failed to change states, the state
  // machine is null. " followed by the scene name, read when the error happens.
  static StateTableMessages NullMachineInScene(std::function<std::string()> sceneName);
};

// The owner-side keyed state table: a map from the owner's state enumeration to State,
// the current enumeration value and the StateMachine built over the table.
//
// Usage: construct with the owner's class name (for messages) and its initial value; fill
// `stateMachineDefinitions` in the owner's InitialiseStates and end it with Start(state),
// which enters that state's entry and leaves the value as constructed;
// call Update once per frame and ChangeState(value) to switch. An owner with a second table
// keeps a second KeyedStateMachine with its own operation name (e.g.
// "ChangeSuperPowerFXState"). The table is a std::map, so states keep their addresses when
// entries are added later.
template <platform::NamedEnum E>
class KeyedStateMachine {
 public:
  explicit KeyedStateMachine(std::string newOwnerName, E initialValue = E{},
                             std::string newOperationName = "ChangeState",
                             StateTableMessages newMessages = {})
      : ownerName(std::move(newOwnerName)),
        operationName(std::move(newOperationName)),
        messages(std::move(newMessages)),
        currentValue(initialValue) {}
  KeyedStateMachine(const KeyedStateMachine&) = delete;
  KeyedStateMachine& operator=(const KeyedStateMachine&) = delete;

  std::map<E, State> stateMachineDefinitions;

  // Creates the machine with the entry for `initial`, so the entry's Enter runs now. The
  // current value stays the one given to the constructor until the first ChangeState (the
  // Enter already sees it), so an owner may start its machine on one state while its value
  // reads another. The machine exists while that Enter runs, so the Enter may itself
  // change state. A value without an entry logs the missing-definition error (with the
  // operation "InitialiseStates") and starts the machine on the empty state. Do not call
  // this from inside one of the machine's own callbacks.
  void Start(E initial) {
    const State* state = Find(initial);
    if (state == nullptr) LogMissingDefinition("InitialiseStates", initial);
    machine = std::make_unique<StateMachine>(nullptr);
    machine->ChangeState(state, true);
  }

  // Owner-side change: the value already held does nothing; a value with an entry is
  // stored first (so the old state's Exit sees it), then the machine changes with a self
  // transition allowed; a value without an entry logs an error and changes nothing. Before
  // Start it logs the missing-machine error and changes nothing.
  void ChangeState(E newState) {
    if (!machine) {
      platform::Log::Error(messages.missingMachine(ownerName, operationName));
      return;
    }
    if (newState == currentValue) return;
    const State* state = Find(newState);
    if (state == nullptr) {
      LogMissingDefinition(operationName, newState);
      return;
    }
    currentValue = newState;
    if (onValueStored) onValueStored(newState);
    machine->ChangeState(state, true);
  }

  // Forwards to the machine; does nothing before Start.
  void Update() {
    if (machine) machine->Update();
  }

  E CurrentValue() const { return currentValue; }
  bool HasMachine() const { return machine != nullptr; }
  // Null before Start.
  StateMachine* Machine() { return machine.get(); }
  const StateMachine* Machine() const { return machine.get(); }
  // 0 before Start.
  float TimeSpentInCurrentState() const {
    return machine ? machine->TimeSpentInCurrentState() : 0.0f;
  }

  // Runs right after a new value is stored and before the machine changes (owners that
  // keep flags derived from the value set them here).
  void SetOnValueStored(std::function<void(E)> hook) { onValueStored = std::move(hook); }
  void SetMessages(StateTableMessages newMessages) { messages = std::move(newMessages); }

  const std::string& OwnerName() const { return ownerName; }
  const std::string& OperationName() const { return operationName; }

 private:
  const State* Find(E value) const {
    auto it = stateMachineDefinitions.find(value);
    return it == stateMachineDefinitions.end() ? nullptr : &it->second;
  }
  void LogMissingDefinition(const std::string& operation, E value) const {
    platform::Log::Error(
        messages.missingDefinition(ownerName, operation, platform::EnumName(value)));
  }

  std::string ownerName;
  std::string operationName;
  StateTableMessages messages;
  E currentValue;
  std::function<void(E)> onValueStored;
  std::unique_ptr<StateMachine> machine;
};

}  // namespace core
