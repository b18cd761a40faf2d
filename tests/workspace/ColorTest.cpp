/*
 * Checks that a colour set on a placed object reaches the other peer, is stored, greets a later
 * visitor and gives way to the first colour once its property is removed. A second test covers an
 * object that was never spawned.
 */
#include "support/workspace/WorkspaceRoom.h"
#include "workspace/objects/OrvaneColorProperty.h"

namespace Orvane {
namespace {

class Colours : public testing::Test, public WorkspaceRoom {
protected:
    // Reads the renderer's material, so the tests compare what is drawn and not just the
    // property's value. Expects the peer to have a workspace object.
    static Color Shown(TestPeer& peer) {
        peer.Use();
        return FindFirst<WorkspaceObject>()->GetComponent<MeshRenderer>()->OwnMaterial()->GetColor();
    }
};

TEST_F(Colours, ARecolouredObjectLooksTheSameEverywhereAndAfterASave) {
    TestPeer& ann = Enter();
    TestPeer& bob = Enter();
    const auto cube = Place(ann, {0, 0, 1});
    ann.Use();
    const Color original = Shown(ann);
    const Color red{0.9f, 0.1f, 0.1f, 1};
    ann.Use();
    cube->Owner().AddComponent<OrvaneColorProperty>()->SetColor(red);
    session.Step(10);
    EXPECT_EQ(Shown(ann), red);
    EXPECT_EQ(Shown(bob), red);
    bob.Use();
    EXPECT_TRUE(FindFirst<WorkspaceObject>()->hasColorProperty.Get());

    // With both peers gone, the newcomer can get the colour only from what was stored.
    Leave(bob);
    Leave(ann);
    EXPECT_EQ(Stored().at(0).color, red);
    TestPeer& cem = Enter();
    session.Step(10);
    EXPECT_EQ(Shown(cem), red);

    cem.Use();
    FindFirst<WorkspaceObject>()->GetComponent<OrvaneColorProperty>()->Remove();
    session.Step(10);
    cem.Use();
    EXPECT_EQ(Shown(cem), original);
    cem.Use();
    EXPECT_FALSE(FindFirst<WorkspaceObject>()->hasColorProperty.Get());
}

TEST_F(Colours, AnObjectThatIsNotSpawnedIgnoresAColour) {
    TestPeer& ann = Enter();
    ann.Use();
    const auto loose = Instantiate(LoadAsset<Template>("workspace/MediaCenter/Primitives/Cube"));
    const auto object = loose->GetComponent<WorkspaceObject>();
    object->SetColor(Color::red);
    EXPECT_FALSE(object->IsSpawned());
    EXPECT_NO_THROW(object->OnColorPropertyRemoved());
}

}  // namespace
}  // namespace Orvane
