/*
 * Turns a ModelData into the bytes of a binary glTF file. One pass over the model grows two things
 * together: a JSON tree of lists, and a blob of vertex, index, matrix and image bytes that those
 * lists refer to by number. Positions, normals, rotations and matrices go through Mirror on the
 * way, which changes the handedness, so triangles are turned over to match. The JSON is dumped
 * last, once the blob has its final size.
 */
#include "tools/model/GlbWriter.h"

#include "engine/anim/gltf/Gltf.h"

namespace tools {
namespace {

using namespace engine;
using gltf::Mirror;

constexpr int none = ModelData::none;
// The codes that glTF borrows from OpenGL for the type of a component. Each must match the
// elements handed to AddAccessor, whose bytes are copied unchanged.
constexpr int unsignedShort = 5123, unsignedInt = 5125, float32 = 5126;
constexpr int vertexData = 34962, indexData = 34963;

Json ToJson(Vec3 v) {
    return Json::Array{v.x, v.y, v.z};
}

Json ToJson(Vec4 v) {
    return Json::Array{v.x, v.y, v.z, v.w};
}

// glTF takes linear factors from 0 to 1, so a channel that is brighter, as in a strong emission,
// is capped at 1. Alpha passes through as it is.
Vec4 Linear(Color color) {
    const Color linear = color.ToLinear();
    return {Clamp01(linear.r), Clamp01(linear.g), Clamp01(linear.b), linear.a};
}

// `values[0]` only names a type inside decltype and is never read, so an empty vector gives an
// empty result.
template <class T>
auto Converted(const std::vector<T>& values, auto convert) {
    std::vector<decltype(convert(values[0]))> result;
    for (const T& value : values) result.push_back(convert(value));
    return result;
}

std::string Word(std::size_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    return {reinterpret_cast<const char*>(&word), 4};
}

// The length written counts the padding: 5 bytes become 8. JSON is padded with spaces so that it
// still parses.
std::string Chunk(std::string_view type, std::string bytes, char padding) {
    bytes.resize((bytes.size() + 3) / 4 * 4, padding);
    return Word(bytes.size()).append(type).append(bytes);
}

// Good for one Write, as `root` and `binary` only ever grow.
class Writer {
public:
    std::string Write(const ModelData& model) {
        Json asset = Json::Members{{"version", "2.0"}, {"generator", "Orvane"}};
        if (!model.extras.IsNull()) asset.Set("extras", model.extras);
        root.Set("asset", asset);
        // Each item adds exactly one entry to the glTF list of its kind, in order, so the model's
        // own texture, material, mesh, skin and node indices can be written out unchanged.
        for (const auto& texture : model.textures) AddTexture(texture);
        for (const auto& material : model.materials) AddMaterial(material);
        for (const auto& mesh : model.meshes) AddMesh(mesh);
        for (const auto& skin : model.skins) AddSkin(skin);
        AddNodes(model.nodes);
        // Has to come after everything that stores bytes and before Dump. A model without binary
        // data gets neither a buffer nor a binary chunk.
        if (!binary.empty()) Add("buffers", Json::Members{{"byteLength", binary.size()}});

        std::string chunks = Chunk("JSON", root.Dump(), ' ');
        // The length is spelled out because a plain literal would end at its zero byte, and a
        // chunk type takes four bytes.
        if (!binary.empty()) chunks += Chunk({"BIN\0", 4}, binary, 0);
        return "glTF" + Word(2) + Word(12 + chunks.size()) + chunks;
    }

private:
    static std::size_t Append(Json& owner, std::string_view list, Json entry) {
        if (!owner.Find(list)) owner.Set(list, Json::Array());
        owner.Find(list)->Push(std::move(entry));
        return owner[list].AsArray().size() - 1;
    }

    std::size_t Add(std::string_view list, Json entry) { return Append(root, list, std::move(entry)); }

