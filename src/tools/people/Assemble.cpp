/*
 * Builds one person's head and body as two coloured, skinned surfaces and works out how the head's
 * vertices move in three expressions. Head pieces are modelled around their own origin, so they
 * are first scaled and moved onto the shoulders. Merging then drops buried triangles, darkens
 * creases and assigns bones. The expression offsets come last, because they are measured against
 * the vertices of the merged head.
 */
#include "tools/people/Assemble.h"

#include "tools/people/Body.h"

namespace tools {
namespace {

/// An eye turns less than its bone, so that the iris stays between the lids wherever the bone looks.
constexpr float eyeFollow = 0.26f;

// The paint and the solid still expect head coordinates, so both are wrapped to map a point back
// first. The solid's distance is then multiplied by headScale, which keeps it comparable with the
// body's solids.
Piece OnShoulders(Piece piece) {
    const auto toHead = [](Vec3 p) { return (p - headCentre) / headScale; };
    for (Vec3& position : piece.surface.positions) position = headCentre + position * headScale;
    piece.paint = [=, paint = piece.paint](Vec3 p) { return paint(toHead(p)); };
    if (piece.solid) piece.solid = [=, solid = piece.solid](Vec3 p) { return solid(toHead(p)) * headScale; };
    if (piece.bone.empty()) piece.bone = "Head";
    return piece;
}

// Returns 1 where no solid is nearer than that or the span holds none. `except` is matched by
// address, so it must point into the same span.
float Nearest(std::span<const Piece> pieces, Vec3 point, const Piece* except = nullptr) {
    float distance = 1;
    for (const Piece& piece : pieces)
        if (piece.solid && &piece != except) distance = std::min(distance, piece.solid(point));
    return distance;
}

/// 0 in the open, 1 deep in a crease.
float Occlusion(std::span<const Piece> pieces, Vec3 point, Vec3 normal) {
    float sum = 0;
    // Over an open flat surface the distance equals the reach, so the term is 0.85 - 1 and clamps
    // to 0. Where the distance is half the reach, it is 0.35.
    for (float reach : {0.01f, 0.022f})
        sum += std::clamp(0.85f - Nearest(pieces, point + normal * reach) / reach, 0.f, 1.f);
    return sum / 2;
}

/// The piece's triangles, without those that lie well inside its neighbours.
std::vector<uint32_t> VisibleTriangles(const Piece& piece, std::span<const Piece> neighbours) {
    const Surface& surface = piece.surface;
    // The hairline is too steep a field to tell how deep the skull lies under it.
    if (!piece.solid || piece.bone == "Head") return surface.indices;
    const auto covered = [&](Vec3 point) { return Nearest(neighbours, point, &piece) < -0.009f; };
    std::vector<bool> hidden;
    for (Vec3 position : surface.positions) hidden.push_back(covered(position));
    std::vector<uint32_t> visible;
    for (size_t i = 0; i < surface.indices.size(); i += 3) {
        const uint32_t a = surface.indices[i], b = surface.indices[i + 1], c = surface.indices[i + 2];
        // The middle is tested too, so that a triangle with buried corners stays if it spans an
        // opening.
        if (hidden[a] && hidden[b] && hidden[c] &&
            covered((surface.positions[a] + surface.positions[b] + surface.positions[c]) / 3.f))
            continue;
        visible.insert(visible.end(), {a, b, c});
    }
    return visible;
}

Influences InfluencesOf(const Piece& piece, Vec3 point, const Skeleton& skeleton) {
    if (piece.bone.empty()) return skeleton.InfluencesAt(point);
    const auto bone = uint16_t(skeleton.IndexOf(piece.bone)), head = uint16_t(skeleton.IndexOf("Head"));
    return bone == head ? Influences{{head}} : Influences{{head, bone}, {1 - eyeFollow, eyeFollow}};
}

/// Pieces that are no solid keep all their vertices, in order.
Skin Merge(std::span<const Piece> pieces, std::span<const Piece> shading, const Skeleton& skeleton) {
    Skin skin;
    for (const Piece& piece : pieces) {
        const auto triangles = VisibleTriangles(piece, pieces);
        // Starts as a flag for the vertices to keep; a kept entry is then overwritten with its
        // index in the merged surface.
        std::vector<uint32_t> placed(piece.surface.positions.size(), piece.solid ? 0 : 1);
        for (uint32_t index : triangles) placed[index] = 1;
        for (size_t i = 0; i < placed.size(); ++i) {
            if (!placed[i]) continue;
            const Vec3 point = piece.surface.positions[i], normal = piece.surface.normals[i];
            const float shade = piece.shaded ? Occlusion(shading, point, normal) : 0;
            placed[i] = skin.surface.AddVertex(point, normal, Vec2());
            skin.colours.push_back(piece.paint(point) * LerpUnclamped(Vec3::one, {0.66f, 0.58f, 0.58f}, shade));
            skin.influences.push_back(InfluencesOf(piece, point, skeleton));
        }
        for (uint32_t index : triangles) skin.surface.indices.push_back(placed[index]);
    }
    return skin;
}

/// The face comes first among the head's vertices.
std::vector<Vec3> Movement(const Person& person, const Skin& head, Expression expression) {
    std::vector<Vec3> offsets;
    // The size of offsets doubles as the index of the current head vertex. That works because face
    // pieces have no solid, so Merge keeps all their vertices, and their grids have the same size
    // in every expression.
    for (const Piece& piece : FacePieces(person, expression))
        for (Vec3 position : OnShoulders(piece).surface.positions)
            offsets.push_back(position - head.surface.positions[offsets.size()]);
    offsets.resize(head.surface.positions.size(), Vec3::zero);
    return offsets;
}

}  // namespace

Likeness Assemble(const Person& person, const Skeleton& skeleton, Moulds& moulds) {
    std::vector<Piece> head = FacePieces(person, {});
    head.push_back(SkinPiece(person, moulds));
    std::ranges::move(HairPieces(person, moulds), std::back_inserter(head));
    for (Piece& piece : head) piece = OnShoulders(std::move(piece));

    std::vector<Piece> body = BodyPieces(person, skeleton, moulds), bodyAndSkull = body;
    // The skull may darken the clothes beside it, but it adds no vertices to the body and hides
    // none of its triangles.
    bodyAndSkull.push_back(OnShoulders(SkinPiece(person, moulds)));

    Likeness likeness{Merge(head, head, skeleton), Merge(body, bodyAndSkull, skeleton), {}};
    likeness.blendShapes = {{"eyeBlinkLeft", Movement(person, likeness.head, {.leftBlink = 1})},
                            {"eyeBlinkRight", Movement(person, likeness.head, {.rightBlink = 1})},
                            {"mouthOpen", Movement(person, likeness.head, {.mouthOpen = 1})}};
    return likeness;
}

}  // namespace tools
