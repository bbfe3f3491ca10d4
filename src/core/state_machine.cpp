/*
 * Runs a state's Enter, Update and Exit callbacks and builds the error texts used by the keyed
 * table in front of the machine. The constructor goes through ChangeState, so the first state is
 * entered by the same path as later ones. The message factories start from the default wording and
 * replace one text each, leaving the other as it was.
 */
#include "core/state_machine.h"

#include "platform/engine/time.h"

namespace core {

StateMachine::StateMachine(const State* initialState) { ChangeState(initialState, true); }

// States are compared by address, so two states with identical callbacks still count as different,
// and null equals null.
bool StateMachine::CanTransitionToState(const State* state, bool canTransitionToSelf) const {
  return state != currentState || canTransitionToSelf;
}

void StateMachine::ChangeState(const State* state, bool canTransitionToSelf) {
  if (!CanTransitionToState(state, canTransitionToSelf)) return;
  previousState = currentState;
  // During Exit the old state is still current (and already the previous one).
  if (currentState != nullptr && currentState->Exit) currentState->Exit(*this);
  currentState = state;
  timeSpentInCurrentState = 0.0f;
  // Enter comes last so that a change made inside it stands: nothing afterwards overwrites the
  // nested state or its time.
  if (state != nullptr && state->Enter) state->Enter(*this);
}

void StateMachine::Update() {
  // Time is added first, so with 0.02-second frames a state's first Update sees 0.02, not 0.
  timeSpentInCurrentState += platform::Time::DeltaTime();
  if (currentState != nullptr && currentState->Update) currentState->Update(*this);
}

std::string StateTableMessages::OwnerOperationDefinitionMessage(const std::string& ownerName,
                                                                const std::string& operationName,
                                                                const std::string& valueName) {
  return ownerName + "." + operationName +
         " invoked. However the State Machine does not contain a definition for " + valueName + ".";
}

std::string StateTableMessages::OwnerOperationMachineMessage(const std::string& ownerName,
                                                             const std::string& operationName) {
  return ownerName + "." + operationName + " invoked before the State Machine was created.";
}

StateTableMessages StateTableMessages::TableNameStyle() {
  StateTableMessages messages;
  messages.missingDefinition = [](const std::string&, const std::string&,
                                  const std::string& valueName) {
    return std::string("stateMachineDefinitions does not contain a definition for state ") +
           valueName;
  };
  return messages;
}

StateTableMessages StateTableMessages::NullMachineInScene(std::function<std::string()> sceneName) {
  StateTableMessages messages;
  messages.missingMachine = [sceneName = std::move(sceneName)](const std::string&,
                                                               const std::string&) {
    // An empty sceneName adds no text, since calling an empty std::function would throw.
    return std::string("ERROR: Failed to change states, the state machine is null. ") +
           (sceneName ? sceneName() : std::string());
  };
  return messages;
}

}  // namespace core
