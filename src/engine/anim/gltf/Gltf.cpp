/*
 * Builds a `ModelData` from a glTF document. `Reader` loads materials and meshes first, then
 * places the nodes of one scene, attaches skins and finally converts the animations, and each
 * stage relies on the results of those before it. `placed` links the stages by turning a node's
 * index in the file into its index in the model. Positions, rotations and matrices are mirrored
 * along x on the way, and errors leave with the model's name in front.
 */
#include "engine/anim/gltf/Gltf.h"

#include <functional>
#include <map>
#include <set>

#include "engine/anim/gltf/Document.h"
#include "engine/core/Log.h"

namespace engine {
namespace gltf {
namespace {

// The depth limit, which `Roots` enforces, also bounds the recursion in `AddNode`.
constexpr std::size_t maxNodes = 20000, maxDepth = 128, maxBones = 256, maxTriangles = 20'000'000;
constexpr std::array supportedExtensions{"KHR_materials_emissive_strength",
                                         "KHR_materials_pbrSpecularGlossiness",
                                         "KHR_materials_unlit",
                                         "KHR_mesh_quantization",
                                         "KHR_texture_transform",
                                         "KHR_lights_punctual"};
constexpr int none = ModelData::none;

Mat4 MatrixFrom(const auto& number) {
    Mat4 matrix;
    // glTF lists a matrix column by column, so number 13, the y of the translation, lands in
    // `matrix[3][1]`.
    for (int i = 0; i < 16; ++i) matrix[i / 4][i % 4] = number(static_cast<std::size_t>(i));
    return Mirror(matrix);
}

// An estimate for the allowance: 1000 vertices with 2 blend shapes and 3000 indices count as 1000
// * (72 + 48) + 12000 = 132000 bytes.
std::size_t BytesOf(const ModelData::Mesh& mesh) {
    return mesh.positions.size() * (72 + 24 * mesh.blendShapes.size()) + mesh.indices.size() * 4;
}

void ReadPlacement(const Json& source, ModelData::Node& node) {
    // A matrix takes precedence; translation, rotation and scale are then not looked at.
    if (const Json* matrix = source.Find("matrix")) {
        if (matrix->AsArray().size() != 16) matrix->Fail("expected 16 numbers");
        MatrixFrom([&](std::size_t i) {
            return Number(matrix->AsArray()[i], 0);
        }).Decompose(node.position, node.rotation, node.scale);
        // Not every matrix can be split into a usable rotation, and a broken one would spread to
        // all nodes below.
        if (!node.rotation.IsFinite()) node.rotation = Quat::identity;
        return;
    }
    node.position = Mirror(Vector(source["translation"], 3, {}).XYZ());
    node.rotation = Mirror(ToQuat(Vector(source["rotation"], 4, {0, 0, 0, 1}))).Normalized();
    // Scale is not mirrored: flipping x before and after scaling along the axes cancels out.
    node.scale = Vector(source["scale"], 3, {1, 1, 1}).XYZ();
}

class Reader {
public:
    Reader(std::string_view bytes, const std::string& name)
        : name(name), document(bytes, name), sources(document.List("nodes")) {}

