#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/anim/model/ModelData.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// A loaded glTF model. Its instances share the meshes, materials and textures, and keep them alive.
/// In content it is the path of a .glb or .gltf file.
class Model : public Asset {
public:
    /// Throws an `Error` for a bad model; see `ReadGltf`, which can do the slow part on another thread.
    static Shared<Model> FromBytes(std::string_view bytes, const std::string& name = "Model");
    static Shared<Model> FromFile(const std::filesystem::path& file);

    /// `data` must keep the promises of `ModelData`, as all that `ReadGltf` returns does.
    explicit Model(ModelData data);

    /// Makes an object named after the model, at the origin of `parent` and on its layer, with the model's nodes
    /// below it. If `animated` and there are clips, it has an `Animator` that loops the first.
    Ref<SceneObject> Instantiate(Ref<SceneObject> parent = {}, bool animated = true) const;

    const std::vector<Shared<AnimationClip>>& Clips() const { return clips; }
    const Json& Extras() const { return extras; }

private:
    struct Node {
        ModelData::Node source;
        Shared<Mesh> mesh;
        std::vector<Shared<Material>> materials;
    };

    void AddRenderer(const Node& node, SceneObject& object, const std::vector<Ref<SceneObject>>& objects) const;

    std::vector<Node> nodes;
    std::vector<ModelData::Skin> skins;
    std::vector<Shared<AnimationClip>> clips;
    Json extras;
};

}  // namespace engine
