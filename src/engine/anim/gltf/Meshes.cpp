/*
 * Builds one mesh from all triangle primitives of a glTF mesh. ReadMesh gives each primitive its
 * own PrimitiveReader, which appends vertices, blend shapes, indices and one part to the shared
 * mesh. An optional vertex list is either empty or as long as the positions once a primitive is
 * done, and later primitives rely on that. Positions and directions are mirrored on the way in,
 * and the triangle winding is reversed to match. Memory is charged to the document before the
 * larger lists grow.
 */
#include <numeric>

#include "engine/anim/gltf/Document.h"
#include "engine/anim/gltf/Gltf.h"

namespace engine::gltf {
namespace {

// The order matters: ReadMesh rejects modes above Fan and skips those below Triangles.
enum Mode { Triangles = 4, Strip = 5, Fan = 6 };

/// Indices pass through floats, which count exactly up to here.
constexpr std::size_t maxVertices = 1 << 24;
// Holds for each primitive, and so for the mesh too, which takes the largest count among them.
constexpr std::size_t maxBlendShapes = 256;

/// Appends one primitive to a mesh.
class PrimitiveReader {
public:
    PrimitiveReader(Document& document, const Json& primitive, ModelData::Mesh& mesh)
        : document(document),
          primitive(primitive),
          attributes(primitive["attributes"]),
          mesh(mesh),
          first(mesh.positions.size()) {}

    // Settles the corners and `sources` first, since every list that follows is sized by
    // `sources`. Attributes come before flat normals, which are computed from the mirrored
    // positions.
    void Read(std::size_t mode) {
        vertexCount = Size(document.Get("accessors", attributes["POSITION"]).At("count"));
        if (vertexCount > maxVertices) throw Error("a mesh has too many vertices");
        std::vector<std::uint32_t> corners = Corners(mode);
        // Without normals the faces are flat, so that no two of them share a vertex.
        const bool flat = !attributes.Find("NORMAL");
        // For flat faces each corner becomes a vertex of its own. Corners 0 2 1 1 2 3 move into
        // `sources`, and the corners become 0 1 2 3 4 5, so four vertices turn into six. Otherwise
        // `sources` just counts up and vertices stay shared.
        sources = flat ? std::exchange(corners, Sequence(corners.size())) : Sequence(vertexCount);
        // Fewer than three indices make no triangle. Leaving here, before any list has grown,
        // keeps the mesh's lists equal in length.
        if (corners.empty()) return;

        ReadAttributes();
        ReadBlendShapes();
        if (flat) AddFlatNormals();
        const Json& material = primitive["material"];
        // The part starts where the index list ends now, so it has to be added before the indices.
        mesh.parts.push_back(
            {static_cast<std::uint32_t>(mesh.indices.size()), static_cast<std::uint32_t>(corners.size()),
             material.IsNull() ? ModelData::none : static_cast<int>(document.Index("materials", material))});
        // Corners count from this primitive's first vertex, but the mesh needs its own numbering:
        // with 100 vertices before it, corner 2 becomes 102.
        for (std::uint32_t corner : corners) mesh.indices.push_back(static_cast<std::uint32_t>(first) + corner);
    }

private:
    std::vector<std::uint32_t> Sequence(std::size_t count) {
        document.Spend(count * sizeof(std::uint32_t));
        std::vector<std::uint32_t> numbers(count);
        std::iota(numbers.begin(), numbers.end(), 0);
        return numbers;
    }

    // Without an index accessor the vertices are taken in the order they are stored.
    std::vector<std::uint32_t> Indices() {
        if (!primitive.Find("indices")) return Sequence(vertexCount);
        std::vector<std::uint32_t> indices;
        for (float index : document.Accessor(primitive["indices"], 1, 1).values) {
            // With four vertices, 3 is the last index that passes. `sources` may later use these
            // numbers to look up attributes.
            if (index < 0 || index >= static_cast<float>(vertexCount)) throw Error("a vertex index is out of range");
            indices.push_back(static_cast<std::uint32_t>(index));
        }
        return indices;
    }

