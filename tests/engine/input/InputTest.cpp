/*
 * Tests input through an offscreen window to which events are posted by hand. A frame posts its
 * events, moves the clock on by 0.1 seconds and then lets the input service take them in, so a
 * check after it sees exactly that frame. Devices skip the window: tests connect a record and
 * change its state directly. Actions and camera bobs are run on the same frames.
 */
#include "engine/input/Input.h"

#include "engine/core/time/Time.h"
#include "engine/input/InputAction.h"
#include "engine/input/firstperson/CameraBob.h"
#include "engine/input/window/OffscreenWindow.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class InputTest : public testing::Test {
protected:
    // The window has to be provided before the first frame, because the input service reads its
    // events from there.
    InputTest() {
        context.Provide<Window>(window);
        Frame();
    }

    void Frame(std::initializer_list<WindowEvent> events = {}) {
        for (const WindowEvent& event : events) window->Post(event);
        // The clock moves before the input does, so whatever eases over time in this frame sees a
        // step of 0.1 seconds.
        Service<Time>().BeginFrame(now += 0.1);
        Service<Input>().BeginFrame();
    }

    // The test shares ownership of the record with its caller, who can go on changing the state
    // after connecting it.
    Shared<DeviceRecord> Connect(DeviceTraits side) {
        auto hand = std::make_shared<DeviceRecord>("Hand", DeviceTraits::Controller | DeviceTraits::HeldInHand | side);
        Input::Connect(hand);
        return hand;
    }

    Context context;
    Shared<OffscreenWindow> window = std::make_shared<OffscreenWindow>();
    double now = 0;
};

TEST_F(InputTest, AClickWithinOneSlowFrameIsStillDownThenUpWhereItWasMade) {
    // All four events arrive in one frame, but the release waits for the next one; otherwise a
    // quick click would never be seen as held. The move behind it waits too, so the pointer is
    // still at (10, 20) when the button goes up and reaches (500, 500) a frame later.
    Frame({MouseMoveEvent{{10, 20}}, MouseButtonEvent{}, MouseButtonEvent{.down = false}, MouseMoveEvent{{500, 500}}});
    EXPECT_TRUE(Input::MouseDown() && Input::MouseHeld() && !Input::MouseUp());
    Frame();
    EXPECT_TRUE(!Input::MouseDown() && !Input::MouseHeld() && Input::MouseUp());
    EXPECT_EQ(Input::MousePosition(), (Vec2{10, 20}));
    Frame();
    EXPECT_FALSE(Input::MouseUp());
    EXPECT_EQ(Input::MousePosition(), (Vec2{500, 500}));
}

TEST_F(InputTest, RepeatsAreTypedInOrderButAreNoNewPresses) {
    Frame({KeyEvent{Key::Backspace}});
    // Backspace is still held from the frame before, so this second event is a repeat: it counts
    // as a keystroke but not as a new press. The modifier state is stored per keystroke, which is
    // why Backspace has no control and V, typed after it, does.
    Frame({TextEvent{"Ä"}, KeyEvent{Key::Backspace}, KeyEvent{Key::RightControl}, KeyEvent{Key::V}});
    EXPECT_FALSE(Input::KeyDown(Key::Backspace));
    const auto typed = Input::Keystrokes();
    ASSERT_EQ(typed.size(), 4u);
    EXPECT_EQ(typed[0].text, "Ä");
    EXPECT_TRUE(typed[1].key == Key::Backspace && !typed[1].control);
    EXPECT_TRUE(typed[3].key == Key::V && typed[3].control);
}

