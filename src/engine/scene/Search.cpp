/*
 * Looks objects and components up across all loaded scenes. Type and tag searches are passed on to
 * the indexes that World keeps, while a search by name has no index and walks down from each root
 * until the first match.
 */
#include "engine/scene/Search.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

Ref<SceneObject> FindBelow(SceneObject& object, std::string_view path, Inactive inactive) {
    const auto counts = [inactive](const SceneObject& each) {
        return inactive == Inactive::Include || each.ActiveInHierarchy();
    };
    // With Skip, an inactive object ends the search of its whole subtree, since nothing below it
    // can be active.
    if (!counts(object)) return {};
    if (object.Name() == path) return object;
    // For "Arm/Hand/Tip", an object named "Arm" is asked for its child path "Hand/Tip". FindChild
    // accepts inactive objects, so the result is tested again, and a failed test lets the walk go
    // on below.
    if (const std::size_t slash = path.find('/'); slash != path.npos && object.Name() == path.substr(0, slash)) {
        if (const auto found = object.FindChild(path.substr(slash + 1)); found && counts(*found)) return found;
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (const auto found = FindBelow(object.Child(i), path, inactive)) return found;
    }
    return {};
}

}  // namespace

std::vector<Component*> detail::FindComponents(Caster caster, Inactive inactive, bool all) {
    return Service<World>().Find(caster, inactive, all);
}

Ref<Component> FindByTypeName(std::string_view name, Inactive inactive) {
    return Service<World>().FindByTypeName(name, inactive);
}

Ref<SceneObject> FindByTag(std::string_view tag, Inactive inactive) {
    const auto found = Service<World>().FindTagged(tag, inactive, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Ref<SceneObject>> FindAllByTag(std::string_view tag, Inactive inactive) {
    return Service<World>().FindTagged(tag, inactive, true);
}

Ref<SceneObject> FindByName(std::string_view name, Inactive inactive) {
    for (const auto& root : Scenes::AllRoots()) {
        if (const auto found = FindBelow(*root, name, inactive)) return found;
    }
    return {};
}

}  // namespace engine
