#include "engine/input/Input.h"
#include "engine/input/window/OffscreenWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Search.h"
#include "engine/ui/pointer/Cursor.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "scenarios/electrical/circuit/Probe.h"
#include "scenarios/electrical/tools/Pliers.h"
#include "support/electrical/Workshop.h"

namespace Electrical {
namespace {

using support::At;
using support::ObjectAt;

/// Two pliers on a bench, the desk's mouse, the manager with its two return buttons.
class DesktopTools : public testing::Test {
protected:
    void Build(bool hosted) {
        test.Load(fmt::format(R"({{ "name": "Port", "OrvanePortHelper": {{ "_isOrvaneScene": {} }} }},
            {{ "name": "On its own", "active": false }}, {{ "name": "In the application", "active": false }},
            {{ "name": "Tools", "DesktopInteractionManager": {{ "_orvanePortHelper": "/Port",
                "_standaloneReturnToolButton": "/On its own", "_orvaneReturnToolButton": "/In the application" }} }},
            {{ "name": "Eye", "tag": "MainCamera", "Camera": {{}}, "children": [{{ "template": "rigs/mouse", "name": "Mouse",
                "TOV_Mouse_Controller": {{ "screenPointToRayCamera": ".." }} }}] }},
            {} {})",
                              hosted, Pliers("Cutter", 0), Pliers("Crimper", 1)));
        test.Step(2);
    }
    static std::string Pliers(std::string_view name, int place) {
        return fmt::format(
            R"({{ "name": "{}", "position": [{}, 1, 0], "Grabbable": {{}}, "RigidBody": {{ "gravity": false }},
            "BoxCollider": {{ "size": 0.05 }}, "ReturnToStartPosition": {{}}, "MouseTool": {{}},
            "CableCutter": {{ "cutPoint": "Blades", "cutPartLeft": "Left" }},
            "children": [{{ "name": "Blades", "CutWireInitiator": {{}} }}, {{ "name": "Left" }}] }}{})",
            name, place, place == 0 ? "," : "");
    }
    MouseTool& Pick(std::string_view name) {
        auto& tool = At<MouseTool>(name);
        tool.PickTool(At<Tavorin::TOV_Controller>("Eye/Mouse"));
        test.Step();
        return tool;
    }
    DesktopInteractionManager& Manager() { return At<DesktopInteractionManager>("Tools"); }

    TestEngine test{support::RegisterWorkshop};
};

TEST_F(DesktopTools, PickingAnotherToolReturnsTheFirstToItsSpotWithItsJawsClosed) {
    Build(false);
    auto& cutter = Pick("Cutter");
    EXPECT_EQ(Manager().ActiveTool().Get(), &cutter);
    EXPECT_FALSE(ObjectAt("Cutter").GetComponent<Collider>()->Enabled()) << "Out of physics while in hand";
    ObjectAt("Cutter").SetPosition({5, 5, 5});
    ObjectAt("Cutter/Left").SetLocalRotation(Quat::Euler(0, 30, 0));

    auto& crimper = Pick("Crimper");
    Manager().SetActiveTool(&crimper);
    EXPECT_EQ(Manager().ActiveTool().Get(), &crimper) << "Picking it again changes nothing";
    EXPECT_EQ(ObjectAt("Cutter").Position(), (Vec3{0, 1, 0}));
    EXPECT_EQ(ObjectAt("Cutter/Left").LocalRotation(), Quat::identity);
    EXPECT_TRUE(ObjectAt("Cutter").GetComponent<Collider>()->Enabled());
    EXPECT_TRUE(ObjectAt("On its own").ActiveSelf());
    EXPECT_FALSE(ObjectAt("In the application").ActiveSelf());

    Manager().ResetTool();
    EXPECT_FALSE(Manager().ActiveTool());
    EXPECT_FALSE(ui::Cursor::Picture()) << "A returned tool gives the arrow back";
    EXPECT_FALSE(ObjectAt("On its own").ActiveSelf());
}

