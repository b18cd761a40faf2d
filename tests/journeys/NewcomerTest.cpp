#include "rooms/lifecycle/RoomController.h"
#include "support/app/Visitor.h"
#include "support/app/Welcome.h"

namespace Orvane {
namespace {

using namespace support;
using testing::IsEmpty;

/// Someone new who reads only what the screens say.
class Beginner : public Visitor {
public:
    explicit Beginner(Options options = {}) : Visitor(std::move(options)) {
        WaitForText("Continue as a guest", 20);
        Wait(2);  // The welcome fades in.
    }
};

// The menu's X closes it; Escape brings it back and closes it again.
TEST(Newcomer, EscapeOpensAndClosesTheStartRoomsMenu) {
    Beginner ann;
    EnterAsGuest(ann, "Ann");
    ann.WaitForText("Invite code");
    ann.Click("close");
    ann.WaitUntilGone("Invite code");
    ann.Press(Key::Escape);
    ann.Wait(0.5);
    EXPECT_TRUE(ann.Sees("Invite code")) << "Escape opens the menu";
    ann.Press(Key::Escape);
    ann.Wait(0.5);
    EXPECT_FALSE(ann.Sees("Invite code")) << "and closes it";
    EXPECT_THAT(ann.UnexpectedErrors(), IsEmpty());
}

}  // namespace
}  // namespace Orvane
