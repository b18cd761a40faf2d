/*
 * Exercises networked components in an engine with no host attached, so calls that would wait for
 * a network must settle locally or run into their time limit. The fixture's engine knows the
 * shared content types. A test builds its scene from JSON, calls a component directly and reads
 * back values, found objects or logged errors. Step and Run move the time on, so a test can look
 * at the state just before and just after a limit. TakeErrors is used where an error is the
 * expected result.
 */
#include "sdk/bridge/OrvaneInputReceiver.h"
#include "sdk/reset/Resetters.h"
#include "sdk/variables/NetworkVariables.h"
#include "support/sync/TestHost.h"
#include "sync/syncvars/VarDisplayers.h"

namespace Orvane {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

struct Offline : testing::Test {
    TestEngine engine{RegisterSharedContent};
};

TEST_F(Offline, DestroyingADuplicateIdentityLeavesTheRegisteredOne) {
    engine.Load(
        R"({"name": "First", "OrvaneNetworkIdentity": {"netId": 5}}, {"name": "Second", "OrvaneNetworkIdentity": {"netId": 5}})");
    EXPECT_EQ(OrvaneNetworkIdentity::GetByID(5)->Name(), "First");
    EXPECT_THAT(engine.TakeErrors(), ElementsAre(StartsWith("Duplicate NetId found"), StartsWith("The other one.")));
    // Second never got the entry for 5, so its destruction must not take First's entry with it.
    FindByName("Second")->Destroy();
    engine.Step();
    EXPECT_TRUE(OrvaneNetworkIdentity::Exists(5));
}

TEST_F(Offline, ZeroIsAnIdLikeAnyOther) {
    engine.Load(R"({"name": "Lamp", "OrvaneNetworkIdentity": {"netId": 5}})");
    const Ref<OrvaneNetworkIdentity> lamp = FindByName("Lamp")->GetComponent<OrvaneNetworkIdentity>();
    ASSERT_EQ(OrvaneNetworkIdentity::GetByID(5), lamp);
    // Moving to id 0 has to give up the entry for 5, and 0 must not be mistaken for an id that was
    // never set.
    lamp->SpawnedDuringRuntime(0);
    EXPECT_EQ(OrvaneNetworkIdentity::GetByID(0), lamp);
    EXPECT_FALSE(OrvaneNetworkIdentity::Exists(5));
    OrvaneNetworkIdentity::Flush();
    EXPECT_EQ(OrvaneNetworkIdentity::GetByID(0), lamp) << "and it is found again when the registry is built anew";
}

TEST_F(Offline, WaitingForAuthorityEndsAtOnceWithoutAHostAndGivesUpWithASilentOne) {
    const auto identity = engine.Add(R"({"OrvaneNetworkIdentity": {}})")->GetComponent<OrvaneNetworkIdentity>();
    // With neither delegate set, the task is already finished with true and no time has to pass.
    EXPECT_TRUE(identity->WaitForAuthority(8).Result());
    int requests = 0;
    identity->requestAuthorityDelegate = [&] { ++requests; };
    identity->checkAuthorityDelegate = [] { return false; };
    const Task<bool> waiting = identity->WaitForAuthority(8);
    // The limit is 8 seconds: at 7.9 the task is still open, at 8.1 it has given up with false. A
    // count of 1 shows that the request is not repeated during the wait.
    engine.Run(7.9);
    EXPECT_FALSE(waiting.IsDone());
    engine.Run(0.2);
    EXPECT_TRUE(!waiting.Result() && requests == 1);
}

TEST_F(Offline, ABoolRaisesItsEventsInOrderAndOnlyOnAChange) {
    const auto flag = engine.Add(R"({"OrvaneNetworkBool": {}})")->GetComponent<OrvaneNetworkBool>();
    std::string trace;
    // Subscribed in a different order from the expected trace, so the trace shows the order in
    // which the bool raises its events, not the order of subscription.
    flag->onTrueEvent.Subscribe([&] { trace += "true"; });
    flag->onValueChanged.Subscribe([&](bool value) { trace += "code" + ToText(value); });
    flag->onValueChangedInvertedEvent.Subscribe([&](bool value) { trace += "inverted" + ToText(value); });
    flag->onValueChangedEvent.Subscribe([&](bool value) { trace += "scene" + ToText(value); });
    flag->ToggleValue();
    // The toggle already made it true, so this call must add nothing to the trace.
    flag->SetValue(true);
    EXPECT_EQ(trace, "sceneTrueinvertedFalsecodeTruetrue");
}

TEST_F(Offline, AResetterReachesInactiveObjectsAndIsIdleAgainAfterBeingDeactivated) {
    const auto root = engine.Add(R"({"OrvaneNetworkChildrenResetter": {}, "children": [
        {"active": false, "OrvaneNetworkInt": {"value": 3}, "OrvaneNetworkResettable": {}}]})");
    const auto resetter = root->GetComponent<IResetter>();
    const auto number = root->Child(0).GetComponent<OrvaneNetworkInt>();
    // 3 becomes 4, which the last check expects to be undone.
    number->Increment();
    resetter->DoReset(5);
    EXPECT_TRUE(resetter->IsResetting());
    // Deactivating the root in the middle of a reset has to end it for the resetter and for the
    // inactive child alike. A flag left standing would make the component look busy when DoReset
    // is called again below.
    root->SetActive(false);
    EXPECT_FALSE(resetter->IsResetting() || resetter->ObjectsToReset().at(0)->IsResetting());
    root->SetActive(true);
    resetter->DoReset();
    engine.Step();
    EXPECT_EQ(number->Value(), 3);
}