    // Views start on a multiple of 4: after 5 bytes the next one begins at 8. The offset must be
    // read after the padding and before the new bytes go in. A `target` of 0 leaves the key out.
    std::size_t AddView(std::string_view bytes, int target = 0) {
        binary.resize((binary.size() + 3) / 4 * 4);
        Json view = Json::Members{{"buffer", 0}, {"byteOffset", binary.size()}, {"byteLength", bytes.size()}};
        if (target) view.Set("target", target);
        binary += bytes;
        return Add("bufferViews", view);
    }

    // Copies the vector's memory as it lies, so T must hold exactly the components that `type` and
    // `component` describe, without gaps.
    template <class T>
    std::size_t AddAccessor(const std::vector<T>& values, const char* type, int component = float32,
                            int target = vertexData) {
        const std::size_t view =
            AddView({reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)}, target);
        return Add("accessors",
                   Json::Members{
                       {"bufferView", view}, {"componentType", component}, {"count", values.size()}, {"type", type}});
    }

    // The bounds are taken after mirroring, since they must describe the numbers as stored, and
    // glTF demands them for positions. An empty vector throws at `at(0)`, which is why normals are
    // tested before they get here.
    std::size_t AddVectors(const std::vector<Vec3>& vectors) {
        const auto mirrored = Converted(vectors, [](Vec3 v) { return Mirror(v); });
        Vec3 low = mirrored.at(0), high = low;
        for (Vec3 v : mirrored) low = Min(low, v), high = Max(high, v);
        const std::size_t index = AddAccessor(mirrored, "VEC3");
        Json& accessor = root.Find("accessors")->AsArray().back();
        accessor.Set("min", ToJson(low));
        accessor.Set("max", ToJson(high));
        return index;
    }

    void AddTexture(const ModelData::Texture& texture) {
        // The enum's value picks the entry, so this order must follow the order of its members.
        const int wrap = std::array{10497, 33071, 33648}[static_cast<std::size_t>(texture.wrap)];
        const auto image =
            Add("images", Json::Members{{"bufferView", AddView(EncodePng(texture.image))}, {"mimeType", "image/png"}});
        const auto sampler = Add(
            "samplers", Json::Members{{"wrapS", wrap}, {"wrapT", wrap}, {"magFilter", texture.smooth ? 9729 : 9728}});
        Add("textures", Json::Members{{"source", image}, {"sampler", sampler}});
    }

    void AddMaterial(const ModelData::Material& material) {
        const auto use = [](Json& owner, std::string_view key, int texture) {
            if (texture != none) owner.Set(key, Json::Members{{"index", texture}});
        };
        Json surface = Json::Members{{"baseColorFactor", ToJson(Linear(material.color))},
                                     {"metallicFactor", material.metallic},
                                     {"roughnessFactor", material.roughness}};
        use(surface, "baseColorTexture", material.colorTexture);
        use(surface, "metallicRoughnessTexture", material.metalRoughTexture);
        Json entry = Json::Members{
            {"name", material.name},
            {"pbrMetallicRoughness", surface},
            {"emissiveFactor", ToJson(Linear(material.emission).XYZ())},
            {"alphaMode", std::array{"OPAQUE", "MASK", "BLEND"}[static_cast<std::size_t>(material.alpha)]},
            {"doubleSided", material.doubleSided}};
        if (material.alpha == ModelData::Material::Alpha::Cutout) entry.Set("alphaCutoff", material.alphaCutoff);
        use(entry, "normalTexture", material.normalTexture);
        use(entry, "occlusionTexture", material.occlusionTexture);
        use(entry, "emissiveTexture", material.emissionTexture);
        Add("materials", entry);
    }

    Json AddAttributes(const ModelData::Mesh& mesh) {
        Json attributes = Json::Members{{"POSITION", AddVectors(mesh.positions)}};
        if (!mesh.normals.empty())
            attributes.Set("NORMAL", AddVectors(Converted(mesh.normals, [](Vec3 n) { return n.Normalized(); })));
        if (!mesh.uvs.empty()) attributes.Set("TEXCOORD_0", AddAccessor(mesh.uvs, "VEC2"));
        if (!mesh.colors.empty()) attributes.Set("COLOR_0", AddAccessor(Converted(mesh.colors, Linear), "VEC4"));
        if (!mesh.joints.empty()) attributes.Set("JOINTS_0", AddAccessor(mesh.joints, "VEC4", unsignedShort));
        if (!mesh.weights.empty()) attributes.Set("WEIGHTS_0", AddAccessor(mesh.weights, "VEC4"));
        return attributes;
    }

