#include "engine/fsm/StateMachine.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/buttons/FlipSwitch.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "support/app/Visitor.h"
#include "support/interaction/Interacting.h"

namespace Orvane {
namespace {

using namespace support;

/// A user of the whole application in the shared state-machine room.
class Operator : public Visitor {
public:
    Operator(std::string name, Options options = {}) : Visitor(std::move(options)) {
        WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        Use();
        LocalPlayer::Instance()->SetLocalPlayerName(std::move(name));
        RoomController::instance()->EnterRoom("state-machines", "state-machines", LoadMode::OnlinePlatform, true);
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
        Wait(1.5);
        if (Sees("Let's go")) Click("Let's go");
    }

    /// Stands back so that the station's sign is in view too.
    void LookAt(std::string_view station) { GoTo(station, 2.4f, 1.3f); }

    /// Brings a plug above a socket and lowers it in.
    void Plug(std::string_view plug, std::string_view socket) {
        Take(Where(plug));
        CarryBy(Vec3::up * 0.25f);
        CarryBy(Where(fmt::format("{}/Field", socket)) + Vec3::up * 0.25f - Where(plug));
        CarryBy(Vec3::down * 0.2f);
        LetGo();
    }

    /// What the station's sign says of its state.
    std::string Sign(std::string_view station) {
        Use();
        return FindByName(fmt::format("Stations/{}", station))
            ->FindDescendant("State")
            ->GetComponent<ui::Text>()
            ->GetText();
    }
    std::string Words() {
        Use();
        return FindByName("Stations/Triggers")->FindDescendant("Caption")->GetComponent<ui::Text>()->GetText();
    }
};

TEST(StateMachineVisit, TwoOperatorsSeeTheSignsChangeAndALateOneFindsThemSo) {
    Operator ann("Ann");
    Operator bob("Bob", {.stage = ann.options.stage});
    ann.GoTo("Stations/Checks", 1.2f, 0.9f);
    ann.Plug("Checks/Top/Plug", "Checks/Top/Socket");
    ann.Wait(1);
    EXPECT_EQ(ann.Sign("Checks"), "Waiting") << "the plug alone is not enough";
    ann.ClickAt(ann.Where("Checks/Top/Switch") + Vec3::back * 0.04f);
    ann.Wait(1.5);
    EXPECT_EQ(ann.Sign("Checks"), "Plugged in and up");
    ann.LookAt("Stations/Checks");
    ann.Screenshot("state-machines-checks");
    EXPECT_EQ(bob.Sign("Checks"), "Plugged in and up");

    bob.GoTo("Stations/Triggers", 1.3f, 0.9f);
    bob.ClickAt(bob.Where("Triggers/Top/Instructions button/Cap"));
    bob.Wait(1);
    EXPECT_EQ(bob.Sign("Triggers"), "Speaking");
    EXPECT_THAT(bob.Words(), testing::StartsWith("Welcome to the state machines."));
    bob.LookAt("Stations/Triggers");
    bob.Screenshot("state-machines-speech");
    EXPECT_EQ(ann.Sign("Triggers"), "Speaking");

    Operator carl("Carl", {.stage = ann.options.stage});
    carl.Wait(1);
    carl.LookAt("Stations/Handles");
    carl.Screenshot("state-machines-handles");
    EXPECT_EQ(carl.Sign("Checks"), "Plugged in and up");
    for (Operator* user : {&ann, &bob, &carl}) EXPECT_THAT(user->UnexpectedErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Orvane
