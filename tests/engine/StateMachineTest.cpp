/*
 * Drives a state machine through switches, updates and name lookups, and compares the order of its
 * handler calls as well as the state it ends in. A switch calls the handler once to leave the old
 * state and once to enter the new one, and an update adds a frame call. The logging subclass
 * records each call and can start a second switch from within the first. Entry times come from a
 * fake clock, which is set before the first switch.
 */
#include "engine/StateMachine.h"
#include "platform/testing/FakeClock.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs every handler call; entering state 5 switches straight on to state 6.
class LoggingMachine : public StateMachine {
public:
    void Dispatch(vlbool enter, vlbool exit) override {
        std::string call = enter ? "enter " : exit ? "exit " : "frame ";
        call += std::to_string(GetCurState());
        if (exit)
            call += "->" + std::to_string(GetNextState());
        log.push_back(call);
        // The call is logged before this nested switch, so "enter 5" stays ahead of "exit 5->6" in
        // the log.
        if (enter && GetCurState() == 5)
            BaseNewState(6);
    }
    std::vector<std::string> log;
};

} // namespace

TEST(StateMachine, TransitionExitsTheOldStateThenEntersTheNew) {
    platform::testing::FakeClock clock;
    clock.preciseMilliseconds = 170;
    LoggingMachine machine;
    machine.BaseNewState(3);
    machine.UpdateState();
    // Brings the clock to 510 ms, which is tick 30 at 17 ms a tick. State 3 was entered at 170 ms,
    // tick 10, so a stale entry tick would show.
    clock.Advance(340);
    machine.BaseNewState(4);
    EXPECT_EQ(machine.log, (std::vector<std::string>{"exit 0->3", "enter 3", "frame 3", "exit 3->4",
                                                     "enter 4"}));
    EXPECT_EQ(machine.GetCurState(), 4);
    EXPECT_EQ(machine.GetEntryTick(), 30u);
    EXPECT_EQ(machine.GetHistory(0), 4);
    EXPECT_EQ(machine.GetHistory(1), 3);
    EXPECT_FALSE(machine.IsEntering());
    EXPECT_FALSE(machine.IsExiting());
}

TEST(StateMachine, SwitchFromInsideAnEnterCallKeepsTheEntryTick) {
    platform::testing::FakeClock clock;
    clock.preciseMilliseconds = 1700;
    LoggingMachine machine;
    machine.BaseNewState(5);
    EXPECT_EQ(machine.log,
              (std::vector<std::string>{"exit 0->5", "enter 5", "exit 5->6", "enter 6"}));
    EXPECT_EQ(machine.GetCurState(), 6);
    EXPECT_EQ(machine.GetEntryTick(), 100u);
    EXPECT_EQ(machine.GetHistory(0), 6);
    EXPECT_EQ(machine.GetHistory(1), 5);
    EXPECT_FALSE(machine.IsEntering());
}

TEST(StateMachine, HistoryKeepsTheLastTenStates) {
    LoggingMachine machine;
    // Twelve switches are more than the history holds: index 0 gives 22, index 9 gives 13, and 11
    // and 12 have dropped out.
    for (int state = 11; state <= 22; ++state)
        machine.BaseNewState(state);
    for (int i = 0; i < StateMachine::kHistorySize; ++i)
        EXPECT_EQ(machine.GetHistory(i), 22 - i);
}

TEST(StateMachine, StateNamesFromTheProgramResources) {
    TestWorld world;
    // The length of 22 counts the literal's own closing NUL; without it the string would stop
    // after "Waiting". The empty name ends the list, so index 3 must not read "junk".
    world.WritePack("Resource/Kibo II.pack",
                    {{"STBL/2000.bin", std::string("Waiting\0Peeking\0\0junk", 22)}});
    LoggingMachine machine;
    machine.LoadStateNames(2000, 4);
    EXPECT_EQ(machine.GetStateName(0), "Waiting");
    EXPECT_EQ(machine.GetStateName(1), "Peeking");
    EXPECT_EQ(machine.GetStateName(2), "");
    EXPECT_EQ(machine.GetStateName(3), "");
    EXPECT_EQ(machine.GetStateName(9), "");

    LoggingMachine unnamed;
    unnamed.LoadStateNames(4000, 4); // no such table: works without names
    unnamed.BaseNewState(2);
    EXPECT_EQ(unnamed.GetStateName(0), "");
    EXPECT_EQ(unnamed.GetCurState(), 2);
}