    void AddMesh(const ModelData::Mesh& mesh) {
        // The vertices are stored once: each part's primitive copies the references in `shared`
        // and adds only its own indices. `extras` stays null when there are no blend shapes.
        Json entry = Json::Members{{"name", mesh.name}}, shared = Json::Members{{"attributes", AddAttributes(mesh)}},
             extras;
        for (const auto& shape : mesh.blendShapes) {
            Json target = Json::Members{{"POSITION", AddVectors(shape.positions)}};
            // Not normalised, unlike the mesh's normals, because glTF reads these as offsets from
            // them.
            if (!shape.normals.empty()) target.Set("NORMAL", AddVectors(shape.normals));
            Append(shared, "targets", target);
            Append(extras, "targetNames", shape.name);
        }
        if (!extras.IsNull()) entry.Set("extras", extras);
        for (const auto& part : mesh.parts) {
            std::vector indices(mesh.indices.begin() + part.firstIndex,
                                mesh.indices.begin() + part.firstIndex + part.indexCount);
            // Mirroring turns each triangle inside out; swapping two corners, 0 1 2 into 0 2 1,
            // turns it back. The part's index count must be divisible by 3.
            for (std::size_t i = 0; i < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
            Json primitive = shared;
            primitive.Set("indices", AddAccessor(indices, "SCALAR", unsignedInt, indexData));
            if (part.material != none) primitive.Set("material", part.material);
            Append(entry, "primitives", primitive);
        }
        Add("meshes", entry);
    }

    // Bones are written as node indices, which holds because AddNodes keeps the model's order. The
    // target is 0, as these matrices are not vertex data.
    void AddSkin(const ModelData::Skin& skin) {
        const auto matrices = Converted(skin.inverseBindMatrices, [](const Mat4& matrix) { return Mirror(matrix); });
        Add("skins", Json::Members{{"joints", Json::Array(skin.bones.begin(), skin.bones.end())},
                                   {"inverseBindMatrices", AddAccessor(matrices, "MAT4", float32, 0)}});
    }

    // A parent must come before its children: it is looked up among the nodes already added, and
    // `at` throws when it is not there yet. With node 1 under node 0, the entry of node 0 receives
    // the child 1. Nodes without a parent become the roots of the single scene.
    void AddNodes(const std::vector<ModelData::Node>& nodes) {
        Json scene = Json::Members();
        for (const auto& node : nodes) {
            Json entry = Json::Members{{"name", node.name}};
            // Values that equal glTF's defaults are left out. Scale is not mirrored, as a
            // reflection does not change sizes along the axes.
            if (node.position != Vec3::zero) entry.Set("translation", ToJson(Mirror(node.position)));
            if (node.rotation != Quat::identity)
                entry.Set("rotation", ToJson(ToVec4(Mirror(node.rotation.Normalized()))));
            if (node.scale != Vec3::one) entry.Set("scale", ToJson(node.scale));
            if (node.mesh != none) entry.Set("mesh", node.mesh);
            if (node.skin != none) entry.Set("skin", node.skin);
            for (float weight : node.blendWeights) Append(entry, "weights", weight);
            const std::size_t index = Add("nodes", entry);
            if (node.parent == none)
                Append(scene, "nodes", index);
            else
                Append(root.Find("nodes")->AsArray().at(node.parent), "children", index);
        }
        root.Set("scene", Add("scenes", scene));
    }

    Json root;
    std::string binary;
};

}  // namespace

std::string WriteGlb(const ModelData& model) {
    return Writer().Write(model);
}

}  // namespace tools
