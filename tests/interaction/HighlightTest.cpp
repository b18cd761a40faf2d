/*
 * Checks highlighting through the materials on the renderer instead of a rendered picture. The
 * first test walks one item through marked, hovered and grabbed and back; the second looks at the
 * mesh data and material settings behind an outline.
 */
#include "BareHands.h"
#include "interaction/highlighting/HighlightController.h"

namespace Tavorin {
namespace {

using Highlights = BareHands;

TEST_F(Highlights, GrabbedComesBeforeHoveredAndHoveredBeforeMarked) {
    auto& highlight = AddItem<HighlightController>(R"(
        "Grabbable": {}, "MeshRenderer": { "mesh": { "type": "BoxMesh" }, "material": {} },
        "HighlightController": { "isMarked": true, "config": {
          "markedSettings": { "effectType": "Outline", "outlineConfig": { "outlineWidth": 1 } },
          "hoveredInteractableSettings": { "effectType": "Outline", "outlineConfig": { "outlineWidth": 2 } },
          "GrabbedSettings": { "effectType": "Highlight" } } })");
    const auto& materials = highlight.GetComponent<Renderer>()->materials;
    // An outline adds two materials to the item's own, with the width on the last. Another count
    // reads as 0. The widths 1 and 2 tell the marked settings from the hovered ones.
    const auto width = [&] { return materials.size() == 3 ? materials[2]->GetFloat("_OutlineWidth") : 0; };
    EXPECT_EQ(width(), 1);
    MoveHand(right, here);
    EXPECT_EQ(width(), 2);
    TakeByHand(*this, here);
    EXPECT_EQ(width(), 0);
    EXPECT_EQ(materials[0]->ShaderName(), shaders::Highlight);

    OpenHand(*this);
    MoveHand(right, Vec3::one);
    Wait(0.2);
    EXPECT_EQ(materials[0]->ShaderName(), shaders::Lit);
    EXPECT_EQ(width(), 1);
    highlight.SetEnabled(false);
    highlight.SetEnabled(true);
    // Disabling takes the outline's materials off again, and enabling leaves just the item's own
    // one.
    EXPECT_EQ(materials.size(), 1);
}

TEST_F(Highlights, SmoothNormalsPointOutOfACubesCorners) {
    const auto& cube = AddItem<MeshRenderer>(R"("MeshRenderer": { "mesh": { "type": "BoxMesh" } },
        "Outline": { "useSmoothNormals": true, "precomputeOutline": true, "outlineMode": "SilhouetteOnly" })");
    ASSERT_EQ(cube.mesh->smoothNormals.size(), cube.mesh->positions.size());
    // At a corner of a centred cube the smoothed normal lies on the diagonal, the same direction
    // as the corner's position.
    EXPECT_THAT(cube.mesh->smoothNormals[0], IsNear(cube.mesh->positions[0].Normalized(), 1e-4));
    EXPECT_EQ(cube.materials.back()->GetFloat("_OutlineWidth"), 0);
    EXPECT_EQ(cube.materials.back()->GetDepthTest(), DepthTest::Greater);
}

}  // namespace
}  // namespace Tavorin