    ModelData Read() {
        // Only extensions that the model requires can stop it from loading; those it merely uses
        // are not checked here.
        for (const Json& extension : document.List("extensionsRequired")) {
            if (std::ranges::count(supportedExtensions, extension.AsString()) == 0)
                throw Error("the extension {} is not supported", Name(extension));
        }
        if (sources.size() > maxNodes) throw Error("the model has too many nodes");
        model.extras = document.Root()["asset"]["extras"];
        ReadMaterials(document, model);
        // Meshes must exist before the nodes, because `AttachMesh` looks up their parts and blend
        // shapes.
        for (const Json& mesh : document.List("meshes")) model.meshes.push_back(ReadMesh(document, mesh));

        placed.assign(sources.size(), none);
        for (std::size_t root : Roots()) AddNode(root, none);
        // Skins wait until all nodes are placed, since a bone may come later in the scene than the
        // mesh it moves.
        for (std::size_t source = 0; source < sources.size(); ++source)
            if (placed[source] != none) AttachSkin(sources[source]["skin"], model.nodes[placed[source]]);
        for (const Json& animation : document.List("animations")) AddClip(animation);
        return std::move(model);
    }

private:
    /// Also proves that the nodes form trees.
    std::vector<std::size_t> Roots() const {
        std::vector<int> parents(sources.size(), none);
        for (std::size_t node = 0; node < sources.size(); ++node) {
            // Each child records its parent, and finding one already recorded means that two lists
            // name the same child.
            for (const Json& child : Document::Elements(sources[node]["children"]))
                if (std::exchange(parents[document.Index("nodes", child)], node) != none)
                    throw Error("a node has two parents");
        }
        std::vector<std::size_t> roots;
        for (std::size_t node = 0; node < sources.size(); ++node) {
            // Counts the ancestors of a node. A cycle would never reach a node without a parent,
            // so the limit ends it: 128 ancestors pass, 129 fail.
            std::size_t depth = 0;
            for (int above = parents[node]; above != none; above = parents[above])
                if (++depth > maxDepth) throw Error("the nodes form a cycle or are nested too deeply");
            if (depth == 0) roots.push_back(node);
        }
        // Takes the scene that the file chooses, else its first one. Only a file without scenes
        // falls back to all nodes that have no parent.
        const Json& chosen = document.Root()["scene"];
        if (chosen.IsNull() && document.List("scenes").empty()) return roots;
        roots.clear();
        for (const Json& root : Document::Elements(document.Get("scenes", chosen.IsNull() ? Json(0) : chosen)["nodes"]))
            roots.push_back(document.Index("nodes", root));
        return roots;
    }

    // Tracks find their objects by name, so equal names would send them to the wrong node. Asked
    // for "Arm" three times, this returns "Arm", "Arm_1" and "Arm_3": the counter also rises on
    // the check that finds a name free. Names made here are recorded too, so a later node that is
    // really called "Arm_1" gets another one.
    std::string UniqueName(const std::string& wanted) {
        std::string name = wanted;
        for (int& repeats = names[wanted]; repeats++ > 0 && names.contains(name);)
            name = fmt::format("{}_{}", wanted, repeats - 1);
        names.try_emplace(name, 1);
        return name;
    }

    void AddNode(std::size_t index, int parent) {
        // Happens when a scene lists a node twice, or lists both a node and one of its ancestors.
        if (placed[index] != none) throw Error("a node is in the scene twice");
        const int self = placed[index] = static_cast<int>(model.nodes.size());
        const Json& source = sources[index];
        ModelData::Node node{.name = UniqueName(Name(source["name"], fmt::format("Node {}", index))), .parent = parent};
        ReadPlacement(source, node);
        if (source.Find("mesh")) AttachMesh(source, node);
        // Added before its children, so a parent precedes them in the model and `self` is its true
        // place.
        model.nodes.push_back(std::move(node));
        for (const Json& child : Document::Elements(source["children"])) AddNode(document.Index("nodes", child), self);
    }

    void AttachMesh(const Json& source, ModelData::Node& node) {
        const std::size_t index = document.Index("meshes", source["mesh"]);
        const ModelData::Mesh& mesh = model.meshes[index];
        // The node then keeps no mesh, which also makes `AttachSkin` and blend weight tracks pass
        // it by.
        if (mesh.parts.empty()) return;
        document.Spend(mesh.parts.size() * 1024);
        if (!mesh.blendShapes.empty()) document.Spend(BytesOf(mesh));  // Each renderer blends into a copy.
        // Counted for each node that shows the mesh, so a small mesh used many times still meets
        // the limit.
        triangles += mesh.indices.size() / 3;
        if (triangles > maxTriangles) throw Error("the model has too many triangles");
        node.mesh = static_cast<int>(index);
        // Weights on the node replace the mesh's defaults. Surplus ones are cut off and missing
        // ones become 0, giving exactly one per blend shape.
        const Json& weights = source.Find("weights") ? source["weights"] : document.List("meshes")[index]["weights"];
        for (const Json& weight : Document::Elements(weights) | std::views::take(mesh.blendShapes.size()))
            node.blendWeights.push_back(Number(weight, 0));
        node.blendWeights.resize(mesh.blendShapes.size());
    }