TEST_F(Offline, TheInputReceiverFallsBackWhenAHookIsEmptyOrFails) {
    const auto receiver = engine.Add(R"({"OrvaneInputReceiver": {}})")->GetComponent<OrvaneInputReceiver>();
    receiver->DisableMenuHotkey();
    EXPECT_EQ(receiver->GetPlayerName(), "Player");
    // One line for two calls: GetPlayerName falls back to its default without logging this text.
    EXPECT_EQ(engine.Logged("delegate is null."), 1);
    receiver->DisablePlayerMovementDelegate = [](auto) { throw Error("no rig"); };
    // The message prints the cast 5 as a plain number. What the hook throws ends up in the error
    // log and does not reach the caller.
    receiver->DisablePlayerMovement(static_cast<OrvaneInputReceiver::MovementOptions>(5));
    EXPECT_THAT(engine.TakeErrors(),
                ElementsAre(StartsWith("Error while disabling player movement with options 5: no rig")));
}

// The assets form a chain: a and b feed the checker, which sets both; its OnTrue increments page;
// page selects the active object and the displayed text.
TEST_F(Offline, VariableAssetsDriveTheScene) {
    for (const auto flag : {"a", "b", "both"}) engine.AddFile(fmt::format("{}.jsonc", flag), R"({"type": "BoolVar"})");
    engine.AddFile("page.jsonc", R"({"type": "IntVar"})");
    engine.Load(R"({"name": "Logic", "Text3D": {}, "children": [{"name": "P0"}, {"name": "P1"}],
        "MultiBoolChecker": {"boolVarsToCheck": [{"boolVar": "a", "designatedState": true}, {"boolVar": "b", "designatedState": true}],
                             "boolVarsToSet": [{"boolVar": "both", "designatedState": true}]},
        "BoolVarEvents": {"variable": "both", "OnTrue": [{"asset": "page", "call": "Increment"}]},
        "ListObjectActivator": {"objectNo": "page", "objectsToActivate": ["P0", "P1"]},
        "UIIntVarDisplayer": {"variable": "page", "displayText": "."}, "SyncVarResetter": {"intSyncVars": ["page"]}})");
    // With a alone, both stays false, so page is still 0 and P0 is shown. The checks rely on
    // FindByName passing over inactive objects.
    LoadAsset<BoolVar>("a")->ToggleValue();
    EXPECT_TRUE(FindByName("P0") && !FindByName("P1"));
    LoadAsset<BoolVar>("b")->ToggleValue();
    EXPECT_TRUE(!FindByName("P0") && FindByName("P1"));
    // page goes from 1 to 2, but the list has only the indices 0 and 1. The activator logs this
    // and leaves P1 on, while the text still follows the variable.
    LoadAsset<IntVar>("page")->Increment();
    EXPECT_TRUE(FindByName("P1") && engine.Logged("Logic: newValue out of bounds"));
    EXPECT_EQ(On<ui::Text>(engine, "Logic")->GetText(), "2");
}

}  // namespace
}  // namespace Orvane
