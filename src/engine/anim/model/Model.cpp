/*
 * Turns parsed glTF data into a reusable model and builds scene objects from it. The constructor
 * converts nodes, meshes, materials and clips once, sharing whatever several nodes use.
 * Instantiate then creates one object per node, places it and attaches renderers that refer to the
 * model's own meshes and materials. Node order ties it together: parents, bones and created
 * objects are all found by node index.
 */
#include "engine/anim/model/Model.h"

#include "engine/anim/Animator.h"
#include "engine/anim/gltf/Gltf.h"
#include "engine/core/storage/Files.h"

namespace engine {
namespace {

constexpr int none = ModelData::none;

Shared<Mesh> MakeMesh(const ModelData::Mesh& source, const ModelData::Skin* skin) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = source.name;
    mesh->positions = source.positions;
    mesh->normals = source.normals;
    mesh->uvs = source.uvs;
    mesh->colors = source.colors;
    mesh->indices = source.indices;
    for (const auto& part : source.parts) mesh->parts.push_back({part.firstIndex, part.indexCount});
    for (const auto& shape : source.blendShapes)
        mesh->blendShapes.push_back({shape.name, shape.positions, shape.normals});
    // Joints and weights are copied only for use with a skin. The inverse bind matrices are kept
    // in the mesh, which ties the result to that one skin.
    if (skin) {
        mesh->joints = source.joints;
        mesh->weights = source.weights;
        mesh->inverseBindMatrices = skin->inverseBindMatrices;
    }
    mesh->Commit();
    return mesh;
}

/// Makes each of a model's materials and textures when it is first asked for.
class Materials {
public:
    explicit Materials(const ModelData& data) : data(data) {}

    Shared<Material> Get(int index) {
        // `none` is a key like any other, so all parts without a material share one default.
        Shared<Material>& material = materials[index];
        if (!material)
            material = Make(index == none ? ModelData::Material{.name = "Material", .roughness = 0.6f}
                                          : data.materials[index]);
        return material;
    }

private:
    Shared<Material> Make(const ModelData::Material& source) {
        auto material = std::make_shared<Material>(source.unlit ? shaders::Unlit : shaders::Lit, source.color);
        material->name = source.name;
        // The enum value is the index into this list, so the list must keep the order in which the
        // source's alpha modes are declared. The wrap modes in Use work the same way.
        material->SetBlend(std::array{Material::Blend::Opaque, Material::Blend::Cutout,
                                      Material::Blend::Transparent}[static_cast<int>(source.alpha)]);
        material->SetDoubleSided(source.doubleSided);
        material->SetTiling(source.tiling);
        material->SetOffset(source.offset);
        material->SetColor(property::emission, source.emission);
        material->SetFloat(property::emissionStrength, source.emissionStrength);
        material->SetFloat(property::metallic, source.metallic);
        material->SetFloat(property::roughness, source.roughness);
        material->SetFloat(property::normalScale, source.normalScale);
        material->SetFloat(property::alphaCutoff, source.alphaCutoff);
        // Colour and emission images hold sRGB colours and need decoding. The other three hold
        // plain numbers, which decoding would distort.
        Use(*material, property::mainTexture, source.colorTexture, true);
        Use(*material, property::emissionTexture, source.emissionTexture, true);
        Use(*material, property::metalRoughTexture, source.metalRoughTexture, false);
        Use(*material, property::normalTexture, source.normalTexture, false);
        Use(*material, property::occlusionTexture, source.occlusionTexture, false);
        return material;
    }

    void Use(Material& material, std::string_view slot, int index, bool srgb) {
        // A missing texture leaves the slot as the new material had it.
        if (index == none) return;
        // The colour space is part of the key: image 4 used both as colour and as normal map gives
        // two textures, {4, true} and {4, false}, while repeated use in one role shares one.
        Shared<Texture>& texture = textures[{index, srgb}];
        if (!texture) {
            const ModelData::Texture& source = data.textures[index];
            const auto wrap = std::array{Texture::Wrap::Repeat, Texture::Wrap::Clamp,
                                         Texture::Wrap::Mirror}[static_cast<int>(source.wrap)];
            texture = std::make_shared<Texture>(source.image,
                                                Texture::Sampling{.wrap = wrap, .srgb = srgb, .smooth = source.smooth});
        }
        material.SetTexture(slot, texture);
    }

