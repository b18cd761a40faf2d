/*
 * Turns the public vertex lists into the state that is drawn. `Commit` checks the lists, then
 * fixes the parts to draw, the bounds and the bone boxes; later edits to the lists do not reach
 * these until it runs again. Loading and copying both end in `Commit`.
 */
#include "engine/render/Mesh.h"

namespace engine {

void Mesh::Describe(Type<Mesh>& type) {
    type.Field("positions", &Mesh::positions);
    type.Field("normals", &Mesh::normals);
    type.Field("uvs", &Mesh::uvs);
    type.Field("colors", &Mesh::colors);
    type.Field("indices", &Mesh::indices);
}

void Mesh::OnLoaded() {
    if (normals.empty()) ComputeNormals();
    Commit();
}

void Mesh::Clear() {
    const auto clear = [](auto&... lists) { (lists.clear(), ...); };
    clear(positions, normals, uvs, colors, extras[0], extras[1], extras[2], smoothNormals, indices, parts, joints,
          weights, inverseBindMatrices, blendShapes, drawnParts);
    committedIndices = 0;
}

Shared<Mesh> Mesh::Copy() const {
    auto copy = std::make_shared<Mesh>();
    // Takes only the source data, since `Commit` derives the rest. A new public list must be named
    // here and in `Clear`.
    const auto take = [&](auto... members) { (((*copy).*members = this->*members), ...); };
    take(&Mesh::positions, &Mesh::normals, &Mesh::uvs, &Mesh::colors, &Mesh::extras, &Mesh::smoothNormals,
         &Mesh::indices, &Mesh::parts, &Mesh::joints, &Mesh::weights, &Mesh::inverseBindMatrices, &Mesh::blendShapes,
         &Mesh::facesCamera);
    copy->Commit();
    return copy;
}

void Mesh::ComputeNormals() {
    // Sized before `Check`, which would otherwise reject old normals of another length. `Check` in
    // turn keeps the indices below within `positions`.
    normals.assign(positions.size(), {});
    Check();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
        // The cross product is twice as long as the triangle's area, so large triangles weigh
        // more: right-angled legs of 1 add a length of 1, legs of 2 add 4.
        const Vec3 area = Cross(b - a, c - a);
        for (std::size_t corner = i; corner < i + 3; ++corner) normals[indices[corner]] += area;
    }
    // Not `Normalized`, which takes the tiny areas of a fine mesh for zero.
    for (Vec3& normal : normals) normal = normal.Length() > 0 ? normal / normal.Length() : Vec3::up;
}

void Mesh::Commit() {
    // All this comes before `Check` can throw, so a rejected mesh has a new revision and no parts
    // left to draw.
    ++revision;
    drawnParts.clear();
    committedIndices = 0;
    Check();
    // `Whole` reads this count, so it must be set before the next line.
    committedIndices = static_cast<std::uint32_t>(indices.size());
    if (!indices.empty()) drawnParts = parts.empty() ? std::vector{Whole()} : parts;

    // Starting from the first vertex keeps the origin out of the box: x from 5 to 7 must not
    // become 0 to 7. An empty mesh gets a point at the origin.
    Vec3 low = positions.empty() ? Vec3() : positions.front(), high = low;
    for (const Vec3 position : positions) {
        low = Min(low, position);
        high = Max(high, position);
    }
    bounds = Bounds::Between(low, high);
    MeasureBones();
}

int Mesh::FindBlendShape(std::string_view name) const {
    const auto found = std::ranges::find(blendShapes, name, &BlendShape::name);
    return found == blendShapes.end() ? -1 : static_cast<int>(found - blendShapes.begin());
}

void Mesh::Check() const {
    const auto fit = [&](const auto&... lists) { return ((lists.empty() || lists.size() == positions.size()) && ...); };
    // `fit` lets an empty list pass, so joints without weights need the separate comparison.
    if (!fit(normals, uvs, colors, extras[0], extras[1], extras[2], smoothNormals, joints, weights) ||
        joints.size() != weights.size() ||
        !std::ranges::all_of(blendShapes, [&](const auto& shape) { return fit(shape.positions, shape.normals); })) {
        throw Error("The vertex lists of a mesh differ in length");
    }
    if (indices.size() % 3 != 0) throw Error("A mesh has {} indices, which are not whole triangles", indices.size());
    for (const std::uint32_t index : indices) {
        if (index >= positions.size()) throw Error("A mesh of {} vertices uses vertex {}", positions.size(), index);
    }
    for (const Part& part : parts) {
        // Widened before adding, because 4294967295 + 3 in 32 bits would wrap to 2 and pass.
        if (std::size_t(part.firstIndex) + part.indexCount > indices.size()) {
            throw Error("A part of a mesh reaches beyond its indices");
        }
    }
    if (inverseBindMatrices.size() > maxBones) throw Error("A mesh has more than {} bones", maxBones);
    // All four joints must name a real bone, even those with zero weight.
    for (const Joints& four : joints) {
        if (std::ranges::max(four) >= inverseBindMatrices.size()) throw Error("A mesh uses a bone that it lacks");
    }
}

// Relies on `Check` for joints in range and equally long lists. A bone that moves no vertex keeps
// an empty optional.
void Mesh::MeasureBones() {
    boneBounds.assign(inverseBindMatrices.size(), std::nullopt);
    for (std::size_t vertex = 0; vertex < joints.size(); ++vertex) {
        for (int i = 0; i < 4; ++i) {
            // An unused slot must not stretch the box of the bone it happens to name.
            if (weights[vertex][i] <= 0) continue;
            const Vec3 point = inverseBindMatrices[joints[vertex][i]].TransformPoint(positions[vertex]);
            auto& box = boneBounds[joints[vertex][i]];
            if (!box) box = Bounds{point, {}};
            box->Include(point);
        }
    }
}

}  // namespace engine
