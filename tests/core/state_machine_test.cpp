/*
 * Drives a state machine that calls enter, update and exit callbacks, and a keyed table that puts
 * an enum value in front of it. States from a shared recorder append their calls to one list, and
 * the tests compare that list with the expected order. Time reaches a machine in two steps: a
 * frame is begun with a length, then Update adds it to the time in the current state. The keyed
 * tests also follow the value held for the owner, which is stored apart from the machine's state
 * and may differ from it. Entering a first state already records a call, so tests often clear the
 * list before the change they examine.
 */
#include "core/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace {

using core::KeyedStateMachine;
using core::State;
using core::StateMachine;
using core::StateTableMessages;

// Missing is the key left without a table entry. It also serves as the start value of the "seen"
// variables, where it shows that a callback has not run.
enum class Phase { Idle = 0, Run = 1, Stop = 2, Missing = 3 };

}  // namespace

// The names given here appear in the expected log texts, for example the closing "Missing" of the
// error for an absent definition.
SK_ENUM_NAMES(Phase, SK_ENUM_VALUE(Phase, Idle), SK_ENUM_VALUE(Phase, Run),
              SK_ENUM_VALUE(Phase, Stop), SK_ENUM_VALUE(Phase, Missing));

namespace {

// Records every callback as "<name>.enter" / ".update" / ".exit".
class StateMachineTest : public ::testing::Test {
 protected:
  // The clock is static, so a frame length left by one test would otherwise be added by the next
  // test's Update.
  void SetUp() override { platform::Time::Reset(); }
  void TearDown() override { platform::Time::Reset(); }

  // The name is captured by value, as the argument may be a temporary, but the list is reached
  // through this. The states must therefore not be run after the fixture is gone.
  State Recording(const std::string& name) {
    return State([this, name](StateMachine&) { calls.push_back(name + ".enter"); },
                 [this, name](StateMachine&) { calls.push_back(name + ".update"); },
                 [this, name](StateMachine&) { calls.push_back(name + ".exit"); });
  }

