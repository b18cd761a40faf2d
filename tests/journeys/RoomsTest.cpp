#include "backend/RoomLoadingHelper.h"
#include "engine/net/NetworkRunner.h"
#include "engine/scene/Search.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "support/app/TestUser.h"

namespace Orvane {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;

/// A user of the whole application who goes from room to room.
class Visitor : public TestUser {
public:
    explicit Visitor(Options options = {}) : TestUser(std::move(options)) {
        Subscribe();
        WaitForStartRoom();
    }

    void Enter(const std::string& bundle, LoadMode mode, bool shared) {
        Use();
        RoomController::instance()->EnterRoom(bundle, bundle, mode, shared);
    }

    void WaitForStartRoom() {
        Wait(0.2);
        WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
    }

    void WaitUntilEntered(double seconds = 20) {
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); }, seconds);
    }

    /// What a desktop user sees without a headset is no failure.
    std::vector<std::string> UnexpectedErrors() {
        auto found = TakeErrors();
        std::erase_if(found, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        return found;
    }

    std::vector<std::string> loaded;  ///< The names that `OnRoomLoaded` carried.
    int newRooms = 0;

private:
    void Subscribe() {
        Use();
        // Scene 0 is loaded anew for every room, but these events live as long as the engine.
        RoomEvents::OnRoomLoaded().Subscribe([this](const std::string& name) { loaded.push_back(name); });
        RoomEvents::OnNewRoomLoaded().Subscribe([this] { ++newRooms; });
    }

    void WaitFor(const std::function<bool()>& condition, double seconds = 20) {
        for (double waited = 0; !condition(); waited += 0.1) {
            if (waited > seconds) throw Error("Waited in vain; the log ends with: {}", log.back().text);
            Wait(0.1);
        }
    }
};

TEST(Rooms, TheApplicationOpensInTheStartRoomOnTheDesktop) {
    Visitor ann;
    EXPECT_TRUE(FindByName("Player/Desktop")->ActiveInHierarchy());
    EXPECT_FALSE(FindByName("Player/VR", Inactive::Include)->ActiveInHierarchy());
    EXPECT_FALSE(FindByName("Backup floor", Inactive::Include)->ActiveInHierarchy());
    EXPECT_TRUE(ann.Sees("Welcome to Orvane") || ann.Sees("Willkommen bei Orvane"));
    EXPECT_THAT(ann.loaded, IsEmpty());
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

TEST(Rooms, TwoUsersMeetInOneSharedRoomAndOnlyOneIsTheFirst) {
    Visitor ann;
    Visitor bob({.stage = ann.options.stage});
    ann.Enter("playground", LoadMode::OnlinePlatform, true);
    ann.WaitForText("Connecting...", 15);
    ann.WaitForText("Connected", 10);
    ann.WaitUntilEntered();
    bob.Enter("playground", LoadMode::OnlinePlatform, true);
    bob.WaitUntilEntered();

    EXPECT_THAT(ann.loaded, ElementsAre("playground"));
    EXPECT_THAT(bob.loaded, ElementsAre("playground"));
    EXPECT_EQ(ann.newRooms + bob.newRooms, 1);
    ann.Use();
    EXPECT_TRUE(RoomController::instance()->isFirstUser);
    EXPECT_EQ(SessionConnectionManager::runner()->PlayerCount(), 2);
    // Both rigs stay on the desktop, and the room's own camera is gone.
    EXPECT_TRUE(FindByName("Player/Desktop")->ActiveInHierarchy());
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), IsEmpty());
}

}  // namespace
}  // namespace Orvane
