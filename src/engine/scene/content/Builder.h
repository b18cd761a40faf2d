#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/content/Template.h"

namespace engine {

/// Makes one tree of objects outside every scene, where nothing runs and nothing can find it, and then places it.
/// A tree that is not placed, because building it failed or it was only being checked, goes with the builder.
class Builder {
public:
    Builder() = default;
    Builder(const Builder&) = delete;
    ~Builder();

    SceneObject& Build(const Template& file);
    /// The top object only holds the scene's roots.
    SceneObject& BuildScene(const Template& file);
    SceneObject& Clone(const SceneObject& original);

    Ref<SceneObject> Place(const Placement& placement);
    void PlaceChildren(Scene& scene);

    /// See `Reader::incomplete`.
    bool incomplete = false;

private:
    struct Unread {
        Component* component;
        const Json* fields;
    };

    SceneObject& NewObject(SceneObject* parent);
    void Make(const Blueprint& blueprint, SceneObject* parent, std::vector<Unread>& unread);
    SceneObject* RootOfFile(SceneObject* from, const std::string& file) const;
    void Copy(const SceneObject& original, SceneObject* parent, CloneMap& clones);
    static void AssignContentIds(SceneObject& object, std::uint64_t id);

    Shared<SceneObject> top;
    std::optional<std::uint64_t> sceneId;
    std::unordered_map<const SceneObject*, const Blueprint*> fileRoots;
};

}  // namespace engine