    ModelData::Skin ReadSkin(const Json& source) {
        ModelData::Skin skin;
        for (const Json& joint : source.At("joints").AsArray())
            skin.bones.push_back(placed[document.Index("nodes", joint)]);
        if (skin.bones.size() > maxBones) throw Error("a skin has more than {} bones", maxBones);
        if (std::ranges::count(skin.bones, none) > 0) throw Error("a skin's bone is not in the scene");
        skin.inverseBindMatrices.resize(skin.bones.size());
        if (const Json* accessor = source.Find("inverseBindMatrices")) {
            const Numbers numbers = document.Accessor(*accessor, 16, 16);
            // Surplus matrices are ignored, but each bone needs its own.
            if (numbers.Count() < skin.bones.size()) throw Error("a skin has fewer matrices than bones");
            for (std::size_t bone = 0; bone < skin.bones.size(); ++bone)
                skin.inverseBindMatrices[bone] = MatrixFrom([&](std::size_t i) { return numbers.At(bone, i); });
        }
        return skin;
    }

    void AttachSkin(const Json& index, ModelData::Node& node) {
        if (index.IsNull() || node.mesh == none || model.meshes[node.mesh].joints.empty()) return;
        // Nodes with the same skin share one entry, which is read on first use.
        const auto [entry, added] = skins.try_emplace(document.Index("skins", index), model.skins.size());
        if (added) model.skins.push_back(ReadSkin(document.Get("skins", index)));
        node.skin = entry->second;
        // A pair of mesh and skin is checked and charged only once, however many nodes use it.
        if (!skinned.emplace(node.mesh, node.skin).second) return;

        // A mesh is copied for each skin that it is used with.
        const ModelData::Mesh& mesh = model.meshes[node.mesh];
        document.Spend(BytesOf(mesh));
        // The largest joint index must be below the number of bones: with 20 bones, 19 is the last
        // valid one.
        for (const auto& joints : mesh.joints)
            if (std::ranges::max(joints) >= model.skins[node.skin].bones.size())
                throw Error("a joint index is out of range");
    }

    void AddClip(const Json& source) {
        ModelData::Clip clip{Name(source["name"], fmt::format("Clip {}", model.clips.size()))};
        const auto samplers = Document::Elements(source["samplers"]);
        std::set<std::pair<std::size_t, std::string>> targets;
        for (const Json& channel : Document::Elements(source["channels"])) {
            const Json& target = channel.At("target");
            const std::size_t sampler = Size(channel.At("sampler"));
            if (sampler >= samplers.size()) throw Error("an animation has no sampler {}", sampler);
            // A channel need not name a node; without one there is nothing here to animate.
            if (!target.Find("node")) continue;
            const std::size_t node = document.Index("nodes", target["node"]);
            const std::string path = Name(target["path"]);
            if (!targets.emplace(node, path).second)
                throw Error("animation \"{}\" has two channels on the {} of node {}", clip.name, path, node);
            // Nodes outside the chosen scene are skipped, though their channels still take part in
            // the check for duplicates.
            if (placed[node] != none) AddTracks(clip, model.nodes[placed[node]], path, samplers[sampler]);
        }
        model.clips.push_back(std::move(clip));
    }