    // Held by reference, so the data must outlive this object. In the model's constructor both
    // last until its end.
    const ModelData& data;
    std::map<int, Shared<Material>> materials;
    std::map<std::pair<int, bool>, Shared<Texture>> textures;
};

}  // namespace

Shared<Model> Model::FromBytes(std::string_view bytes, const std::string& name) {
    auto model = std::make_shared<Model>(ReadGltf(bytes, name));
    model->name = name;
    return model;
}

Shared<Model> Model::FromFile(const std::filesystem::path& file) {
    const auto bytes = ReadFile(file);
    // An unreadable file throws instead of returning null. A file "props/chair.glb" gives a model
    // named "chair".
    if (!bytes) throw Error("cannot read {}", file.string());
    return FromBytes(*bytes, file.stem().string());
}

// The skins are moved out of `data` here, so the body must read them from the member.
Model::Model(ModelData data) : skins(std::move(data.skins)), extras(std::move(data.extras)) {
    Materials materials(data);
    // Keyed by mesh and skin, because a mesh carries its skin's bind matrices. One mesh under two
    // skins becomes two, while nodes with the same pair share one.
    std::map<std::pair<int, int>, Shared<Mesh>> meshes;
    for (const ModelData::Node& source : data.nodes) {
        Node& node = nodes.emplace_back(Node{source});
        if (source.mesh == none) continue;
        Shared<Mesh>& mesh = meshes[{source.mesh, source.skin}];
        if (!mesh) mesh = MakeMesh(data.meshes[source.mesh], source.skin == none ? nullptr : &skins[source.skin]);
        node.mesh = mesh;
        // One material per mesh part in the same order, repeats included, so that material i
        // belongs to part i.
        for (const auto& part : data.meshes[source.mesh].parts) node.materials.push_back(materials.Get(part.material));
    }
    for (ModelData::Clip& source : data.clips) {
        AnimationClip& clip = *clips.emplace_back(std::make_shared<AnimationClip>());
        clip.name = std::move(source.name);
        clip.tracks = std::move(source.tracks);
        clip.loop = true;
        // Measured only once the tracks have been moved in.
        clip.Measure();
    }
}

Ref<SceneObject> Model::Instantiate(Ref<SceneObject> parent, bool animated) const {
    const Ref<SceneObject> root = SceneObject::Create(name, parent);
    std::vector<Ref<SceneObject>> objects;
    for (const Node& node : nodes) {
        const ModelData::Node& source = node.source;
        // `objects` grows in step with `nodes`, so a parent must come before its children in the
        // list, or the lookup would run past the end.
        SceneObject& object = *objects.emplace_back(
            SceneObject::Create(source.name, source.parent == none ? root : objects[source.parent]));
        object.SetLocalPose({source.position, source.rotation});
        object.SetLocalScale(source.scale);
    }
    // Done once all nodes exist, so that the whole hierarchy gets the parent's layer.
    if (parent) root->SetLayerRecursively(parent->GetLayer());
    // A second pass, because a skin may name bones that come later in the list than the node it is
    // on.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].mesh) AddRenderer(nodes[i], *objects[i], objects);
    // Without clips there is no Animator, even when `animated` is true.
    if (animated && !clips.empty()) root->AddComponent<Animator>()->SetController(AnimationController::Playing(clips));
    return root;
}

void Model::AddRenderer(const Node& node, SceneObject& object, const std::vector<Ref<SceneObject>>& objects) const {
    const auto dress = [&](MeshRenderer& renderer) {
        renderer.mesh = node.mesh;
        renderer.materials = node.materials;
    };
    // Blend shapes alone also need the skinned renderer. It then gets its weights but no bones.
    if (node.source.skin == none && node.mesh->blendShapes.empty()) {
        object.AddComponent<MeshRenderer>(dress);
        return;
    }
    object.AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& renderer) {
        dress(renderer);
        renderer.blendShapeWeights = node.source.blendWeights;
        if (node.source.skin == none) return;
        // Keeps the skin's bone order, which the mesh's joint indices and inverse bind matrices
        // follow.
        for (int bone : skins[node.source.skin].bones) renderer.bones.push_back(objects[bone]);
    });
}

}  // namespace engine
