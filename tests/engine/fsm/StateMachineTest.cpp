/*
 * Runs small state machines written as JSON and reads what their actions did from a shared string.
 * Note and Steps are actions made for this purpose: they append to trace in their callbacks, so
 * one string shows which callbacks ran and in which order across all actions of a state.
 * StateMachines registers them and builds a machine from its fields; a test then steps the engine
 * or sends events and compares the trace, the active state or the logged errors.
 */
#include "engine/fsm/StateMachine.h"

#include "engine/fsm/Register.h"
#include "support/scene/TestEngine.h"

namespace engine::fsm {
namespace {

using testing::HasSubstr;

// The tests expect this to be empty when they start, and none of them clears it first.
const Static<std::string> trace;

/// Notes its entry and exit; in its first frame step it sends its event, if it has one, and finishes.
struct Note : Action {
    static void Describe(Type<Note>& type) {
        // Brings in the fields of Action, such as enabled, which a test below sets on a Note.
        type.Base<Action>();
        type.Field("text", &Note::text);
        type.Field("event", &Note::event);
    }
    void OnEnter() override { trace() += "+" + Get(text); }
    void OnExit() override { trace() += "-" + Get(text); }
    void OnFrame() override {
        // Without an event the action never finishes by itself, so its state lasts until an event
        // or a test ends it.
        if (event.empty()) return;
        // The event is cleared before it is sent, because sending makes the transition at once and
        // may enter this very state again. Otherwise the new stay would send it again, and so on
        // in every stay.
        SendEvent(std::exchange(event, ""));
        Finish();
    }

    Parameter<std::string> text;
    std::string event;
};

/// Notes each of its steps, with the value of its parameter, which its reset makes "default".
struct Steps : Action {
    static void Describe(Type<Steps>& type) {
        type.Base<Action>();
        type.Field("text", &Steps::text);
        type.Field("late", &Steps::late);
        type.Field("event", &Steps::event);
    }
    void Reset() override {
        // The base is reset first and the own default set after it. Loading then puts the JSON's
        // values on top, so "default" remains only where text is not given.
        Action::Reset();
        text = std::string("default");
    }
    void OnWake() override { trace() += "wake "; }
    void OnPreprocess() override {
        trace() += "pre ";
        // An action gets late frames only if it asks for them here; without this, OnLateFrame is
        // not called.
        if (late) AskForLateFrame();
    }
    void OnEnter() override {
        // A parameter set to none reads as empty text, so the suffix is what tells it from a
        // parameter holding an empty string.
        trace() += fmt::format("enter:{}{} ", Get(text), text.IsNone() ? "(none)" : "");
        if (!event.IsNone()) SendEvent(event);
    }
    void OnFrame() override { trace() += "frame "; }
    void OnLateFrame() override {
        trace() += "late ";
        Finish();
    }
    void OnExit() override { trace() += "exit "; }

    Parameter<std::string> text;
    bool late = false;
    EventName event;
};

struct StateMachines : testing::Test {
    Ref<StateMachine> Add(std::string_view fields) {
        // Doubled braces are how fmt writes a single one. The braces inside fields need no
        // doubling, since that text is an argument and not part of the format.
        return engine.Add(fmt::format(R"({{"StateMachine": {{{}}}}})", fields))->GetComponent<StateMachine>();
    }

    TestEngine engine{[](Registry& types) {
        RegisterFsm(types);
        types.Add<Note, Steps>();
        // The message is logged when the old name is used; the alias without one works silently.
        types.Alias<Note>("OldNote", "Use Note instead.");
        types.Alias<Note>("OtherNote");
    }};
};

TEST_F(StateMachines, EventsMakeTheirTransitionAtOnceAndGlobalOnesWin) {
    const auto machine =
        Add(R"("variables": {"strings": [{"name": "v", "value": "b"}]}, "globalTransitions": {"Go": "C"}, "states": [
        {"name": "A", "actions": [{"Note": {"text": "a"}}, {"Note": {"enabled": false}}, {"Note": {"text": {"variable": "v"}}}], "transitions": {"Go": "B"}},
        {"name": "B"}, {"name": "C", "actions": [{"Wait": {"time": 1}}], "transitions": {"Finished": "B"}}])");
    // Enters A: the disabled Note leaves no trace, and the third takes its text "b" from the
    // variable.
    engine.Step();
    machine->SendEvent("Unknown");
    // Both the machine and state A know Go. The global transition wins and leads to C, and the
    // trace, checked without a step, shows that A was left at once.
    machine->SendEvent("Go");
    EXPECT_EQ(trace(), "+a+b-a-b");
    // Wait lasts 1 second: C is still active after 0.9 and has finished after 1.1, which leads to
    // B, index 1 counted from 0.
    engine.Run(0.9);
    EXPECT_EQ(machine->ActiveStateName(), "C");
    engine.Run(0.2);
    EXPECT_EQ(machine->ActiveStateIndex(), 1);
}

TEST_F(StateMachines, AnOlderNameWorksAndOnlyAMarkedOneSaysWhatToUse) {
    Add(R"("states": [{"name": "A", "actions": [{"OldNote": {"text": "a"}}, {"OtherNote": {"text": "b"}}]}])");
    engine.Step();
    EXPECT_EQ(trace(), "+a+b");
    EXPECT_EQ(engine.Logged("Use Note instead."), 1);
    EXPECT_EQ(engine.Logged("OtherNote"), 0);
}

TEST_F(StateMachines, ASenderThatFinishesItselfLeavesTheNewStayAlone) {
    const auto machine = Add(R"("states": [{"name": "A", "actions": [{"Note": {"text": "a", "event": "Again"}}],
                                            "transitions": {"Again": "A", "Finished": "B"}}, {"name": "B"}])");
    // The first frame sends Again, which leaves A and enters it anew before Note calls Finish.
    // That late Finish must not end the new stay, so the trace closes with "+a" and B is not
    // reached.
    engine.Step(3);
    EXPECT_EQ(trace(), "+a-a+a");
    // Finishing the action of the new stay does count and leads to B.
    machine->RunningAction()->Finish();
    EXPECT_EQ(machine->ActiveStateName(), "B");
}

