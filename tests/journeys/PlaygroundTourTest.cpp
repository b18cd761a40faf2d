/*
 * Takes two users of the whole application into the shared playground and through a panorama tour,
 * checking that each sees the other there and that Escape brings one back without moving the
 * other. A Visitor is inside the room by the time its constructor returns. Use selects whose state
 * the global lookups read; AtTheLake and GoToKiosk call it themselves.
 */
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "menus/MainMenuUI.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "sdk/variables/NetworkVariables.h"
#include "support/app/TestUser.h"

namespace Orvane {
namespace {

using namespace support;

/// A user of the whole application in the shared playground.
class Visitor : public TestUser {
public:
    Visitor(std::string name, Options options = {}) : TestUser(std::move(options)) {
        WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        Use();
        // The name is set before the room is entered, so the user arrives under it.
        LocalPlayer::Instance()->SetLocalPlayerName(std::move(name));
        RoomController::instance()->EnterRoom("playground", "playground", LoadMode::OnlinePlatform, true);
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
        Wait(1.5);
    }

    // Throws on a timeout, which ends the test at once where an EXPECT would let it run on.
    void WaitFor(const std::function<bool()>& condition, double seconds = 20) {
        if (!WaitUntil(condition, seconds)) throw Error("Waited in vain; the log ends with: {}", log.back().text);
    }

    /// Stands in front of the tour's kiosk and looks at it.
    void GoToKiosk() {
        Use();
        const SceneObject& kiosk = *FindByName("Tour/Kiosk");
        const Vec3 feet = kiosk.Position() + kiosk.Parent()->Rotation() * Vec3{0, 0, -1.4f};
        SceneObject& rig = *FindByName("Player/Desktop");
        // Flattening the direction keeps the rig upright; the head alone is then tilted at the
        // kiosk.
        rig.SetWorldPose({feet.WithY(rig.Position().y), Quat::Look((kiosk.Position() - feet).WithY(0))});
        rig.FindDescendant("Head")->LookAt(kiosk.Position());
        Step(2);
    }

    /// The names in the lake's list of visitors, as this user has them.
    std::string AtTheLake() {
        Use();
        return FindByName("Tour/Lake/Spot")->GetComponent<OrvaneNetworkString>()->Value();
    }

    std::vector<std::string> UnexpectedErrors() {
        auto found = TakeErrors();
        // A failed XR start is not counted, whatever follows these words in the message.
        std::erase_if(found, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        return found;
    }
};

TEST(PlaygroundTour, TwoVisitorsShareAPanoramaAndEscapeBringsBackTheRoom) {
    Visitor ann("Ann");
    Visitor bob("Bob", {.stage = ann.options.stage});
    ann.Use();
    // Kept for comparison after Escape: the very same sky and layer mask have to come back.
    const Shared<Material> roomSky = Environment::Sky();
    const LayerMask roomLayers = Camera::Main()->cullingMask;
    EXPECT_FALSE(FindByName("Tour/Lake/Jump", Inactive::Include)->ActiveInHierarchy()) << "hidden until a tour runs";

    ann.GoToKiosk();
    ann.Click("Start the tour");
    bob.WaitFor([&] { return bob.AtTheLake() == "Ann"; });
    // The wait has left Bob selected through AtTheLake, so Ann is chosen again before her sky and
    // camera are read.
    ann.Use();
    EXPECT_NE(Environment::Sky(), roomSky);
    EXPECT_EQ(Camera::Main()->cullingMask, Layer::Named("360-Visible"));
    EXPECT_TRUE(FindByName("Tour/Dunes/Jump")->ActiveInHierarchy()) << "the other place can be jumped to";

    bob.GoToKiosk();
    bob.Click("Start the tour");
    // Names are joined by semicolons in order of arrival, and both users must hold the same list.
    ann.WaitFor([&] { return ann.AtTheLake() == "Ann;Bob"; });
    EXPECT_EQ(bob.AtTheLake(), "Ann;Bob");
    for (Visitor* user : {&ann, &bob}) {
        user->Wait(0.5);
        EXPECT_TRUE(user->Sees("Ann"));
        EXPECT_TRUE(user->Sees("Bob"));
        if (std::getenv("ORVANE_PICTURES"))
            user->Screenshot(fmt::format("tour-at-the-lake-{}", user == &ann ? "ann" : "bob"));
    }

    ann.Press(Key::Escape);
    ann.Wait(0.5);
    ann.Use();
    EXPECT_EQ(Environment::Sky(), roomSky);
    EXPECT_EQ(Camera::Main()->cullingMask, roomLayers);
    EXPECT_FALSE(FindFirst<MainMenuUI>(Inactive::Include)->Owner().ActiveInHierarchy())
        << "the same Escape does not open the menu";
    // Waiting on Bob's copy shows that Ann's leaving has reached him before his own sky is
    // checked.
    bob.WaitFor([&] { return bob.AtTheLake() == "Bob"; });
    bob.Use();
    EXPECT_NE(Environment::Sky(), roomSky) << "Bob stays at the lake";

    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Orvane
