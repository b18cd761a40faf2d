/*
 * Keeps the list of started players, finds the local one in it and tells listeners who came or
 * went. A player enters `allPlayers` when it starts and leaves when it is destroyed, and the
 * search for the local one runs over that list. The events are static and raised late by tasks;
 * one `GlobalEvents` component serves as the timer for the last of them.
 */
#include "rooms/players/OrvanePlayer.h"

#include <algorithm>

#include "engine/net/NetworkObject.h"
#include "engine/render/Renderer.h"

namespace Orvane::Common {

void OrvanePlayer::Describe(Type<OrvanePlayer>& type) {
    type.Field("headTransform", &OrvanePlayer::headTransform);
}

void OrvanePlayer::OnStart() {
    allPlayers().emplace_back(this);
}

void OrvanePlayer::OnDestroy() {
    // The player's synchroniser announces the coming and going, once its information is there.
    std::erase_if(allPlayers(), [this](const Ref<OrvanePlayer>& player) { return !player || player.Get() == this; });
}

bool OrvanePlayer::IsLocalPlayer() const {
    const Ref<NetworkObject> object = GetComponentInParent<NetworkObject>(Inactive::Include);
    return object && object->HasInputAuthority();
}

Ref<OrvanePlayer> OrvanePlayer::LocalPlayer() {
    // The find is kept until its reference reads as empty, as after the player's destruction; then
    // the list is searched again.
    if (localPlayer()) return localPlayer();
    const auto& players = allPlayers();
    const auto found =
        std::ranges::find_if(players, [](const Ref<OrvanePlayer>& p) { return p && p->IsLocalPlayer(); });
    localPlayer() = found == players.end() ? nullptr : *found;
    return localPlayer();
}

void GlobalEvents::OnCreate() {
    if (instance()) {
        Owner().Destroy();
        return;
    }
    instance() = this;
}

Task<> GlobalEvents::SendPlayerJoinedEvent(Ref<OrvanePlayer> player) {
    co_await Seconds(0.1);
    OnPlayerJoined().Raise(player);
}

Task<> GlobalEvents::SendPlayerLeftEvent(Ref<OrvanePlayer> player) {
    co_await Seconds(0.1);
    // Requested first but, with an instance to time it, heard last: it waits another 0.1 s, so
    // listeners get `OnPlayerLeft` about 0.1 s after the call and `OnAnyPlayerLeft` about 0.2 s
    // after it.
    SendPlayerLeftEvent();
    OnPlayerLeft().Raise(player);
}

void GlobalEvents::SendPlayerLeftEvent() {
    if (const Ref<GlobalEvents> events = instance()) {
        events->CallLater(0.1, [] { OnAnyPlayerLeft().Raise(); });
        return;
    }
    Log::Warning("Could not delay event propagation, missing instance!");
    OnAnyPlayerLeft().Raise();
}

void OrvaneAvatar::Describe(Type<OrvaneAvatar>& type) {
    type.Field("headModel", &OrvaneAvatar::headModel);
    type.Field("leftHandModel", &OrvaneAvatar::leftHandModel);
    type.Field("rightHandModel", &OrvaneAvatar::rightHandModel);
    type.Field("headModelRenderer", &OrvaneAvatar::headModelRenderer);
    type.Field("leftHandModelRenderer", &OrvaneAvatar::leftHandModelRenderer);
    type.Field("rightHandModelRenderer", &OrvaneAvatar::rightHandModelRenderer);
}

}  // namespace Orvane::Common