  // Only sets the length of the frame. No machine moves until its own Update is called.
  static void Frame(float seconds) { platform::Time::BeginFrame(seconds); }

  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(StateMachineTest, ConstructorEntersInitialStateWithNoPrevious) {
  const State* seenCurrent = nullptr;
  // A non-null marker that is never dereferenced. A null seen afterwards can then only have been
  // written by the Enter callback.
  const State* seenPrevious = reinterpret_cast<const State*>(1);
  State a(
      [&](StateMachine& m) {
        // Enter runs while the machine is still being constructed, so the callback uses its
        // parameter and not the variable declared below.
        seenCurrent = m.CurrentState();
        seenPrevious = m.PreviousState();
      },
      nullptr, nullptr);

  StateMachine machine(&a);

  EXPECT_EQ(seenCurrent, &a);
  EXPECT_EQ(seenPrevious, nullptr);
  EXPECT_EQ(machine.CurrentState(), &a);
  EXPECT_EQ(machine.PreviousState(), nullptr);
  EXPECT_FLOAT_EQ(machine.TimeSpentInCurrentState(), 0.0f);
}

TEST_F(StateMachineTest, ChangeRunsOldExitThenNewEnterAndTracksPrevious) {
  State a = Recording("A");
  State b = Recording("B");
  const State* currentDuringExit = nullptr;
  const State* previousDuringExit = nullptr;
  // Replaces the recorded Exit but pushes the same text, so the order can still be compared while
  // the machine is inspected halfway through the change.
  a.Exit = [&](StateMachine& m) {
    currentDuringExit = m.CurrentState();
    previousDuringExit = m.PreviousState();
    calls.push_back("A.exit");
  };
  StateMachine machine(&a);
  // Gives A a quarter second, so that the zero expected after the change proves a reset and not
  // merely an unused timer.
  Frame(0.25f);
  machine.Update();
  calls.clear();

  machine.ChangeState(&b);

  EXPECT_EQ(calls, (Calls{"A.exit", "B.enter"}));
  // While Exit runs, both pointers name A: the previous state is set before Exit, and the current
  // one moves to B only afterwards. B's Enter follows last.
  EXPECT_EQ(currentDuringExit, &a);
  EXPECT_EQ(previousDuringExit, &a);
  EXPECT_EQ(machine.CurrentState(), &b);
  EXPECT_EQ(machine.PreviousState(), &a);
  EXPECT_FLOAT_EQ(machine.TimeSpentInCurrentState(), 0.0f);

  // A self transition makes the state its own previous one.
  machine.ChangeState(&b);
  EXPECT_EQ(machine.PreviousState(), &b);
}

TEST_F(StateMachineTest, SelfTransitionDependsOnCanTransitionToSelf) {
  struct Case {
    bool canTransitionToSelf;
    Calls expectedCalls;
    float expectedTime;
  };
  // Without permission the request is dropped whole, so no callback runs and the 0.5 seconds stay.
  // With permission the state is left and entered again and its time restarts at 0.
  const Case cases[] = {
      {false, {}, 0.5f},
      {true, {"A.exit", "A.enter"}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canTransitionToSelf);
    // SetUp runs once per test and not once per case, so the clock is reset here for each pass.
    platform::Time::Reset();
    State a = Recording("A");
    StateMachine machine(&a);
    Frame(0.5f);
    machine.Update();
    calls.clear();

    machine.ChangeState(&a, c.canTransitionToSelf);

    EXPECT_EQ(calls, c.expectedCalls);
    EXPECT_FLOAT_EQ(machine.TimeSpentInCurrentState(), c.expectedTime);
    EXPECT_EQ(machine.CurrentState(), &a);
  }
}

TEST_F(StateMachineTest, DefaultAllowsSelfTransition) {
  State a = Recording("A");
  StateMachine machine(&a);
  calls.clear();
  machine.ChangeState(&a);
  EXPECT_EQ(calls, (Calls{"A.exit", "A.enter"}));
}

TEST_F(StateMachineTest, UpdateAddsFrameTimeBeforeCallingTheState) {
  float seenTime = -1.0f;
  State a(
      nullptr, [&](StateMachine& m) { seenTime = m.TimeSpentInCurrentState(); }, nullptr);
  StateMachine machine(&a);

  // The callback sees 0.1 and then 0.1 + 0.2 = 0.3. If the time were added after the callback, it
  // would see 0 and then 0.1.
  Frame(0.1f);
  machine.Update();
  EXPECT_FLOAT_EQ(seenTime, 0.1f);
  Frame(0.2f);
  machine.Update();
  EXPECT_FLOAT_EQ(seenTime, 0.3f);
}

TEST_F(StateMachineTest, EmptyStatesOnlyCountTime) {
  State a = Recording("A");
  // A null state is a valid resting place: Update has nothing to call but still counts the frame.
  StateMachine machine(nullptr);
  Frame(0.5f);
  machine.Update();
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(machine.TimeSpentInCurrentState(), 0.5f);

  // A state without callbacks behaves the same; and leaving a state for the empty one
  // still runs the old Exit.
  State bare;
  machine.ChangeState(&bare);
  machine.Update();
  EXPECT_TRUE(calls.empty());
  machine.ChangeState(&a);
  calls.clear();
  machine.ChangeState(nullptr);
  EXPECT_EQ(calls, (Calls{"A.exit"}));
  EXPECT_EQ(machine.CurrentState(), nullptr);
  EXPECT_EQ(machine.PreviousState(), &a);
}

// Changes are not queued. Entering B moves on to C at once, so B's Exit and C's Enter both run
// before B's Enter continues. The outer change then leaves C in place, with B as the previous
// state.
TEST_F(StateMachineTest, ChangeInsideACallbackCompletesBeforeTheOuterReturns) {
  State c = Recording("C");
  State b = Recording("B");
  State a = Recording("A");
  b.Enter = [&](StateMachine& m) {
    calls.push_back("B.enter");
    m.ChangeState(&c);
    calls.push_back("B.enter.done");
  };
  StateMachine machine(&a);
  calls.clear();

  machine.ChangeState(&b);

  EXPECT_EQ(calls, (Calls{"A.exit", "B.enter", "B.exit", "C.enter", "B.enter.done"}));
  EXPECT_EQ(machine.CurrentState(), &c);
  EXPECT_EQ(machine.PreviousState(), &b);
}

// Makes the transition check callable from the test, so the rule can be examined without running
// any callbacks.
class ExposedMachine : public StateMachine {
 public:
  using StateMachine::CanTransitionToState;
  using StateMachine::StateMachine;
};

// The flag matters only when the target is the current state: B is allowed even with false, while
// A needs true.
TEST_F(StateMachineTest, CanTransitionToState) {
  State a;
  State b;
  ExposedMachine machine(&a);
  EXPECT_TRUE(machine.CanTransitionToState(&b, false));
  EXPECT_TRUE(machine.CanTransitionToState(&a, true));
  EXPECT_FALSE(machine.CanTransitionToState(&a, false));
}

// --- The owner-side keyed table ---

class KeyedStateMachineTest : public StateMachineTest {
 protected:
  // Fills Idle, Run and Stop with recording states (Missing stays without an entry).
  void Fill(KeyedStateMachine<Phase>& table) {
    // Assigning replaces the whole entry, so a test that swaps in its own callback does so after
    // Fill. Start needs the entries in place to find its state.
    table.stateMachineDefinitions[Phase::Idle] = Recording("Idle");
    table.stateMachineDefinitions[Phase::Run] = Recording("Run");
    table.stateMachineDefinitions[Phase::Stop] = Recording("Stop");
  }
};

TEST_F(KeyedStateMachineTest, StartEntersTheInitialEntryAndKeepsTheOwnersValue) {
  KeyedStateMachine<Phase> table("Owner", Phase::Idle);
  Fill(table);
  Phase seenInEnter = Phase::Missing;
  table.stateMachineDefinitions[Phase::Run].Enter = [&](StateMachine&) {
    seenInEnter = table.CurrentValue();
    calls.push_back("Run.enter");
  };
  int hookCalls = 0;
  // Installed before Start, so a value stored by Start itself would be counted.
  table.SetOnValueStored([&](Phase) { ++hookCalls; });
  EXPECT_FALSE(table.HasMachine());

  table.Start(Phase::Run);

  EXPECT_EQ(calls, (Calls{"Run.enter"}));
  // The value is the owner's until its first change: the enter already sees it.
  EXPECT_EQ(seenInEnter, Phase::Idle);
  EXPECT_EQ(table.CurrentValue(), Phase::Idle);
  EXPECT_EQ(hookCalls, 0) << "no value was stored";
  ASSERT_TRUE(table.HasMachine());
  // The machine points at the table's own entry and not at a copy, so an entry must keep its
  // address for as long as the machine may use it.
  EXPECT_EQ(table.Machine()->CurrentState(), &table.stateMachineDefinitions[Phase::Run]);
  EXPECT_EQ(table.Machine()->PreviousState(), nullptr);
}

// An owner whose value differs from the started state (a screen that holds one value while
// its machine idles on another): the first change to the started state's own value runs
// that state's exit and enter again, since the owner does not hold that value yet.
TEST_F(KeyedStateMachineTest, AChangeToTheStartedStatesValueRunsItWhenTheOwnerHoldsAnother) {
  KeyedStateMachine<Phase> table("Owner", Phase::Run);
  Fill(table);
  table.Start(Phase::Idle);
  EXPECT_EQ(table.CurrentValue(), Phase::Run);
  calls.clear();

  // The guard compares with the held value and not with the machine's state. Run is already held,
  // so the call ends there although the machine is in Idle. Idle is not held, so the next call
  // passes the guard and re-enters the state the machine is already in.
  table.ChangeState(Phase::Run);
  EXPECT_TRUE(calls.empty()) << "the value already held does nothing";
  table.ChangeState(Phase::Idle);

  EXPECT_EQ(calls, (Calls{"Idle.exit", "Idle.enter"}));
  EXPECT_EQ(table.CurrentValue(), Phase::Idle);
  EXPECT_EQ(table.Machine()->CurrentState(), &table.stateMachineDefinitions[Phase::Idle]);
  EXPECT_EQ(table.Machine()->PreviousState(), &table.stateMachineDefinitions[Phase::Idle]);
}

// Unlike a plain machine, which re-enters its state by default, the table stops before reaching
// the machine. The 0.4 seconds already counted therefore survive.
TEST_F(KeyedStateMachineTest, ChangingToTheHeldValueDoesNothing) {
  KeyedStateMachine<Phase> table("Owner");
  Fill(table);
  table.Start(Phase::Idle);
  Frame(0.4f);
  table.Update();
  calls.clear();

  table.ChangeState(Phase::Idle);

  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(table.TimeSpentInCurrentState(), 0.4f);
}

TEST_F(KeyedStateMachineTest, ValueIsStoredBeforeTheMachineChanges) {
  KeyedStateMachine<Phase> table("Owner");
  Fill(table);
  Phase seenInExit = Phase::Missing;
  Phase seenInHook = Phase::Missing;
  table.stateMachineDefinitions[Phase::Idle].Exit = [&](StateMachine&) {
    seenInExit = table.CurrentValue();
    calls.push_back("Idle.exit");
  };
  table.Start(Phase::Idle);
  // Set after Start, so the hook reports only the change to Run. The order is: store the value,
  // call the hook, leave Idle, enter Run. An Exit callback that reads the value thus gets the new
  // one, while the machine is still in the old state.
  table.SetOnValueStored([&](Phase value) {
    seenInHook = value;
    calls.push_back("hook");
  });
  calls.clear();

  table.ChangeState(Phase::Run);

  EXPECT_EQ(seenInExit, Phase::Run);
  EXPECT_EQ(seenInHook, Phase::Run);
  EXPECT_EQ(calls, (Calls{"hook", "Idle.exit", "Run.enter"}));
  EXPECT_EQ(table.CurrentValue(), Phase::Run);
  EXPECT_EQ(table.Machine()->PreviousState(), &table.stateMachineDefinitions[Phase::Idle]);
}

// The value is stored before Enter runs, so the outer change has nothing left to write when the
// nested one returns. Stop remains both the held value and the machine's state.
TEST_F(KeyedStateMachineTest, NestedChangeInsideEnterCompletesFirst) {
  KeyedStateMachine<Phase> table("Owner");
  Fill(table);
  table.stateMachineDefinitions[Phase::Run].Enter = [&](StateMachine&) {
    calls.push_back("Run.enter");
    table.ChangeState(Phase::Stop);
    calls.push_back("Run.enter.done");
  };
  table.Start(Phase::Idle);
  calls.clear();

  table.ChangeState(Phase::Run);

  EXPECT_EQ(calls, (Calls{"Idle.exit", "Run.enter", "Run.exit", "Stop.enter", "Run.enter.done"}));
  EXPECT_EQ(table.CurrentValue(), Phase::Stop);
  EXPECT_EQ(table.Machine()->CurrentState(), &table.stateMachineDefinitions[Phase::Stop]);
}

// The table must already have its machine when the first Enter runs, since a change without one is
// logged as an error. The capture is opened before Start to catch exactly that.
TEST_F(KeyedStateMachineTest, InitialEnterMayChangeState) {
  KeyedStateMachine<Phase> table("Owner");
  Fill(table);
  table.stateMachineDefinitions[Phase::Idle].Enter = [&](StateMachine&) {
    table.ChangeState(Phase::Run);
  };

  platform::LogCapture capture;
  table.Start(Phase::Idle);

  EXPECT_EQ(capture.Count(platform::LogLevel::Error), 0);
  EXPECT_EQ(table.CurrentValue(), Phase::Run);
  EXPECT_EQ(table.Machine()->CurrentState(), &table.stateMachineDefinitions[Phase::Run]);
}

TEST_F(KeyedStateMachineTest, MissingEntryLogsAndChangesNothing) {
  struct Case {
    const char* operation;
    StateTableMessages messages;
    const char* expected;
  };
  // The default text is built from the owner and the operation name, as the second case shows. The
  // table-name style uses neither.
  const Case cases[] = {
      {"ChangeState",
       {},
       "Owner.ChangeState invoked. However the State Machine does not contain a definition for "
       "Missing."},
      {"ChangeSuperPowerFXState",
       {},
       "Owner.ChangeSuperPowerFXState invoked. However the State Machine does not contain a "
       "definition for "
       "Missing."},
      {"ChangeState", StateTableMessages::TableNameStyle(),
       "stateMachineDefinitions does not contain a definition for state Missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    platform::Time::Reset();
    calls.clear();
    KeyedStateMachine<Phase> table("Owner", Phase::Idle, c.operation, c.messages);
    Fill(table);
    table.Start(Phase::Idle);
    // Moves away from the initial state and lets 0.3 seconds pass, so value, current state,
    // previous state and time each have something to lose if the failed change touched them.
    table.ChangeState(Phase::Run);
    Frame(0.3f);
    table.Update();
    calls.clear();

    // Opened only now, so the count of one covers the failing change alone.
    platform::LogCapture capture;
    table.ChangeState(Phase::Missing);

    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, c.expected));
    EXPECT_EQ(capture.Count(platform::LogLevel::Error), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(table.CurrentValue(), Phase::Run);
    EXPECT_EQ(table.Machine()->CurrentState(), &table.stateMachineDefinitions[Phase::Run]);
    EXPECT_EQ(table.Machine()->PreviousState(), &table.stateMachineDefinitions[Phase::Idle]);
    EXPECT_FLOAT_EQ(table.TimeSpentInCurrentState(), 0.3f);
  }
}

TEST_F(KeyedStateMachineTest, ChangeBeforeStartLogsAndChangesNothing) {
  struct Case {
    StateTableMessages messages;
    const char* expected;
  };
  // The second style ends its message with text from a callable, here a fixed scene name.
  const Case cases[] = {
      {{}, "Owner.ChangeState invoked before the State Machine was created."},
      {StateTableMessages::NullMachineInScene([] { return std::string("Race 1.03"); }),
       "ERROR: Failed to change states, the state machine is null. Race 1.03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    calls.clear();
    KeyedStateMachine<Phase> table("Owner", Phase::Idle, "ChangeState", c.messages);
    Fill(table);

    platform::LogCapture capture;
    // Run has an entry, so the absent machine is the only obstacle. The value stays Idle, which
    // means it is not stored ahead of that check.
    table.ChangeState(Phase::Run);

    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, c.expected));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(table.CurrentValue(), Phase::Idle);
    EXPECT_FALSE(table.HasMachine());
  }
}

TEST_F(KeyedStateMachineTest, StartWithoutEntryLogsAndRunsTheEmptyState) {
  KeyedStateMachine<Phase> table("Owner");
  Fill(table);
  platform::LogCapture capture;

  // The machine is still created, but on the null state. The logged operation is InitialiseStates,
  // whatever name the table uses for changes.
  table.Start(Phase::Missing);

  EXPECT_TRUE(capture.Contains(platform::LogLevel::Error,
                               "Owner.InitialiseStates invoked. However the State Machine does not "
                               "contain a definition for Missing."));
  ASSERT_TRUE(table.HasMachine());
  EXPECT_EQ(table.Machine()->CurrentState(), nullptr);
  // The table still works from there.
  table.ChangeState(Phase::Run);
  // The null state has no Exit to run, and the list was never cleared, so this also shows that
  // Start called nothing.
  EXPECT_EQ(calls, (Calls{"Run.enter"}));
}

TEST_F(KeyedStateMachineTest, TimedTransitionFromAnUpdateCallback) {
  KeyedStateMachine<Phase> table("Owner");
  Fill(table);
  // The change goes through the table and not through m, which keeps the held value in step with
  // the machine.
  table.stateMachineDefinitions[Phase::Idle].Update = [&](StateMachine& m) {
    if (m.TimeSpentInCurrentState() > 0.5f) table.ChangeState(Phase::Run);
  };
  table.Start(Phase::Idle);

  Frame(0.3f);
  table.Update();
  EXPECT_EQ(table.CurrentValue(), Phase::Idle);
  // The first frame gives 0.3, which is not above 0.5; the second gives 0.6 and triggers the
  // change. Time is added before the callback, so nothing is added to Run afterwards and it stays
  // at 0.
  Frame(0.3f);
  table.Update();
  EXPECT_EQ(table.CurrentValue(), Phase::Run);
  EXPECT_FLOAT_EQ(table.TimeSpentInCurrentState(), 0.0f);
}

}  // namespace