TEST_F(InputTest, TypingKeepsUpWithASlowFrame) {
    Frame({KeyEvent{Key::LeftShift}, KeyEvent{Key::A}, KeyEvent{Key::A, false}, KeyEvent{Key::LeftShift, false},
           KeyEvent{Key::B}, KeyEvent{Key::B, false}});
    const auto typed = Input::Keystrokes();
    // Three presses count, the shift key among them: index 1 is A with shift, index 2 is B
    // without, although all six events came in one frame.
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_TRUE(typed[1].shift && !typed[2].shift);
    Frame();
    // The releases show up one frame after the presses, as with the mouse button.
    EXPECT_TRUE(Input::KeyUp(Key::A) && Input::KeyUp(Key::B) && !Input::ShiftHeld());
}

TEST_F(InputTest, LosingTheFocusReleasesEverythingEvenWhatJustWentDown) {
    // The focus goes in the same frame in which both went down, so the releases are expected in
    // the following frame.
    Frame({KeyEvent{Key::W}, MouseButtonEvent{MouseButton::Right}, FocusEvent{false}});
    Frame();
    EXPECT_TRUE(Input::KeyUp(Key::W) && Input::MouseUp(MouseButton::Right));
}

TEST_F(InputTest, KeyAxesEaseAndReverseFromRest) {
    Frame({KeyEvent{Key::D}});
    Frame();
    EXPECT_EQ(Input::RawAxis("Horizontal"), 1);
    // Two frames of 0.1 seconds have brought the axis to 0.6, which is 3 units per second.
    EXPECT_NEAR(Input::Axis("Horizontal"), 0.6, 1e-4);
    Frame({KeyEvent{Key::D, false}, KeyEvent{Key::LeftArrow}});
    // Reversing starts from zero: one frame gives 0 - 0.3 = -0.3, not 0.6 - 0.3 = 0.3.
    EXPECT_NEAR(Input::Axis("Horizontal"), -0.3, 1e-4);
    EXPECT_THROW(Input::Axis("horizontal"), Error);
}

TEST_F(InputTest, ALockedCursorStaysWhileTheMouseAxesReport) {
    Frame({MouseMoveEvent{{100, 100}}});
    Input::SetCursorLocked(true);
    // The second pair of each move is its delta. The deltas of one frame add up and are scaled by
    // 0.1: (30 + 10) * 0.1 = 4 for x and (-10 + 0) * 0.1 = -1 for y.
    Frame({MouseMoveEvent{{130, 90}, {30, -10}}, MouseMoveEvent{{140, 90}, {10, 0}}, WheelEvent{{0, 1}}});
    EXPECT_EQ(Input::MousePosition(), (Vec2{100, 100}));
    EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), 4);
    EXPECT_FLOAT_EQ(Input::Axis("Mouse Y"), -1);
    EXPECT_FLOAT_EQ(Input::Axis("Mouse ScrollWheel"), 0.1f);
    Frame();
    EXPECT_EQ(Input::Axis("Mouse X") + Input::Axis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, DevicesAreFoundByAllTheirTraitsAndTheirHandlesGoStale) {
    auto left = Connect(DeviceTraits::Left), right = Connect(DeviceTraits::Right);
    right->state.SetTrigger(1);
    const auto found = Input::Devices(DeviceTraits(516));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].Held(DeviceButton::Trigger));
    // Another right hand takes the place of the first, whose record loses the test's reference
    // here. The old handle must then read as invalid and not held instead of following the new
    // device, and the count stays at two.
    right = Connect(DeviceTraits::Right);
    EXPECT_FALSE(found[0].IsValid() || found[0].Held(DeviceButton::Trigger));
    EXPECT_EQ(Input::Devices(DeviceTraits::HeldInHand).size(), 2u);
}