TEST_F(StateMachines, AClonesActionsAndVariablesAreItsOwn) {
    const auto machine = Add(
        R"("variables": {"ints": [{"name": "n"}]}, "states": [{"name": "A", "actions": [{"AddToInt": {"sum": {"variable": "n"}}}]}])");
    // Cloned before the first step, so both machines start with n at 0 and add 1 when they run.
    const auto clone = Instantiate(machine->Owner())->GetComponent<StateMachine>();
    engine.Step();
    // Switching the clone off and on starts it again, so it adds twice. If the variable were
    // shared, both would read 3.
    clone->SetEnabled(false);
    clone->SetEnabled(true);
    EXPECT_EQ(std::pair(machine->variables.Value<int>("n"), clone->variables.Value<int>("n")), std::pair(1, 2));
}

TEST_F(StateMachines, StepsRunInTheirOrderAndTheResetGivesTheDefaults) {
    const auto machine =
        Add(R"("states": [{"name": "A", "actions": [{"Steps": {"late": true}}, {"Steps": {"text": {"none": true}}}],
                                            "transitions": {"Finished": "B"}}, {"name": "B"}])");
    // Waking happens while the machine is loaded, before any step.
    EXPECT_EQ(trace(), "wake wake ");
    engine.Step();
    // All actions go through one callback before the next begins. Only the first asked for late
    // frames; it finishes there, while the second keeps the state active.
    EXPECT_EQ(trace(), "wake wake pre pre enter:default enter:(none) frame frame late ");
    trace() = "";
    // The second action is the one still running. Once it finishes, both get their exit and the
    // state is left.
    machine->RunningAction()->Finish();
    EXPECT_EQ(trace(), "exit exit ");
    EXPECT_EQ(machine->ActiveStateName(), "B");
}

TEST_F(StateMachines, EmptyAndUnknownEventsChangeNothing) {
    const auto machine = Add(R"("states": [{"name": "A", "actions": [{"Steps": {"event": {"none": true}}}],
                                            "transitions": {"Go": "B"}}, {"name": "B"}])");
    engine.Step();
    machine->SendEvent("");
    machine->SendEvent("Elsewhere");
    EXPECT_EQ(machine->ActiveStateName(), "A");
}

TEST_F(StateMachines, AMissingVariableIsLoggedOnceToTheActionLog) {
    Ref<StateMachine> machine = Add(R"("states": [{"name": "A", "actions": [{"Steps": {}}]}])");
    // Bound after loading, as a later edit of the machine could do.
    auto& steps = dynamic_cast<Steps&>(*machine->states[0].actions[0]);
    // Loading would refuse an unknown variable, so the binding is changed afterwards to reach the
    // check made at run time.
    steps.text = Parameter<std::string>::Bound("gone");
    engine.Step();
    // Enters the state a second time and misses the variable again, yet the log keeps one entry.
    machine->Restart();
    ASSERT_EQ(machine->ActionLog().size(), 1u);
    EXPECT_EQ(machine->ActionLog()[0].message, "There is no variable \"gone\" of type std::basic_string<char>");
    EXPECT_EQ(machine->ActionLog()[0].state, "A");
    EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(HasSubstr("no variable \"gone\"")));
}

TEST_F(StateMachines, MistakesAreReported) {
    // All of these are refused while loading, before any step. The third message shows how a place
    // is named: state, action counted from 1, its type, then the field.
    for (
        const auto& [fields, message] :
        {std::pair{R"("states": [{"name": "A", "transitions": {"Go": "B"}}])", "unknown state"},
         {R"("states": [{"name": "A", "actions": [{"Wait": {"time": {"variable": "t"}}}]}])", "no variable \"t\""},
         {R"("variables": {"bools": [{"name": "t"}]}, "states": [{"name": "A", "actions": [{"Wait": {"time": {"variable": "t"}}}]}])",
          "state \"A\", action 1 (Wait): time: the variable \"t\" is not of type float"},
         {R"("states": [{"name": "A", "actions": [{"Steps": {"event": "Go"}}]}])",
          "event: the event \"Go\" leads nowhere"},
         {R"("states": [{"name": "A", "actions": [{"Wait": {"time": "soon"}}]}])", "expected a number"},
         {R"("states": [{"name": "A", "actions": [{"StateMachine": {}}]}])", "no action"}}) {
        EXPECT_THAT([&] { Add(fields); }, testing::ThrowsMessage<Error>(HasSubstr(message)));
    }
    // A state without actions finishes at once, and here that leads back to itself. This loads
    // without complaint; the loop is noticed when the machine runs and is logged instead of
    // thrown.
    Add(R"("states": [{"name": "A", "transitions": {"Finished": "A"}}])");
    engine.Step();
    EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(HasSubstr("caught in a loop")));
}

}  // namespace
}  // namespace engine::fsm
