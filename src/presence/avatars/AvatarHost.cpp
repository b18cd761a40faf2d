/*
 * Supplies the default-mode check and the upward search for an avatar's owner, which also covers
 * inactive objects and gives null when none is found.
 */
#include "presence/avatars/AvatarHost.h"

#include "shell/modes/GamemodeManager.h"

namespace Orvane {

bool InDefaultGamemode() {
    const Ref<GamemodeManager> modes = GamemodeManager::Instance();
    return !modes || modes->gameMode == GamemodeManager::Gamemode::Default;
}

Ref<Component> FindAvatarOwner(const SceneObject& object) {
    for (const Ref<Component>& component : object.GetComponentsInParent<Component>(Inactive::Include))
        if (AsAvatarOwner(component)) return component;
    return nullptr;
}

}  // namespace Orvane