    /// Three a triangle, reversed because the positions are mirrored.
    std::vector<std::uint32_t> Corners(std::size_t mode) {
        const auto indices = Indices();
        // Bytes for the corners: a list keeps one 4-byte corner for each index, while strips and
        // fans make up to three.
        document.Spend(indices.size() * (mode == Triangles ? 4 : 12));
        std::vector<std::uint32_t> corners;
        // The bound drops one or two leftover indices of a list and handles an empty one without
        // wrapping below zero.
        for (std::size_t i = 0; i + 2 < indices.size(); i += mode == Triangles ? 3 : 1) {
            // Every other triangle of a strip winds the other way, so its last two corners trade
            // places. Indices 0 1 2 3 give 0 2 1 and 1 2 3 as a strip, but 0 2 1 and 0 3 2 as a
            // fan.
            const std::size_t odd = mode == Strip ? i % 2 : 0;
            corners.insert(corners.end(), {indices[mode == Fan ? 0 : i], indices[i + 2 - odd], indices[i + 1 + odd]});
        }
        return corners;
    }

    /// Primitives before this one that lacked the attribute get `filler`.
    template <class T>
    void Append(const Json& accessor, std::size_t minWidth, std::size_t maxWidth, std::vector<T>& list, T filler,
                auto convert) {
        // A list stays empty until some primitive has the attribute. From then on it must grow
        // with each primitive, even one that lacks it.
        if (accessor.IsNull() && list.empty()) return;
        document.Spend((first + sources.size() - list.size()) * sizeof(T));
        // If 100 vertices came before without colors and this primitive has 20 with them, the list
        // grows to 120: the first 100 keep the filler and the rest are converted below.
        list.resize(first + sources.size(), filler);
        if (accessor.IsNull()) return;
        const Numbers numbers = document.Accessor(accessor, minWidth, maxWidth);
        // Together with the index check this keeps each entry of `sources` inside the accessor.
        if (numbers.Count() != vertexCount) throw Error("a mesh's attributes differ in length");
        for (std::size_t i = 0; i < sources.size(); ++i)
            list[first + i] = convert(numbers.Vector(sources[i]), numbers.width);
    }

    // Also serves blend shape offsets, as mirroring an offset works the same as mirroring a point.
    void AppendVectors(const Json& accessor, std::vector<Vec3>& list) {
        Append(accessor, 3, 3, list, Vec3(), [](Vec4 v, std::size_t) { return Mirror(v.XYZ()); });
    }

    void ReadAttributes() {
        AppendVectors(attributes["POSITION"], mesh.positions);
        AppendVectors(attributes["NORMAL"], mesh.normals);
        Append(attributes["TEXCOORD_0"], 2, 2, mesh.uvs, Vec2(), [](Vec4 v, std::size_t) { return Vec2{v.x, v.y}; });
        Append(attributes["COLOR_0"], 3, 4, mesh.colors, Color::white,
               [](Vec4 v, std::size_t width) { return FromLinear({v.x, v.y, v.z, width == 4 ? v.w : 1}); });
        // Keeps both lists equally long, which the loop over joints at the end of this method
        // needs.
        if (attributes["JOINTS_0"].IsNull() != attributes["WEIGHTS_0"].IsNull())
            throw Error("a mesh has joints or weights, but not both");
        Append(attributes["JOINTS_0"], 4, 4, mesh.joints, {}, [](Vec4 v, std::size_t) {
            const auto joint = [](float value) { return static_cast<std::uint16_t>(Clamp(value, 0, 0xFFFF)); };
            return std::array{joint(v.x), joint(v.y), joint(v.z), joint(v.w)};
        });
        Append(attributes["WEIGHTS_0"], 4, 4, mesh.weights, Vec4{1}, [](Vec4 v, std::size_t) {
            // Negative weights count as zero and the rest are scaled to add up to 1: 2, -1, 1, 1
            // becomes 0.5, 0, 0.25, 0.25. A sum near zero gets the filler instead of a division by
            // it.
            for (int i = 0; i < 4; ++i) v[i] = std::max(v[i], 0.f);
            const float sum = v.x + v.y + v.z + v.w;
            return sum > 1e-6f ? v * (1 / sum) : Vec4{1};
        });
        // Exporters leave any number where the weight is zero.
        for (std::size_t vertex = first; vertex < mesh.joints.size(); ++vertex)
            for (int i = 0; i < 4; ++i)
                if (mesh.weights[vertex][i] == 0) mesh.joints[vertex][i] = 0;
    }

