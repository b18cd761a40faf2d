/*
 * Finds parts of the local player's avatar by type name and calls their operations without knowing
 * their classes. The local player is looked up anew for each search, as the one whose network
 * object, on itself or a parent, gives this peer input authority, so no player is remembered
 * between calls.
 */
#include "presence/desktop/LocalAvatar.h"

#include "engine/net/NetworkObject.h"
#include "rooms/players/OrvanePlayer.h"

namespace Orvane {

namespace {

// The player whose object this peer steers.
Ref<OrvanePlayer> LocalPlayerObject() {
    for (const Ref<OrvanePlayer>& player : OrvanePlayer::allPlayers()) {
        if (!player) continue;
        const Ref<NetworkObject> object = player->GetComponentInParent<NetworkObject>(Inactive::Include);
        if (object && object->HasInputAuthority()) return player;
    }
    return {};
}

}  // namespace

Ref<Component> LocalAvatar::Find(std::string_view typeName) {
    const Ref<OrvanePlayer> player = LocalPlayerObject();
    if (!player) return {};
    for (const Ref<Component>& component : player->GetComponentsInChildren<Component>(Inactive::Include)) {
        if (component->GetType().ShortName() == typeName) return component;
    }
    return {};
}

bool LocalAvatar::Call(const Ref<Component>& component, std::string_view operation, std::any argument) {
    if (!component) return false;
    // The cast to void yields the start of the complete object, which is what its run-time type
    // describes; the base pointer may point elsewhere.
    const BoundMember member = component->GetType().FindCallable(dynamic_cast<void*>(component.Get()), operation);
    if (!member) return false;
    member.Set(argument);
    return true;
}

bool LocalAvatar::HasLocalPlayer() {
    return LocalPlayerObject() != nullptr;
}

}  // namespace Orvane
