#include "engine/editor/Editor.h"
#include "engine/render/Camera.h"
#include "interaction/Interactable.h"
#include "shell/modes/GamemodeManager.h"
#include "support/app/TestUser.h"
#include "workspace/editmode/Gizmos.h"
#include "workspace/objects/WorkspaceObject.h"

namespace support {
namespace {

using namespace engine;

/// The placed object, not its row in the lists, which bears the same name.
Ref<SceneObject> Placed(TestUser& user, std::string_view name) {
    user.Use();
    for (const Ref<Orvane::WorkspaceObject>& object : FindAll<Orvane::WorkspaceObject>())
        if (object->Owner().Name() == name) return object->Owner();
    return nullptr;
}

TEST(EditMode, AUserSelectsAnObjectFromTheListAndLocksIt) {
    TestUser ann({.scene = "workspace/editmode/edit-room"});
    TestUser bob({.scene = "workspace/editmode/edit-room", .stage = ann.options.stage});
    bob.Wait(1);
    // Pointed at, the cube outlines itself, and keeps its outline component for the next time.
    ann.PointAt(Placed(ann, "Cube")->Position(), 0.3);

    ann.Use();
    Orvane::GamemodeManager::Instance()->ChangeGamemode(Orvane::GamemodeManager::Gamemode::Edit);
    ann.Wait(0.5);
    EXPECT_TRUE(ann.Sees("In this room"));
    ann.Click("Cube", "In this room");
    ann.Wait(0.5);
    const Ref<SceneObject> cube = Placed(ann, "Cube");
    ann.Use();
    EXPECT_TRUE(RuntimeEditor::Find()->IsSelected(*cube));
    EXPECT_TRUE(cube->GetComponent<NetworkObject>()->HasStateAuthority()) << "selecting takes the object";
    ann.Use();
    ann.Click(FindByName("Colours")->Child(2));
    ann.Screenshot("edit-mode");

    // Drag the red arrow 30 cm along x, then the green one up with the scale tool.
    const Vec3 start = cube->Position();
    ann.PointAt(start + Vec3{0.1f, 0, 0});
    ann.Hold(MouseButton::Left);
    ann.PointAt(start + Vec3{0.4f, 0, 0}, 0.3);
    ann.Release(MouseButton::Left);
    ann.Use();
    const Ref<SceneObject> box = cube->GetComponent<Orvane::SelectionGizmo>()->boundingBox;
    EXPECT_TRUE(box->ActiveInHierarchy());
    EXPECT_LT((box->Position() - cube->Position()).Length(), 0.01f) << "the selection box came along";
    ann.Click("open_in_full");
    ann.PointAt(cube->Position() + Vec3{0, 0.1f, 0});
    ann.Hold(MouseButton::Left);
    ann.PointAt(cube->Position() + Vec3{0, 0.25f, 0}, 0.3);
    ann.Release(MouseButton::Left);
    ann.Wait(0.5);

    ann.Click("lock_open", "Cube");
    EXPECT_TRUE(ann.Sees("lock")) << "the switch shows the closed lock";
    bob.Wait(1);
    const Ref<SceneObject> seen = Placed(bob, "Cube");
    EXPECT_FALSE(seen->GetComponent<Orvane::WorkspaceObject>()->mediumIsInteractable.Get());
    EXPECT_FALSE(seen->GetComponent<Tavorin::Interactable>()->IsInteractable()) << "locked for everyone";
    EXPECT_EQ(seen->GetComponent<Orvane::WorkspaceObject>()->color.Get(), Color::Parse("#d64545")) << "recoloured";
    EXPECT_NEAR(seen->Position().x, start.x + 0.3f, 0.03f) << "moved";
    EXPECT_GT(seen->GetComponent<Orvane::WorkspaceObject>()->mediaObjectScale.Get().y, 1.1f)
        << "scaled by the 15 cm drag";

    // The inspector shows the outline's fields under the header of their group, and the tooltip of the field that the
    // pointer rests on.
    ann.Hover("precomputeOutline");
    ann.Wait(1);
    EXPECT_TRUE(ann.Sees("Optional"));
    EXPECT_TRUE(
        ann.Sees("On: the per-vertex calculations are made once and kept with the object. Off: they are made "
                 "when it wakes, which may pause for large meshes."));
    ann.Screenshot("edit-mode-inspector");

    ann.Use();
    const Ref<Camera> editing = Camera::Main();
    Orvane::GamemodeManager::Instance()->ChangeGamemode(Orvane::GamemodeManager::Gamemode::Default);
    ann.Wait(0.2);
    ann.Use();
    ASSERT_TRUE(Camera::Main());
    EXPECT_NE(Camera::Main(), editing) << "the player's own view comes back";
}

}  // namespace
}  // namespace support
