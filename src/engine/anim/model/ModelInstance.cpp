/*
 * Instantiates a model below the component's owner, lets one material replace those of every
 * renderer in it, and then moves content objects below the nodes named in `attach`.
 */
#include "engine/anim/model/ModelInstance.h"

#include "engine/render/Renderer.h"

namespace engine {

void ModelInstance::Describe(Type<ModelInstance>& type) {
    type.Order(-10000);
    type.Field("model", &ModelInstance::model).Required();
    type.Field("material", &ModelInstance::material);
    type.Field("animated", &ModelInstance::animated);
    type.Field("attach", &ModelInstance::attach);
    type.Field("instance", &ModelInstance::instance);
}

void ModelInstance::OnCreate() {
    // A clone arrives with `instance` already set, so returning here keeps it from growing a
    // second copy of the model.
    if (instance || !model) return;
    instance = model->Instantiate(Owner(), animated);
    if (material) {
        for (const auto& renderer : instance->GetComponentsInChildren<Renderer>(Inactive::Include))
            std::ranges::fill(renderer->materials, material);
    }
    for (const auto& [name, object] : attach) {
        const Ref<SceneObject> node = instance->FindDescendant(name);
        if (!node) throw Error("The model {} has no node \"{}\".", model->name, name);
        object->SetParent(node, Keep::LocalPose);
    }
}

}  // namespace engine