TEST_F(InputTest, ActionsReadEveryKindOfBinding) {
    auto left = Connect(DeviceTraits::Left), right = Connect(DeviceTraits::Right);
    left->state = {.grip = 0.25f, .stick = {0.5f, -1}};
    right->state.grip = 0.75f;
    right->state.Set(DeviceButton::PrimaryTouch, true);
    Frame(
        {KeyEvent{Key::W}, KeyEvent{Key::D}, KeyEvent{Key::Q}, KeyEvent{Key::RightArrow}, MouseMoveEvent{{}, {3, 7}}});

    // Each case pairs a binding as JSON with the value expected from the state above. Scalars land
    // in x. Without a hand, the grip gives 0.75, the larger of 0.25 and 0.75. W and D together
    // give (1, 1) scaled to length one, about 0.71 each.
    const std::pair<const char*, Vec2> cases[] = {
        {R"("<Keyboard>/rightArrow")", {1, 0}},
        {R"("<Mouse>/delta/y")", {7, 0}},
        {R"("<XRController>{LeftHand}/grip")", {0.25f, 0}},
        {R"("<XRController>/grip")", {0.75f, 0}},
        {R"("<XRController>{LeftHand}/joystick")", {0.5f, -1}},
        {R"(["<XRController>{RightHand}/thumbstickTouched", "<XRController>{RightHand}/primaryTouched"])", {1, 0}},
        {R"({"positive": "<Keyboard>/e", "negative": "<Keyboard>/q"})", {-1, 0}},
        {R"({"up": "<Keyboard>/w", "down": "<Keyboard>/s", "left": "<Keyboard>/a", "right": "<Keyboard>/d"})",
         Vec2{1, 1}.Normalized()}};
    for (const auto& [bindings, value] : cases) {
        // Going through JSON and back first means that the written form has to keep the whole
        // binding.
        InputAction action = InputAction::FromJson(InputAction::FromJson(Json::Parse(bindings)).ToJson());
        EXPECT_EQ(action.Vector(), Vec2()) << bindings;
        action.Enable();
        EXPECT_EQ(action.Vector(), value) << bindings;
    }
    EXPECT_THAT([] { InputAction::FromJson(Json::Parse("[\n\"<Keyboard>/nope\"]", "rig.jsonc")); },
                ThrowsMessage<Error>(testing::AllOf(HasSubstr("rig.jsonc"), HasSubstr("<Keyboard>/nope"))));
}

TEST_F(InputTest, AnActionFiresOncePerPressAndMayDestroyAnotherWhileItDoes) {
    auto hand = Connect(DeviceTraits::Left);
    InputAction action{"<XRController>/trigger"};
    // The copy is made before the subscriptions, and the first action's handler destroys it while
    // both are enabled.
    auto other = std::make_unique<InputAction>(action);
    std::vector<std::string> raised;
    action.OnPerformed.Subscribe([&] { raised.push_back("performed"), other.reset(); });
    action.OnCanceled.Subscribe([&] { raised.push_back("canceled"); });
    action.Enable();
    other->Enable();
    // The press starts at 0.55 and survives the dip to 0.45, so the second 0.55 raises nothing; 0
    // ends it. With a single threshold at 0.5 the events would come twice.
    for (float value : {0.45f, 0.55f, 0.45f, 0.55f, 0.f}) {
        hand->state.trigger = value;
        Frame();
    }
    EXPECT_THAT(raised, ElementsAre("performed", "canceled"));
}

TEST_F(InputTest, BobsStayNearTheRestPositionAndReturnToIt) {
    HeadBob head;
    head.Setup({0, 1, 0}, 2);
    JumpBob jump;
    jump.Start();
    Frame();
    EXPECT_GT(jump.Offset(), 0);
    const Vec3 swayed = head.Advance(4);
    EXPECT_TRUE(swayed.x > 0 && swayed.y < 1 && Distance(swayed, {0, 1, 0}) < 0.03f);
    // With the frame above, the clock has moved on 0.9 seconds since the jump began, by which time
    // its offset is back to exactly zero.
    for (int frame = 0; frame < 8; ++frame) Frame(), head.Advance(4);
    EXPECT_LT(Distance(head.Advance(4), {0, 1, 0}), 1e-4f);
    EXPECT_EQ(jump.Offset(), 0);
}

}  // namespace
}  // namespace engine
