/*
 * Plays the state-machine room through the whole application: users enter it, work the stations
 * with the mouse and read the signs as a person would. Operator wraps the entering, the carrying
 * of a plug and the reading of signs, labels and captions. The first test puts three users on one
 * stage and expects a change made by one to show for the others. The second has one user work
 * alone in German. Sign and Label put "Stations/" before the name themselves, whereas GoTo and
 * LookAt are given the full path.
 */
#include "engine/fsm/StateMachine.h"
#include "engine/scene/Localization.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/buttons/FlipSwitch.h"
#include "interaction/buttons/VRButton.h"
#include "interaction/handles/Rotatable.h"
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
    // To meet in the same room, a later user must be given the first one's stage in the options.
    Operator(std::string name, Options options = {}) : Visitor(std::move(options)) {
        EnterSharedRoom("state-machines", std::move(name));
        // The click is conditional, so entering also works where the button is not shown.
        if (Sees("Let's go")) Click("Let's go");
    }

    /// Stands back so that the station's sign is in view too.
    void LookAt(std::string_view station) { GoTo(station, 2.4f, 1.3f); }

    /// Brings a plug above a socket and lowers it in.
    void Plug(std::string_view plug, std::string_view socket) {
        Take(Where(plug));
        CarryBy(Vec3::up * 0.25f);
        // Where(plug) is read again after the lift, so the sideways move starts from where the
        // plug really is. With the field at height 1.0 the plug is brought to 1.25 and let go at
        // 1.05, just above the field.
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
    std::string Label(std::string_view path) {
        Use();
        // Takes the first text at or below the object, whatever it is called, while Sign looks for
        // the one under "State".
        return FindByName(fmt::format("Stations/{}", path))->GetComponentInChildren<ui::Text>()->GetText();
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
    // Bob has done nothing since he entered, so his sign can only have changed through the shared
    // state.
    EXPECT_EQ(bob.Sign("Checks"), "Plugged in and up");

    bob.GoTo("Stations/Triggers", 1.3f, 0.9f);
    bob.ClickAt(bob.Where("Triggers/Top/Instructions button/Cap"));
    bob.Wait(1);
    EXPECT_EQ(bob.Sign("Triggers"), "Speaking");
    EXPECT_THAT(bob.Words(), testing::StartsWith("Welcome to the state machines."));
    bob.LookAt("Stations/Triggers");
    bob.Screenshot("state-machines-speech");
    EXPECT_EQ(ann.Sign("Triggers"), "Speaking");

    // Carl enters when the station has already switched, and must find its state without having
    // seen the change.
    Operator carl("Carl", {.stage = ann.options.stage});
    carl.Wait(1);
    carl.LookAt("Stations/Handles");
    carl.Screenshot("state-machines-handles");
    EXPECT_EQ(carl.Sign("Checks"), "Plugged in and up");
    for (Operator* user : {&ann, &bob, &carl}) {
        EXPECT_THAT(user->UnexpectedErrors(), testing::IsEmpty());
        EXPECT_EQ(user->Logged("Active State Index smaller than 0!"), 0)
            << "a station whose machine has published no state yet has none to catch up with";
    }
}

TEST(StateMachineVisit, AGermanOperatorQueriesTheirOwnInputAndChoosesOnThePanel) {
    Operator dora("Dora");
    dora.Use();
    Localization::Select(Language::German);
    dora.GoTo("Stations/Queries", 1.3f, 0.9f);
    EXPECT_EQ(dora.Sign("Queries"), "Bereit") << "the signs speak the interface's language";
    EXPECT_EQ(dora.Label("Queries/Top/Mode"), "Eingabe: Desktop");
    EXPECT_EQ(dora.Label("Queries/Top/Controller"), "Mouse") << "the machine finds the local user's controller";

    // The trigger of the desktop is the left mouse button; the lamp is the one the machine found through its glow.
    dora.Take(dora.Where("Queries/Top") + Vec3::up * 0.01f);
    dora.Wait(0.5);
    EXPECT_EQ(dora.Sign("Queries"), "Abzug gehalten");
    EXPECT_TRUE(FindByName("Stations/Queries/Top/Lamp/Glow", Inactive::Include)->ActiveSelf());
    dora.LetGo();
    dora.Wait(0.5);
    EXPECT_EQ(dora.Sign("Queries"), "Bereit") << "the signs speak the interface's language";
    // The glow is off now, so only a lookup that includes inactive objects can find it.
    EXPECT_FALSE(FindByName("Stations/Queries/Top/Lamp/Glow", Inactive::Include)->ActiveSelf());

    dora.Take(dora.Where("Queries/Top/Cube"));
    dora.CarryBy(Vec3::up * 0.15f);
    EXPECT_EQ(dora.Sign("Queries"), "Würfel gehalten");
    dora.LetGo();
    dora.Wait(1);
    EXPECT_EQ(dora.Sign("Queries"), "Bereit") << "the signs speak the interface's language";
    dora.Plug("Queries/Top/Plug", "Queries/Top/Socket");
    dora.Wait(1);
    EXPECT_EQ(dora.Sign("Queries"), "Stecker in der Dose");
    dora.LookAt("Stations/Queries");
    dora.Screenshot("state-machines-queries");

    dora.GoTo("Stations/Choices", 1.3f, 0.9f);
    EXPECT_EQ(dora.Sign("Choices"), "Start");
    dora.Click("Rad auf 90°");
    dora.Wait(0.5);
    EXPECT_EQ(dora.Sign("Choices"), "Rad auf 90°");
    dora.Use();
    // The wheel itself must have turned by the angle on the label; the sign alone would not show
    // that.
    EXPECT_FLOAT_EQ(
        FindByName("Stations/Choices/Top/Wheel/Disc")->GetComponent<Tavorin::Rotatable>()->TotalTurnedAngle(), 90);
    dora.Click("Knöpfe sperren");
    dora.Wait(0.5);
    EXPECT_EQ(dora.Sign("Choices"), "Knöpfe gesperrt");
    dora.Use();
    // The sign alone would not prove the lock, so both buttons are asked themselves.
    for (const char* button : {"A", "B"}) {
        EXPECT_FALSE(FindByName(fmt::format("Stations/Choices/Top/Buttons/{}", button))
                         ->GetComponent<Tavorin::VRButton>()
                         ->IsInteractable());
    }
    dora.LookAt("Stations/Choices");
    dora.Screenshot("state-machines-choices");
    // One choice must undo the others: the sign is back at "Start" and button A can be used again.
    dora.Click("Alles zurück");
    dora.Wait(0.5);
    EXPECT_EQ(dora.Sign("Choices"), "Start");
    dora.Use();
    EXPECT_TRUE(FindByName("Stations/Choices/Top/Buttons/A")->GetComponent<Tavorin::VRButton>()->IsInteractable());
    EXPECT_THAT(dora.UnexpectedErrors(), testing::IsEmpty());
    // Leaves English selected at the end, the language in which the other test reads its words.
    Localization::Select(Language::English);
}

}  // namespace
}  // namespace Orvane