    void ReadBlendShapes() {
        const auto targets = Document::Elements(primitive["targets"]);
        if (targets.size() > maxBlendShapes) throw Error("a mesh has too many blend shapes");
        mesh.blendShapes.resize(std::max(mesh.blendShapes.size(), targets.size()));
        const Json absent;
        // Goes over all shapes of the mesh, not just this primitive's. Shapes that this primitive
        // lacks read as null and are padded with zero offsets where they already hold data.
        for (std::size_t i = 0; i < mesh.blendShapes.size(); ++i) {
            const Json& target = i < targets.size() ? targets[i] : absent;
            AppendVectors(target["POSITION"], mesh.blendShapes[i].positions);
            AppendVectors(target["NORMAL"], mesh.blendShapes[i].normals);
        }
    }

    // Relies on Read having given each triangle three vertices in a row. Mirroring and reversed
    // winding cancel out in the cross product, so the normals keep facing the side they had in the
    // document. A triangle without area gets an upward normal, which avoids dividing by zero.
    void AddFlatNormals() {
        document.Spend(sources.size() * sizeof(Vec3));
        mesh.normals.resize(mesh.positions.size());
        for (std::size_t i = first; i < mesh.positions.size(); i += 3) {
            const Vec3* corner = &mesh.positions[i];
            const Vec3 area = Cross(corner[1] - corner[0], corner[2] - corner[0]);
            const float size = std::hypot(area.x, area.y, area.z);
            std::fill_n(&mesh.normals[i], 3, size > 0 ? area / size : Vec3::up);
        }
    }

    Document& document;
    const Json& primitive;
    const Json& attributes;
    ModelData::Mesh& mesh;
    // `first` is the number of vertices the mesh had before this primitive.
    std::size_t first, vertexCount = 0;
    std::vector<std::uint32_t> sources;  ///< For each new vertex, its place in the accessors.
};

}  // namespace

ModelData::Mesh ReadMesh(Document& document, const Json& source) {
    ModelData::Mesh mesh{.name = Name(source["name"], "Mesh")};
    for (const Json& primitive : source.At("primitives").AsArray()) {
        const std::size_t mode = Size(primitive["mode"], Triangles);
        if (mode > Fan) throw Error("unknown primitive mode {}", mode);
        // Points and lines, modes 0 to 3, are skipped without an error, and so are primitives
        // without positions.
        if (mode >= Triangles && primitive.At("attributes").Find("POSITION"))
            PrimitiveReader(document, primitive, mesh).Read(mode);
    }
    const auto names = Document::Elements(source["extras"]["targetNames"]);
    for (std::size_t i = 0; i < mesh.blendShapes.size(); ++i) {
        ModelData::BlendShape& shape = mesh.blendShapes[i];
        // Shapes without a name in the extras are called by their index.
        shape.name = i < names.size() ? Name(names[i], std::to_string(i)) : std::to_string(i);
        document.Spend((mesh.positions.size() - shape.positions.size()) * sizeof(Vec3));
        // A shape that never had positions, such as one with normals only, gets zero offsets here.
        // Its normals may stay empty.
        shape.positions.resize(mesh.positions.size());
    }
    return mesh;
}

}  // namespace engine::gltf
