#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Searches of all loaded scenes. Results come in the order of creation, which is the same on every peer that loaded
// the same content. Searching by type or tag costs no more in a large scene than in a small one.

/// `T` is a component type, a base type or an interface; disabled components are found too.
template <class T>
Ref<T> FindFirst(Inactive inactive = Inactive::Skip) {
    const auto found = detail::FindComponents(CastTo<T>, inactive, false);
    return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

template <class T>
std::vector<Ref<T>> FindAll(Inactive inactive = Inactive::Skip) {
    std::vector<Ref<T>> all;
    for (Component* component : detail::FindComponents(CastTo<T>, inactive, true))
        all.emplace_back(dynamic_cast<T*>(component));
    return all;
}

/// By the short or dotted name of the component's own type.
Ref<Component> FindByTypeName(std::string_view name, Inactive inactive = Inactive::Skip);
Ref<SceneObject> FindByTag(std::string_view tag, Inactive inactive = Inactive::Skip);
std::vector<Ref<SceneObject>> FindAllByTag(std::string_view tag, Inactive inactive = Inactive::Skip);
/// By a name, or a name followed by a path of children. Walks the scenes depth first.
Ref<SceneObject> FindByName(std::string_view name, Inactive inactive = Inactive::Skip);

}  // namespace engine
