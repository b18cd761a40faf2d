/*
 * Loads shapes as JSON through a test engine and checks the meshes that come out: their volume,
 * their split into parts by material, and the refusal of impossible measures. Meshes come from
 * Make, and Volume reduces a mesh's triangles to one signed number to compare.
 */
#include "engine/render/shapes/Shapes.h"

#include "support/render/Stage.h"

namespace engine {
namespace {

class Shapes : public testing::Test {
protected:
    // An Error thrown while the object is added passes straight through, which the test of refused
    // measures relies on.
    Shared<Mesh> Make(std::string_view fields) {
        return engine.Add(fmt::format(R"({{ "MeshRenderer": {{ "mesh": {{ {} }} }} }})", fields))
            ->GetComponent<MeshRenderer>()
            ->mesh;
    }

    /// Measured from a point off to the side, so it is right only if the surface is closed and faces outwards.
    static float Volume(const Mesh& mesh) {
        // Each triangle adds the signed volume of the tetrahedron it spans with the origin, so one
        // that faces inwards subtracts.
        double volume = 0;
        const auto corner = [&](std::size_t i) { return mesh.positions[mesh.indices[i]] + Vec3{3, 5, 7}; };
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3)
            volume += Dot(corner(i), Cross(corner(i + 1) - corner(i), corner(i + 2) - corner(i))) / 6;
        return static_cast<float>(volume);
    }

    TestEngine engine{RegisterRender};
};

TEST_F(Shapes, EachIsAClosedSolidOfTheRightVolume) {
    // The box of size 2 expects its radius of 5 to be cut to 1, which leaves a ball. The capsule's
    // height of 4 includes both caps, so its cylinder is 2 long. The two outlines run in opposite
    // directions, and both solids must face outwards. The tube's rounded corner trades 2 units of
    // path for pi / 2, giving 0.04 * pi * 17.57. Three boxes mirrored in x and z make twelve.
    const std::pair<const char*, float> cases[] = {
        {R"("type": "BoxMesh", "size": [1, 2, 3])", 6},
        {R"("type": "BoxMesh", "size": 2, "radius": 5)", 4 * pi / 3},
        {R"("type": "CylinderMesh", "radius": 1, "height": 2, "bevel": 0.02)", 2 * pi},
        {R"("type": "CylinderMesh", "radius": 1, "topRadius": 0, "height": 3)", pi},
        {R"("type": "SphereMesh", "radius": 1)", 4 * pi / 3},
        {R"("type": "CapsuleMesh", "radius": 1, "height": 4)", 4 * pi / 3 + 2 * pi},
        {R"("type": "TorusMesh", "radius": 2, "tubeRadius": 0.5)", pi * pi},
        {R"("type": "LatheMesh", "profile": [[0, 0], [2, 0], [2, 2], [1, 2], [1, 1], [0, 1]])", 7 * pi},
        {R"("type": "ExtrusionMesh", "depth": 2, "outline": [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0], [1, 0]])",
         6},
        {R"("type": "ExtrusionMesh", "depth": 2, "bevel": 0.05, "rounding": 0.1, "outline": [[0, 0], [2, 0], [2, 1], [0, 1]])",
         4},
        {R"("type": "TubeMesh", "radius": 0.2, "rounding": 1, "segments": 32, "path": [[0, 0, 0], [0, 9, 0], [9, 9, 0]])",
         0.7f * pi},
        {R"("type": "MergedMesh", "pieces": [{ "mesh": { "type": "BoxMesh" }, "position": 2, "count": 3, "mirror": "xz" }])",
         12},
    };
    for (const auto& [fields, volume] : cases) EXPECT_NEAR(Volume(*Make(fields)), volume, volume * 0.06f) << fields;
}

TEST_F(Shapes, MergedPiecesAreSortedIntoPartsByMaterial) {
    const auto mesh = Make(R"("type": "MergedMesh", "pieces": [
        { "mesh": { "type": "QuadMesh" }, "material": 1, "position": [0, 0, 4], "count": 2, "turn": [0, 90, 0] },
        { "mesh": { "type": "BoxMesh" } }])");
    ASSERT_EQ(mesh->parts.size(), 2u);
    // The box names no material and still precedes material 1: 12 triangles make 36 indices, and
    // two quads make 12.
    EXPECT_EQ(mesh->parts[0].indexCount, 36u);
    EXPECT_EQ(mesh->parts[1].indexCount, 12u);
    // The last index belongs to the second quad, whose turn about y carries (0, 0, 4) to (4, 0,
    // 0).
    EXPECT_NEAR(mesh->positions[mesh->indices.back()].x, 4, 1e-4);
}

TEST_F(Shapes, MeasuresThatDescribeNoShapeAreRefused) {
    for (const char* fields : {
             R"("type": "BoxMesh", "size": [1, 0, 1])",
             R"("type": "SphereMesh", "segments": 2000000000)",
             R"("type": "LatheMesh", "profile": [[1, 1], [1, 1]])",
             R"("type": "TubeMesh", "path": [])",
             R"("type": "ExtrusionMesh", "outline": [[0, 0], [1, 1]])",
             R"("type": "MergedMesh", "pieces": [{ "mesh": { "type": "SphereMesh" }, "count": 9000 }])",
             R"("type": "MergedMesh", "pieces": [{ "mesh": { "type": "BoxMesh" }, "mirror": "w" }])",
         })
        EXPECT_THROW(Make(fields), Error) << fields;
}

}  // namespace
}  // namespace engine
