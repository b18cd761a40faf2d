#include "presence/avatars/AvatarHost.h"

namespace Orvane {

AvatarOwner* FindAvatarOwner(const SceneObject& object) {
    for (const Ref<Component>& component : object.GetComponentsInParent<Component>(Inactive::Include))
        if (auto* owner = dynamic_cast<AvatarOwner*>(component.Get())) return owner;
    return nullptr;
}

}  // namespace Orvane
