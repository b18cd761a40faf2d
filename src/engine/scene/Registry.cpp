/*
 * Keeps the types that content can name and finds them by name or by C++ type. The maps hold
 * pointers to the descriptions, not copies.
 */
#include "engine/scene/Registry.h"

#include "engine/scene/Component.h"
#include "engine/scene/Localization.h"

namespace engine {

Registry::Registry() {
    Add<TextTable>();
    // Entered by C++ type alone: `TypeOfObject` finds it, but a search by name or the list of
    // types does not.
    byId[typeid(SceneObject)] = &TypeOf<SceneObject>();
}

void Registry::Add(const TypeInfo& type) {
    // Adding a type twice has no effect. Below, `emplace` leaves a name that is already taken with
    // its first owner.
    if (!byId.emplace(*type.id, &type).second) return;
    types.push_back(&type);
    byName.emplace(type.name, &type);
    byName.emplace(type.ShortName(), &type);
}

const TypeInfo* Registry::Find(std::string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

const TypeInfo* Registry::Find(const std::type_info& id) const {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

const Registry::AssetLoader* Registry::FindLoader(std::string_view extension) const {
    const auto found = loaders.find(extension);
    return found == loaders.end() ? nullptr : &found->second;
}

void Registry::StartServices() const {
    for (const auto start : services) start();
}

const TypeInfo* TypeOfObject(const Object& object) {
    if (const auto* component = dynamic_cast<const Component*>(&object)) return &component->GetType();
    return Service<Registry>().Find(typeid(object));
}

}  // namespace engine
