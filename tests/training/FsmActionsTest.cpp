/*
 * Runs the training actions inside real state machines, written as JSON and loaded beside a common
 * room of interactable objects. A test loads its machines, which enter their first state during
 * the load and the one frame that follows, then changes the room through its components or sends
 * events. Results are read from the active state, the machine's variables, its action log and the
 * objects themselves. Events sent with SendEvent take effect at once, while checks that watch an
 * object get a frame before their answer is read.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/fsm/StateMachine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Localization.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/Interactable.h"
#include "interaction/buttons/FlipSwitch.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "support/sync/TestHost.h"
#include "training/Register.h"
#include "training/common/SpeechClip.h"

namespace Fsm::Actions {
namespace {

using namespace ::Orvane;
namespace fsm = engine::fsm;
using testing::ElementsAre;
using testing::HasSubstr;

void RegisterAll(Registry& types) {
    RegisterSharedContent(types);
    RegisterTraining(types);
}

// A bare list of objects without outer brackets, so that further objects can be appended with a
// leading comma. Tests rely on its starting values: the switch is down, the drawer ends at 0.4,
// the lamp has two colliders, and the book is active under an inactive shelf.
constexpr std::string_view room = R"(
    { "name": "Plug", "Grabbable": {}, "Snappable": {}, "BoxCollider": { "size": 0.05 }, "RigidBody": { "gravity": false } },
    { "name": "Socket", "position": [3, 0, 0], "SnapField": {}, "SphereCollider": { "radius": 0.05, "trigger": true } },
    { "name": "Switch", "FlipSwitch": { "switchAxis": "Lever", "isUp": false }, "children": [{ "name": "Lever" }] },
    { "name": "Left button", "Pressable": {} },
    { "name": "Right button", "Pressable": {} },
    { "name": "Drawer", "KinematicPullable": { "maxDistance": 0.4 } },
    { "name": "Lamp", "Identification": { "ID": "tag" }, "BoxCollider": {}, "SphereCollider": {} },
    { "name": "Speaker", "AudioSource": {} },
    { "name": "Caption", "Text": { "text": "before" } },
    { "name": "Rack", "Interactable": {}, "SnapField": {}, "children": [
      { "name": "Slot", "Interactable": {}, "children": [{ "name": "Deep slot", "Interactable": {} }] } ] },
    { "name": "Shelf", "active": false, "children": [{ "name": "Book" }] })";

/// A room with a plug, a socket, a switch, two buttons and a drawer, and machines written over them.
struct FsmActions : testing::Test {
    // The lamp's Identification refers to this tag, so the file has to exist before a test loads
    // the room.
    FsmActions() { engine.AddFile("tag.jsonc", R"({ "type": "IdentificationTag" })"); }

    /// Loads the room with a machine of these fields for each.
    std::vector<Ref<fsm::StateMachine>> Machines(std::initializer_list<std::string_view> machines) {
        std::string objects(room);
        // Doubled braces print as single ones and the middle pair takes the fields, so the fields
        // "states": [] become , {"StateMachine": {"states": []}}.
        for (const auto fields : machines) objects += fmt::format(R"(, {{"StateMachine": {{{}}}}})", fields);
        const auto scene = engine.Load(objects);
        // After this frame a machine may already have left its first state, and several tests
        // expect just that.
        engine.Step();
        std::vector<Ref<fsm::StateMachine>> found;
        // Objects of the common room carry no machine, so the result holds the appended ones.
        // Tests index it in the order in which they passed the machines.
        for (const auto& object : scene->Roots()) {
            if (const auto machine = object->GetComponent<fsm::StateMachine>()) found.push_back(machine);
        }
        return found;
    }
    // Loading errors pass through to the caller, which the test of bad machines depends on. If no
    // machine was found, at() throws instead of returning a null reference.
    Ref<fsm::StateMachine> Machine(std::string_view fields) { return Machines({fields}).at(0); }
    template <class T>
    T& Find(std::string_view name) {
        // Includes inactive objects, since actions under test switch some of them off. The name
        // may also be a path such as Panel/xr. The object and its component must exist, as the
        // result is dereferenced unchecked.
        return *FindByName(name, Inactive::Include)->GetComponent<T>();
    }
    void Snap() { Find<Tavorin::SnapField>("Socket").ExtSnapObject(Find<Tavorin::Snappable>("Plug")); }

    TestEngine engine{RegisterAll};
};

// The first two checks name no evaluation type and are thereby required: both must be met before
// Finished is sent. The two button checks are sufficient, so one of them alone sends Pressed. The
// two events lead to different states, which shows which route was taken.
constexpr std::string_view pair = R"("variables": {"bools": [{"name": "up"}]}, "states": [
    {"name": "Waiting", "transitions": {"Finished": "Done", "Pressed": "Shortcut"}, "actions": [
      {"SnappableCheck": {"snappableObject": "/Plug", "snapFieldObject": "/Socket", "condition": "SnappableSnappedToSnapField"}},
      {"FlipSwitchCheck": {"flipSwitchObject": "/Switch", "stayMet": true, "Result": {"variable": "up"}}},
      {"PressableCheck": {"pressableObject": "/Left button", "evaluationType": "Sufficient", "sendEvent": "Pressed"}},
      {"PressableCheck": {"pressableObject": "/Right button", "evaluationType": "Sufficient", "sendEvent": "Pressed"}}]},
    {"name": "Done"}, {"name": "Shortcut"}])";

TEST_F(FsmActions, TheRequiredPairFiresOnlyWhenBothHoldAndEitherButtonSuffices) {
    const auto machine = Machine(pair);
    auto& lever = Find<Tavorin::FlipSwitch>("Switch");
    EXPECT_FALSE(machine->variables.Value<bool>("up"));
    lever.FlipUp();
    engine.Step();
    EXPECT_TRUE(machine->variables.Value<bool>("up"));
    // The switch counts as up for the rest of the stay, so flipping it down again does not undo it.
    lever.FlipDown();
    // The plug is still loose, so one of the two required checks is unmet and the machine has to
    // wait.
    engine.Step();
    EXPECT_EQ(machine->ActiveStateName(), "Waiting");
    Snap();
    engine.Step();
    EXPECT_EQ(machine->ActiveStateName(), "Done");

    // A new stay forgets the switch; the plug alone is not enough, but either button is.
    machine->Restart();
    // The restart leaves the plug in its socket and the switch down. Had the earlier answer of the
    // switch survived, this frame would lead to Done.
    engine.Step();
    EXPECT_EQ(machine->ActiveStateName(), "Waiting");
    Find<Tavorin::Pressable>("Right button").SetIsButtonPressed(true);
    engine.Step();
    EXPECT_EQ(machine->ActiveStateName(), "Shortcut");
}

// The switch starts down, so its check is met in both machines. The second also needs something in
// the socket, which stays empty.
TEST_F(FsmActions, MachinesOfOneNameDoNotShareTheirRequiredAnswers) {
    // Two machines called alike in states called alike: the first one's met checks must not let the second fire.
    const auto machines = Machines({R"("states": [{"name": "S", "transitions": {"Finished": "Done"}, "actions": [
        {"FlipSwitchCheck": {"flipSwitchObject": "/Switch", "condition": "SwitchIsDown"}}]}, {"name": "Done"}])",
                                    R"("states": [{"name": "S", "transitions": {"Finished": "Done"}, "actions": [
        {"FlipSwitchCheck": {"flipSwitchObject": "/Switch", "condition": "SwitchIsDown"}},
        {"SnapFieldCheck": {"snapFieldObject": "/Socket", "condition": "AnySnappableInSnapfield"}}]}, {"name": "Done"}])"});
    EXPECT_EQ(machines[0]->ActiveStateName(), "Done");
    EXPECT_EQ(machines[1]->ActiveStateName(), "S");
}

TEST_F(FsmActions, AStoringCheckWritesEveryFrameAndNeverFinishes) {
    const auto machine = Machine(R"("variables": {"bools": [{"name": "pulled"}]}, "states": [{"name": "S", "actions": [
        {"KinematicPullableCheck": {"kinematicPullableObject": "/Drawer", "condition": "IsFullyExtended",
                                    "evaluationType": "StoreFsmBoolOnly", "Result": {"variable": "pulled"}}}]}])");
    auto& drawer = Find<Tavorin::KinematicPullable>("Drawer");
    std::vector<bool> seen;
    // The drawer's limit is 0.4, so only the middle distance counts as fully extended. The last
    // value must go back to false, which a check that stopped after its first success would miss.
    for (const float distance : {0.1f, 0.4f, 0.2f}) {
        drawer.SetDistance(distance);
        engine.Step();
        seen.push_back(machine->variables.Value<bool>("pulled"));
    }
    EXPECT_THAT(seen, ElementsAre(false, true, false));
    // The action has to stay unfinished even after its condition was met, because a finished one
    // would no longer update the variable.
    EXPECT_FALSE(machine->RunningAction()->IsFinished());
}

TEST_F(FsmActions, SettersApplyOnEntryAndThoseThatResetPutBackWhatTheyFound) {
    // The three actions have done their work by the time Machine() returns. Only the lock asks to
    // be reset on exit.
    const auto machine = Machine(R"("states": [
        {"name": "Set", "transitions": {"Leave": "Other"}, "actions": [
          {"SnapObject": {"snappableObject": "/Plug", "snapFieldObject": "/Socket"}},
          {"LockSnapField": {"snapFieldObject": "/Socket", "resetOnExit": true}},
          {"KinematicPullableSetter": {"KinematicPullableGO": "/Drawer", "distance": 2}}]},
        {"name": "Other"}])");
    auto& socket = Find<Tavorin::SnapField>("Socket");
    auto& drawer = Find<Tavorin::KinematicPullable>("Drawer");
    EXPECT_TRUE(socket.IsLocked());
    // The action asks for a distance of 2, and the drawer stops at its maximum of 0.4.
    EXPECT_FLOAT_EQ(drawer.distance(), 0.4f);
    EXPECT_TRUE(socket.snappedObject);
    machine->SendEvent("Leave");
    // No frame runs after the event, so the lock must be undone in the transition itself. It
    // returns to unlocked because that is how the action found the socket.
    EXPECT_FALSE(socket.IsLocked());
}

TEST_F(FsmActions, ObjectsSwitchedByTagAreRestoredOnlyForTheStayThatChangedThem) {
    const auto machine = Machine(R"("states": [
        {"name": "Off", "transitions": {"Next": "Between"}, "actions": [
          {"ActivateGameObjectsByIDTag": {"ID": "tag", "enable": false, "resetOnExit": true}}]},
        {"name": "Between", "transitions": {"Back": "Off"}}])");
    // The lamp is already switched off by the first state, so the search has to include inactive
    // objects.
    auto& lamp = *FindByName("Lamp", Inactive::Include);
    EXPECT_FALSE(lamp.ActiveInHierarchy());
    // The first stay found the lamp active and switched it off, so leaving puts it back on.
    machine->SendEvent("Next");
    EXPECT_TRUE(lamp.ActiveInHierarchy());
    // Switched off by hand before the second stay, which so changes nothing and restores nothing.
    lamp.SetActive(false);
    machine->SendEvent("Back");
    // The second stay found the lamp already off. Leaving must not switch it on merely because
    // resetOnExit is set.
    machine->SendEvent("Next");
    EXPECT_FALSE(lamp.ActiveInHierarchy());
}

TEST_F(FsmActions, AColliderKindByNameSwitchesEveryColliderAndAMissingKindIsReported) {
    const auto machine = Machine(R"("states": [{"name": "S", "transitions": {"Again": "T"}, "actions": [
        {"ActivateComponent2": {"gameObject": "/Lamp", "component": "BoxCollider", "activate": false}}]},
        {"name": "T", "actions": [{"ActivateComponent2": {"gameObject": "/Lamp", "component": "AudioSource", "activate": false}}]}])");
    // Collects the box and the sphere collider. The action named just BoxCollider, yet both must
    // be off.
    const auto colliders = FindByName("Lamp")->GetComponents<Collider>();
    EXPECT_TRUE(std::ranges::none_of(colliders, &Collider::Enabled));
    // The second state names a kind the lamp does not carry. The message must reach the machine's
    // own log as well as the engine's errors.
    machine->SendEvent("Again");
    ASSERT_EQ(machine->ActionLog().size(), 1u);
    EXPECT_EQ(machine->ActionLog()[0].message, "No such component AudioSource on Lamp");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("No such component")));
}

TEST_F(FsmActions, ASpeechClipShowsItsTextAndEndsWithItsAudio) {
    const auto machine = Machine(R"("variables": {"references": [{"name": "clip"}]}, "states": [
        {"name": "Idle", "transitions": {"Say": "Say"}},
        {"name": "Say", "transitions": {"Said": "Done"}, "actions": [{"PlaySpeechClip": {"AudioSource": "/Speaker",
          "speechClip": {"variable": "clip"}, "speechDisplay": "/Caption", "finishedEvent": "Said"}}]},
        {"name": "Done", "transitions": {"Say": "Say"}}])");
    // The clip variable is still empty here. The action reports that and sends its finished event
    // all the same, so a missing clip does not hold the machine in this state.
    machine->SendEvent("Say");
    engine.Step();
    EXPECT_EQ(machine->ActiveStateName(), "Done");
    EXPECT_EQ(machine->ActionLog().at(0).message, "No SpeechClip Reference!");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("No SpeechClip Reference!")));

    auto clip = std::make_shared<Quendral::TTS::SpeechClip>();
    clip->text = "Plug it in.";
    clip->audioClip = std::make_shared<AudioClip>(Samples::Tone(440, 0.5f));
    // Fills the variable after the first failed visit. The action picks the clip up on its next
    // entry, so the machine need not be loaded again.
    machine->variables.Value<fsm::ObjectValue>("clip").asset = clip;
    machine->SendEvent("Say");
    // The caption is set on entry, before another frame runs.
    EXPECT_EQ(Find<ui::Text>("Caption").GetText(), "Plug it in.");
    // The tone lasts 0.5 seconds. After 0.3 it is still playing, and after 0.7 in total it has
    // ended and the event has been sent.
    engine.Run(0.3);
    EXPECT_EQ(machine->ActiveStateName(), "Say");
    engine.Run(0.4);
    EXPECT_EQ(machine->ActiveStateName(), "Done");
}

TEST_F(FsmActions, SnapTriggersWatchWhatTheyAreGiven) {
    // Only the field given: it fires when the item is in place, not at the snap. Both given: only for that field.
    const auto machines = Machines({R"("states": [{"name": "S", "transitions": {"In": "Done"}, "actions": [
        {"TriggerEventOnSnapped": {"snapfieldObject": "/Socket", "triggerEvent": "In"}}]}, {"name": "Done"}])",
                                    R"("states": [{"name": "S", "transitions": {"In": "Done"}, "actions": [
        {"TriggerEventOnSnapped": {"gameObject": "/Plug", "snapfieldObject": "/Rack", "triggerEvent": "In"}}]}, {"name": "Done"}])"});
    // The plug goes into the socket, not the rack. The second machine watches the same plug but
    // names the rack, so it must stay where it is.
    Snap();
    // The plug starts at the origin and the socket stands 3 m away, so the first machine gets time
    // for the plug to arrive.
    engine.Run(1);
    EXPECT_EQ(machines[0]->ActiveStateName(), "Done");
    EXPECT_EQ(machines[1]->ActiveStateName(), "S");
    // Neither unlock option locks anything again.
    EXPECT_FALSE(Find<Tavorin::SnapField>("Rack").IsLocked());
}

TEST_F(FsmActions, SimpleSettersAndQueriesActOnceAndFinish) {
    // Finished is sent once the four actions are through, so reaching Done without any event shows
    // that none of them keeps running.
    const auto machine = Machine(R"("variables": {"bools": [{"name": "shown"}]}, "states": [{"name": "S", "actions": [
        {"LockObject": {"gameObject": "/Rack"}},
        {"SetAllChildrenInteractable": {"gameObject": "/Rack", "interactable": false}},
        {"GameObjectIsActiveInHierarchy": {"gameObject": "/Shelf/Book", "storeResult": {"variable": "shown"}}},
        {"ReleaseSnappedObject": {"snappableObject": "/Plug"}}],
        "transitions": {"Finished": "Done"}}, {"name": "Done"}])");
    EXPECT_EQ(machine->ActiveStateName(), "Done");
    EXPECT_FALSE(Find<Tavorin::Interactable>("Rack").IsInteractable());
    // LockObject was given the rack as a whole and has to find the SnapField on it.
    EXPECT_TRUE(Find<Tavorin::SnapField>("Rack").IsLocked());
    EXPECT_FALSE(Find<Tavorin::Interactable>("Slot").IsInteractable());
    // This slot is a grandchild of the rack, so the setting has to go deeper than the direct
    // children.
    EXPECT_FALSE(Find<Tavorin::Interactable>("Deep slot").IsInteractable());
    EXPECT_FALSE(machine->variables.Value<bool>("shown")) << "the book is active itself, under an inactive shelf";
    EXPECT_TRUE(machine->ActionLog().empty()) << "an unsnapped plug is no mistake";
}

TEST_F(FsmActions, AHologramSetterWithoutHologramStaysUnfinishedAndSaysSo) {
    const auto machine =
        Machine(R"("states": [{"name": "S", "actions": [{"ShowSnapHologram": {"gameObject": "/Socket"}}],
        "transitions": {"Finished": "Done"}}, {"name": "Done"}])");
    // Gives the action two more frames. If it counted as finished in spite of the error, the
    // Finished transition would lead to Done.
    engine.Step(2);
    EXPECT_EQ(machine->ActiveStateName(), "S");
    EXPECT_EQ(machine->ActionLog().at(0).message, "SnapField Socket references no Holograms!");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(HasSubstr("references no Holograms!")));
}

TEST_F(FsmActions, ReleasedCountsAGrabSeenInAnEarlierStay) {
    const auto machine = Machine(R"("variables": {"bools": [{"name": "released"}]}, "states": [
        {"name": "Watch", "transitions": {"Leave": "Away"}, "actions": [
          {"GrabbableCheck": {"grabbableObject": "/Plug", "condition": "Released", "evaluationType": "StoreFsmBoolOnly",
                              "Result": {"variable": "released"}}}]},
        {"name": "Away", "transitions": {"Back": "Watch"}}])");
    auto& plug = Find<Tavorin::Grabbable>("Plug");
    // The check has to see the grab during this stay, so a frame passes before the state is left.
    plug.SetIsGrabbed(true);
    engine.Step();
    machine->SendEvent("Leave");
    plug.SetIsGrabbed(false);
    // Re-entering evaluates the check at once. It remembers the grab from the first stay, finds
    // the plug free and stores true without waiting for a frame.
    machine->SendEvent("Back");
    EXPECT_TRUE(machine->variables.Value<bool>("released")) << "let go while the state was left";
    // The next evaluation has used up the remembered grab, so the stored value falls back to false
    // although the plug is still free.
    engine.Step();
    EXPECT_FALSE(machine->variables.Value<bool>("released")) << "a release counts once";
}

TEST_F(FsmActions, AListOfObjectsTakesOneFlagForAllAndAFollowerKeepsUp) {
    const auto machine =
        Machine(R"("variables": {"bools": [{"name": "all", "value": false}]}, "states": [{"name": "S", "actions": [
        {"ActivateGameObjects": {"gameObjects": ["/Lamp", "/Drawer"], "enable": [true, true], "applyToAll": {"variable": "all"},
                                 "resetOnExit": true}},
        {"MatchTransform": {"gameObject": "/Caption", "targetObject": "/Plug"}}], "transitions": {"Leave": "T"}}, {"name": "T"}])");
    // The list asks for true twice, but the shared flag is bound to a variable holding false and
    // wins for both objects.
    EXPECT_FALSE(FindByName("Lamp", Inactive::Include)->ActiveSelf());
    EXPECT_FALSE(FindByName("Drawer", Inactive::Include)->ActiveSelf());
    FindByName("Plug")->SetPosition({1, 2, 3});
    // The plug moves after the state was entered, so a single copy of its position on entry would
    // not pass.
    engine.Step(3);
    EXPECT_THAT(FindByName("Caption")->Position(), IsNear(Vec3{1, 2, 3}, 1e-4));
    EXPECT_FALSE(machine->RunningAction()->IsFinished()) << "it follows for as long as the state lasts";
    // The follower never finishes, so the state is left by an event. The reset then restores both
    // objects to active, as they were found.
    machine->SendEvent("Leave");
    EXPECT_TRUE(FindByName("Lamp", Inactive::Include)->ActiveSelf());
    EXPECT_TRUE(FindByName("Drawer", Inactive::Include)->ActiveSelf());
}

TEST_F(FsmActions, AVariableShowsOnItsTextInTheInterfaceLanguageAndFollowsIt) {
    // Loaded directly because the panel needs children beside its machine, and Machines() writes
    // objects that hold a machine alone.
    engine.Load(std::string(room) + R"(, { "name": "Panel", "StateMachine": {
        "variables": { "bools": [{ "name": "xr" }], "ints": [{ "name": "count", "value": 3 }],
                       "strings": [{ "name": "word", "value": "Hallo" }], "objects": [{ "name": "found" }],
                       "references": [{ "name": "lamp", "value": { "component": "/Lamp:BoxCollider" } }] },
        "states": [{ "name": "Asking", "actions": [
          { "GetGameObjectFromProperty": { "property": { "variable": "lamp" }, "storeResult": { "variable": "found" } } } ] }] },
      "children": [
        { "name": "xr", "Text": {}, "FsmVariableDisplay": { "variable": "xr", "trueText": "VR",
                                                            "falseText": { "de": "Desktop-DE", "en": "Desktop-EN" } } },
        { "name": "count", "Text": {}, "FsmVariableDisplay": { "variable": "count" } },
        { "name": "word", "Text": {}, "FsmVariableDisplay": { "variable": "word" } },
        { "name": "found", "Text": {}, "FsmVariableDisplay": { "variable": "found" } },
        { "name": "lamp", "Text": {}, "FsmVariableDisplay": { "variable": "lamp" } } ] })");
    engine.Step(2);
    const auto shown = [&](std::string_view name) { return Find<ui::Text>(fmt::format("Panel/{}", name)).GetText(); };
    // The bool has no value given and counts as false, so its English false text shows. The object
    // variable and the component reference both appear as the name of their object, Lamp.
    for (const auto& [name, text] : {std::pair{"xr", "Desktop-EN"}, std::pair{"count", "3"}, std::pair{"word", "Hallo"},
                                     std::pair{"found", "Lamp"}, std::pair{"lamp", "Lamp"}}) {
        EXPECT_EQ(shown(name), text) << name;
    }
    Localization::Select(Language::German);
    engine.Step();
    EXPECT_EQ(shown("xr"), "Desktop-DE");
    // Writes the variable directly. The display reads it again on the next frame, so no event or
    // new state is needed.
    FindByName("Panel")->GetComponent<fsm::StateMachine>()->variables.Value<bool>("xr") = true;
    engine.Step();
    EXPECT_EQ(shown("xr"), "VR");
    // The language is chosen through a static call and not through this test's engine, so it is
    // set back for the tests that run after this one.
    Localization::Select(Language::English);
}

TEST_F(FsmActions, BadMachinesFailWithTheirPlace) {
    // Each case breaks one rule: an unknown action, a number for a flag, an unknown target state,
    // an event without a transition, a variable of the wrong type, and an object without the
    // needed component. Actions are counted from 1 in the messages. The first entry spells out
    // std::pair, which lets the others use plain braces.
    for (
        const auto& [fields, message] :
        {std::pair{R"("states": [{"name": "S", "actions": [{"Teleport": {}}]}])", "there is no action \"Teleport\""},
         {R"("states": [{"name": "S", "actions": [{"FlipSwitchCheck": {"flipSwitchObject": "/Switch", "stayMet": 3}}]}])",
          "expected"},
         {R"("states": [{"name": "S", "transitions": {"Finished": "Nowhere"}}])", "unknown state \"Nowhere\""},
         {R"("states": [{"name": "S", "actions": [{"PressableCheck": {"pressableObject": "/Left button", "sendEvent": "Go"}}]}])",
          "state \"S\", action 1 (PressableCheck): sendEvent: the event \"Go\" leads nowhere"},
         {R"("variables": {"ints": [{"name": "n"}]}, "states": [{"name": "S", "actions": [
                 {"FlipSwitchCheck": {"flipSwitchObject": {"variable": "n"}}}]}])",
          "flipSwitchObject: the variable \"n\" is not of type"},
         {R"("states": [{"name": "S", "actions": [{"FlipSwitchCheck": {"flipSwitchObject": "/Plug"}}]}])",
          "state \"S\", action 1 (FlipSwitchCheck): \"Plug\" carries no FlipSwitch"}}) {
        // The error must be thrown while the machine is loaded or takes its first frame, since
        // nothing else happens inside the lambda.
        EXPECT_THAT([&] { Machine(fields); }, testing::ThrowsMessage<Error>(HasSubstr(message))) << fields;
    }
}

}  // namespace
}  // namespace Fsm::Actions
