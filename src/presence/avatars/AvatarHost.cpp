#include "presence/avatars/AvatarHost.h"

namespace Orvane {

Ref<Component> FindAvatarOwner(const SceneObject& object) {
    for (const Ref<Component>& component : object.GetComponentsInParent<Component>(Inactive::Include))
        if (AsAvatarOwner(component)) return component;
    return nullptr;
}

}  // namespace Orvane
