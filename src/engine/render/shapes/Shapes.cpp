/*
 * Turns shape descriptions into meshes. ShapeMesh passes the result of Build to Fill, while
 * MergedMesh gathers transformed copies of other meshes, grouped by material, into one surface
 * with a part for each material. The Describe functions list the fields that these steps read.
 */
#include "engine/render/shapes/Shapes.h"

#include "engine/scene/Registry.h"

namespace engine {
namespace {

constexpr std::size_t maxMergedVertices = 1'000'000;
constexpr int maxMaterials = 32, maxCopies = 10'000;

// Replaces the vertex and index arrays and commits last, when they are complete. Parts are left as
// they are, so a caller that wants them sets them beforehand.
void Fill(Mesh& mesh, Surface surface) {
    mesh.positions = std::move(surface.positions);
    mesh.normals = std::move(surface.normals);
    mesh.uvs = std::move(surface.uvs);
    mesh.indices = std::move(surface.indices);
    mesh.Commit();
}

void AddCopies(Surface& merged, const MergedMesh::Piece& piece) {
    if (piece.mirror.size() > 3 || piece.mirror.find_first_not_of("xyz") != std::string::npos)
        throw Error("\"mirror\" takes the letters x, y and z");
    // Checked before the size below, which multiplies by the count.
    if (piece.count < 1 || piece.count > maxCopies) throw Error("\"count\" must be 1 to {}", maxCopies);
    const Mesh& mesh = *piece.mesh;
    // Each mirror letter doubles the copies: 1000 vertices, a count of 10 and "xz" make 40000. A
    // sixth of the indices is counted if that is more, so a mesh with few vertices but many
    // triangles is limited too. The check comes before the copies take up memory.
    if (merged.positions.size() +
            (std::max(mesh.positions.size(), mesh.indices.size() / 6) * piece.count << piece.mirror.size()) >
        maxMergedVertices)
        throw Error("the merged mesh is too large");

    Surface one{mesh.positions, mesh.normals, mesh.uvs, mesh.indices}, copies;
    // Meshes may lack normals or uvs; padding keeps these arrays in step with the positions once
    // surfaces are joined.
    one.normals.resize(one.positions.size());
    one.uvs.resize(one.positions.size());
    Quat turned;
    // The step is applied before the turn, so each copy's place is itself turned around the
    // origin. A position of (1, 0, 0), no step and a quarter turn around y set four copies in a
    // ring.
    for (int i = 0; i < piece.count; ++i, turned *= piece.turn)
        copies.Append(one, turned * (piece.position + piece.step * static_cast<float>(i)), turned * piece.rotation,
                      piece.scale);
    for (char axis : piece.mirror) {
        Vec3 flip = Vec3::one;
        // The letters were checked above, so the index is 0 to 2.
        flip[axis - 'x'] = -1;
        // Each letter mirrors everything so far, so "xz" yields four sets. The temporary copy
        // keeps Append from reading the surface that it is extending.
        copies.Append(Surface(copies), Vec3::zero, Quat::identity, flip);
    }
    merged.Append(copies);
}

}  // namespace

void RegisterShapes(Registry& registry) {
    registry.Add<BoxMesh, QuadMesh, CylinderMesh, SphereMesh, CapsuleMesh, TorusMesh, LatheMesh, ExtrusionMesh,
                 TubeMesh, MergedMesh>();
}

Shared<Mesh> MeshOf(Surface surface) {
    auto mesh = std::make_shared<Mesh>();
    Fill(*mesh, std::move(surface));
    return mesh;
}

void ShapeMesh::OnLoaded() {
    Fill(*this, Build());
}

void MergedMesh::OnLoaded() {
    int materials = 0;
    // This pass checks all pieces and finds the highest material before `parts` is touched.
    for (const Piece& piece : pieces) {
        if (!piece.mesh) throw Error("a piece needs a mesh");
        if (piece.material < 0 || piece.material >= maxMaterials)
            throw Error("\"material\" must be 0 to {}", maxMaterials - 1);
        materials = std::max(materials, piece.material + 1);
    }
    Surface merged;
    parts.clear();
    // Going through the pieces once per material keeps its indices in one run. A number that no
    // piece uses still gets an empty part, so with materials 0 and 2 the part at index 2 belongs
    // to material 2.
    for (int material = 0; material < materials; ++material) {
        const auto first = static_cast<std::uint32_t>(merged.indices.size());
        for (const Piece& piece : pieces)
            if (piece.material == material) AddCopies(merged, piece);
        parts.push_back({first, static_cast<std::uint32_t>(merged.indices.size()) - first});
    }
    Fill(*this, std::move(merged));
}

// As with the other shapes, the fields are the inputs; the arrays that Fill writes are not listed,
// being derived from them on loading.
void BoxMesh::Describe(Type<BoxMesh>& type) {
    type.Base<Asset>();
    type.Field("size", &BoxMesh::size);
    type.Field("radius", &BoxMesh::radius);
}

void QuadMesh::Describe(Type<QuadMesh>& type) {
    type.Base<Asset>();
    type.Field("size", &QuadMesh::size);
}

void CylinderMesh::Describe(Type<CylinderMesh>& type) {
    type.Base<Asset>();
    type.Field("radius", &CylinderMesh::radius);
    type.Field("topRadius", &CylinderMesh::topRadius);
    type.Field("height", &CylinderMesh::height);
    type.Field("bevel", &CylinderMesh::bevel);
    type.Field("segments", &CylinderMesh::segments);
}

void SphereMesh::Describe(Type<SphereMesh>& type) {
    type.Base<Asset>();
    type.Field("radius", &SphereMesh::radius);
    type.Field("segments", &SphereMesh::segments);
}

void CapsuleMesh::Describe(Type<CapsuleMesh>& type) {
    type.Base<Asset>();
    type.Field("radius", &CapsuleMesh::radius);
    type.Field("height", &CapsuleMesh::height);
    type.Field("segments", &CapsuleMesh::segments);
}

void TorusMesh::Describe(Type<TorusMesh>& type) {
    type.Base<Asset>();
    type.Field("radius", &TorusMesh::radius);
    type.Field("tubeRadius", &TorusMesh::tubeRadius);
    type.Field("segments", &TorusMesh::segments);
}

void LatheMesh::Describe(Type<LatheMesh>& type) {
    type.Base<Asset>();
    type.Field("profile", &LatheMesh::profile);
    type.Field("rounding", &LatheMesh::rounding);
    type.Field("segments", &LatheMesh::segments);
}

void ExtrusionMesh::Describe(Type<ExtrusionMesh>& type) {
    type.Base<Asset>();
    type.Field("outline", &ExtrusionMesh::outline);
    type.Field("depth", &ExtrusionMesh::depth);
    type.Field("bevel", &ExtrusionMesh::bevel);
    type.Field("rounding", &ExtrusionMesh::rounding);
}

void TubeMesh::Describe(Type<TubeMesh>& type) {
    type.Base<Asset>();
    type.Field("path", &TubeMesh::path);
    type.Field("radius", &TubeMesh::radius);
    type.Field("endRadius", &TubeMesh::endRadius);
    type.Field("rounding", &TubeMesh::rounding);
    type.Field("closed", &TubeMesh::closed);
    type.Field("segments", &TubeMesh::segments);
}

void MergedMesh::Describe(Type<MergedMesh>& type) {
    type.Base<Asset>();
    type.Field("pieces", &MergedMesh::pieces).Required();
}

// The limits on `material`, `count` and `mirror` are enforced when the merged mesh loads, not
// here.
void MergedMesh::Piece::Describe(Type<Piece>& type) {
    type.Field("mesh", &Piece::mesh).Required();
    type.Field("material", &Piece::material);
    type.Field("position", &Piece::position);
    type.Field("rotation", &Piece::rotation);
    type.Field("scale", &Piece::scale);
    type.Field("count", &Piece::count);
    type.Field("step", &Piece::step);
    type.Field("turn", &Piece::turn);
    type.Field("mirror", &Piece::mirror);
}

}  // namespace engine
