/*
 * Looks up components, operations and fields by their registered names, so callers need no header
 * of the target type. The finders walk the scene hierarchy and compare type names, while Call and
 * GetAny ask the component's own type description for a member bound to that object. No result is
 * cached, so each lookup walks the scene again.
 */
#include "presence/ByName.h"

#include "engine/net/NetworkObject.h"
#include "rooms/players/OrvanePlayer.h"

namespace Orvane {

namespace {

// The player whose object this peer steers.
Ref<OrvanePlayer> LocalPlayerObject() {
    // The list can hold empty references, which are skipped. The result is empty when no player in
    // it has input authority here.
    for (const Ref<OrvanePlayer>& player : OrvanePlayer::allPlayers()) {
        if (!player) continue;
        const Ref<NetworkObject> object = player->GetComponentInParent<NetworkObject>(Inactive::Include);
        if (object && object->HasInputAuthority()) return player;
    }
    return {};
}

// Casting to void* gives the address of the whole object, whatever its class. A Component pointer
// may point at a base part inside it, which would put members looked up by the concrete type at
// the wrong place.
void* Self(const Ref<Component>& component) {
    return dynamic_cast<void*>(component.Get());
}

}  // namespace

Ref<Component> ByName::Find(const SceneObject& root, std::string_view typeName) {
    for (const Ref<Component>& component : root.GetComponentsInChildren<Component>(Inactive::Include)) {
        if (component->GetType().ShortName() == typeName) return component;
    }
    return {};
}

Ref<Component> ByName::FindInParents(const SceneObject& object, std::string_view typeName) {
    for (const Ref<Component>& component : object.GetComponentsInParent<Component>(Inactive::Include)) {
        if (component->GetType().ShortName() == typeName) return component;
    }
    return {};
}

Ref<Component> ByName::FindOnLocalPlayer(std::string_view typeName) {
    const Ref<OrvanePlayer> player = LocalPlayerObject();
    // The search starts at the player component's own object, not at the network object above it,
    // so parts that hang between the two are not found.
    return player ? Find(player->Owner(), typeName) : Ref<Component>();
}

bool ByName::HasLocalPlayer() {
    return LocalPlayerObject() != nullptr;
}

bool ByName::Call(const Ref<Component>& component, std::string_view operation, std::any argument) {
    if (!component) return false;
    const BoundMember member = component->GetType().FindCallable(Self(component), operation);
    if (!member) return false;
    const ValueKind* kind = member.info->kind;
    // The types must match exactly, without conversion: an int 1 is refused where a float is
    // taken, and so is a call that leaves the argument out. An operation without a kind skips this
    // check.
    if (kind && argument.type() != kind->type) {
        Log::Warning(component, "{} takes another argument than was given", operation);
        return false;
    }
    member.Set(argument);
    return true;
}

std::any ByName::GetAny(const Ref<Component>& component, std::string_view field) {
    if (!component) return {};
    const BoundMember member = component->GetType().FindField(Self(component), field);
    return member ? member.Get() : std::any();
}

}  // namespace Orvane