TEST_F(DesktopTools, ThePickedToolsPictureIsTheCursorAndADroppedToolStaysUnpickable) {
    Build(true);
    auto& cutter = At<MouseTool>("Cutter");
    cutter.customCursor = std::make_shared<Texture>(engine::Image(8, 8));
    Pick("Cutter");
    EXPECT_EQ(ui::Cursor::Picture(), cutter.customCursor);
    EXPECT_TRUE(ObjectAt("In the application").ActiveSelf()) << "Inside the host its own button shows";
    EXPECT_FALSE(ObjectAt("On its own").ActiveSelf());

    ObjectAt("Cutter").SetPosition({3, 1, 0});
    Manager().ResetCursor();
    EXPECT_FALSE(ui::Cursor::Picture());
    EXPECT_EQ(ObjectAt("Cutter").Position(), (Vec3{3, 1, 0})) << "Dropped where it was";
    // The grab no longer picks it until it has been returned.
    auto& grabbable = *ObjectAt("Cutter").GetComponent<Tavorin::Grabbable>();
    grabbable.OnGrabbed.Raise(At<Tavorin::TOV_Controller>("Eye/Mouse"), grabbable);
    EXPECT_FALSE(Manager().ActiveTool());
    cutter.ReturnTool();
    EXPECT_EQ(ObjectAt("Cutter").Position(), (Vec3{0, 1, 0}));
}

/// A lead that the mouse picks and places with two quick clicks while each frame takes a quarter of a second, as on a
/// loaded machine: the pointer reaches its target and clicks between two frames.
TEST(SlowFrames, TwoQuickClicksPickALeadAndPlaceItOnThePointUnderThePointer) {
    TestEngine test{support::RegisterWorkshop};
    test.Load(R"(
        { "name": "Tools", "DesktopInteractionManager": {} },
        { "name": "Eye", "tag": "MainCamera", "Camera": {}, "children": [{ "template": "rigs/mouse", "name": "Mouse",
            "TOV_Mouse_Controller": { "screenPointToRayCamera": ".." } }] },
        { "name": "Socket L", "layer": "Custom Content 2", "position": [-0.1, 0, 1], "ENode": { "phase": "L1" },
          "BoxCollider": { "size": 0.03, "trigger": true }, "SnapField": { "layerMask": ["Interactable"] },
          "ProbePoint": {} },
        { "name": "Socket N", "layer": "Custom Content 2", "position": [0.1, 0, 1], "ENode": { "phase": "N" },
          "BoxCollider": { "size": 0.03, "trigger": true }, "SnapField": { "layerMask": ["Interactable"] },
          "ProbePoint": {} },
        { "name": "Lead", "layer": "Interactable", "position": [0, -0.15, 1], "Grabbable": {}, "Snappable": {},
          "RigidBody": { "gravity": false }, "BoxCollider": { "size": [0.14, 0.03, 0.03] }, "MouseTool": {},
          "ReturnToStartPosition": {}, "Probe": {} })");
    test.Step(2);
    auto& window = dynamic_cast<OffscreenWindow&>(Service<Window>());
    const auto slowFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            test.options.clock->Advance(0.25);
            test.Use().Step();
        }
    };
    const auto moveTo = [&](Vec3 point) {
        const Vec2 to = Camera::Main()->WorldToScreen(point).XY();
        window.Post(MouseMoveEvent{to, to - Input::MousePosition()});
    };
    const auto quickClick = [&](Vec3 point) {
        moveTo(point);
        window.Post(MouseButtonEvent{MouseButton::Left, true});
        window.Post(MouseButtonEvent{MouseButton::Left, false});
        slowFrames(1);
    };
    quickClick({0.06f, -0.15f, 0.985f});
    ASSERT_EQ(At<DesktopInteractionManager>("Tools").ActiveTool().Get(), &At<MouseTool>("Lead"));
    // The pointer rests over the other socket, so that the hover of the frame before is the wrong one, and the next
    // click follows in the frame after the pick.
    moveTo({0.1f, 0, 0.985f});
    slowFrames(1);
    quickClick({-0.1f, 0, 0.985f});
    slowFrames(3);
    EXPECT_TRUE(At<ESim::Probe>("Lead").IsPlaced());
    ASSERT_TRUE(At<ESim::Probe>("Lead").eNode);
    EXPECT_EQ(At<ESim::Probe>("Lead").eNode->Owner().Name(), "Socket L");
}

}  // namespace
}  // namespace Electrical