    void AddTracks(ModelData::Clip& clip, const ModelData::Node& node, const std::string& path, const Json& sampler) {
        using enum Track::Property;
        using enum Track::Interpolation;
        // The order must match `Track::Property`, because the position found here is cast to it:
        // "scale" is at 2, as is `Scale`.
        constexpr std::array paths{"translation", "rotation", "scale", "weights"};
        const auto known = std::ranges::find(paths, path);
        if (known == paths.end() || (path == "weights" && node.blendWeights.empty())) return;

        const std::string interpolation = Name(sampler["interpolation"]);
        Track track{.target = node.name,
                    .property = static_cast<Track::Property>(known - paths.begin()),
                    .interpolation = interpolation == "STEP"          ? Step
                                     : interpolation == "CUBICSPLINE" ? Cubic
                                                                      : Linear,
                    .times = document.Accessor(sampler.At("input"), 1, 1).values};
        const std::int64_t input = sampler["input"].AsInteger(), outputIndex = sampler["output"].AsInteger();
        // Equal neighbours fail as well, so the times rise strictly.
        if (std::ranges::adjacent_find(track.times, std::greater_equal<>()) != track.times.end())
            throw Error("accessor {}: an animation's key times must rise", input);
        if (track.interpolation == Cubic && track.times.size() < 2)
            throw Error("accessor {}: a cubic spline needs at least two keys", input);

        const std::size_t width = track.property == Rotation ? 4 : track.property == BlendShape ? 1 : 3;
        const std::size_t tracks = track.property == BlendShape ? node.blendWeights.size() : 1;
        // A cubic key holds slope in, value and slope out. Three such keys for 2 blend shapes make
        // 9 rows, so the output must have 18 numbers.
        const std::size_t keys = track.times.size() * (track.interpolation == Cubic ? 3 : 1);
        Numbers output = document.Accessor(sampler.At("output"), width, width);
        if (output.Count() != keys * tracks) throw Error("an animation's times and values differ in number");
        if (track.property == Rotation) NormaliseRotations(output, track.interpolation == Cubic, outputIndex);
        document.Spend(tracks * (keys * 20 + 1024));
        for (std::size_t i = 0; i < tracks; ++i) {
            Track& added = clip.tracks.emplace_back(track);
            if (track.property == BlendShape) added.blendShape = model.meshes[node.mesh].blendShapes[i].name;
            // The output holds one row after another, with a number for each blend shape in it.
            // With 2 shapes, row 4 of the second one is element 4 * 2 + 1 = 9.
            for (std::size_t key = 0; key < keys; ++key)
                added.values.push_back(Mirror(output.Vector(key * tracks + i), track.property));
        }
    }

    /// Rotation keys are turned into unit quaternions; a cubic spline's tangents are not rotations and stay.
    void NormaliseRotations(Numbers& output, bool cubic, std::int64_t accessor) const {
        bool repaired = false;
        // In a cubic spline the values are elements 1, 4, 7 and so on.
        for (std::size_t key = cubic ? 1 : 0; key < output.Count(); key += cubic ? 3 : 1) {
            float* value = &output.values[key * 4];
            const float length = std::hypot(std::hypot(value[0], value[1]), std::hypot(value[2], value[3]));
            if (!(length > 1e-6f)) throw Error("accessor {}: a rotation key has no direction", accessor);
            // All keys are divided by their length, but only a deviation of more than 0.001 is
            // worth a warning, not mere rounding.
            repaired |= std::abs(length - 1) > 1e-3f;
            for (int i = 0; i < 4; ++i) value[i] /= length;
        }
        if (repaired)
            Log::Warning("{}: accessor {} holds rotations that are not of unit length; they are normalised", name,
                         accessor);
    }

    std::string name;
    // Must stay declared before `sources`, which is initialised from it and points into its JSON.
    Document document;
    std::span<const Json> sources;
    ModelData model;
    std::vector<int> placed;  ///< For each node of the file, its place in the model.
    std::map<std::string, int> names;
    // From a skin's place in the file to its place in the model.
    std::map<std::size_t, int> skins;
    std::set<std::pair<int, int>> skinned;
    std::size_t triangles = 0;
};

}  // namespace

Mat4 Mirror(const Mat4& matrix) {
    const Mat4 mirror = Mat4::Compose(Vec3::zero, Quat::identity, {-1, 1, 1});
    // The mirror is its own inverse, so mirroring a product equals multiplying the mirrored
    // factors, and parent chains stay correct. A translation of (3, 1, 2) becomes (-3, 1, 2).
    return mirror * matrix * mirror;
}

Vec4 Mirror(Vec4 key, Track::Property property) {
    if (property == Track::Property::Position) return ToVec4(Mirror(key.XYZ()));
    return property == Track::Property::Rotation ? ToVec4(Mirror(ToQuat(key))) : key;
}

}  // namespace gltf

ModelData ReadGltf(std::string_view bytes, const std::string& name) {
    try {
        return gltf::Reader(bytes, name).Read();
    } catch (const Error& error) {
        // An error that already starts with the name passes unchanged, so the name does not appear
        // twice.
        if (std::string_view(error.what()).starts_with(name + ":")) throw;
        throw Error("{}: {}", name, error.what());
    }
}

}  // namespace engine
