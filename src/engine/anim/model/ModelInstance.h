#pragma once

#include "engine/anim/model/Model.h"
#include "engine/scene/Component.h"

namespace engine {

/// Places a model in content. The model's objects appear below this one before other components are created.
class ModelInstance : public Component {
public:
    static void Describe(Type<ModelInstance>& type);

    Shared<Model> model;
    Shared<Material> material;  ///< Replaces all of the model's own.
    bool animated = true;       ///< Whether the model's own clips play.
    /// Objects to move below nodes of the model, by the node's name. Their local pose is kept.
    std::map<std::string, Ref<SceneObject>> attach;
    Ref<SceneObject> instance;  ///< The model's top object. A clone brings its own along.

private:
    void OnCreate() override;
};

}  // namespace engine
