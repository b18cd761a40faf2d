/*
 * Plays through picking, swapping, dropping and returning tools on a desktop, where a manager
 * keeps at most one tool active. Picking a tool through the mouse controller makes it active,
 * changes the cursor if the tool has a picture and shows one of two return buttons, depending on
 * where the application runs. Returning a tool restores its place and frees the cursor, whereas
 * resetting the cursor drops the tool where it is.
 */
#include "engine/render/Texture.h"
#include "engine/scene/Search.h"
#include "engine/ui/pointer/Cursor.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "scenarios/electrical/tools/Pliers.h"
#include "support/electrical/Workshop.h"

namespace Electrical {
namespace {

using support::At;
using support::ObjectAt;

/// Two pliers on a bench, the desk's mouse, the manager with its two return buttons.
class DesktopTools : public testing::Test {
protected:
    // The flag is written into the JSON as true or false and decides which return button the
    // manager shows.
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
        // The place is the x coordinate and also decides the comma after the object, so the tool
        // at place 0 must come first and the other one last.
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
    // Moved away and with one jaw turned by 30 degrees, the cutter gives the swap something to
    // undo.
    ObjectAt("Cutter/Left").SetLocalRotation(Quat::Euler(0, 30, 0));

    auto& crimper = Pick("Crimper");
    // The active tool is passed in again, which must neither return it nor clear it.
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
    // The picture is set before picking, because the cursor takes it over from the tool being
    // picked.
    cutter.customCursor = std::make_shared<Texture>(engine::Image(8, 8));
    Pick("Cutter");
    EXPECT_EQ(ui::Cursor::Picture(), cutter.customCursor);
    EXPECT_TRUE(ObjectAt("In the application").ActiveSelf()) << "Inside the host its own button shows";
    EXPECT_FALSE(ObjectAt("On its own").ActiveSelf());

    ObjectAt("Cutter").SetPosition({3, 1, 0});
    // Unlike ResetTool, this leaves the tool lying at x = 3.
    Manager().ResetCursor();
    EXPECT_FALSE(ui::Cursor::Picture());
    EXPECT_EQ(ObjectAt("Cutter").Position(), (Vec3{3, 1, 0})) << "Dropped where it was";
    // The grab no longer picks it until it has been returned.
    auto& grabbable = *ObjectAt("Cutter").GetComponent<Tavorin::Grabbable>();
    // The grab event is raised by hand, as if the mouse had taken the dropped tool; the manager
    // must still have no active tool afterwards.
    grabbable.OnGrabbed.Raise(At<Tavorin::TOV_Controller>("Eye/Mouse"), grabbable);
    EXPECT_FALSE(Manager().ActiveTool());
    cutter.ReturnTool();
    EXPECT_EQ(ObjectAt("Cutter").Position(), (Vec3{0, 1, 0}));
}

}  // namespace
}  // namespace Electrical
