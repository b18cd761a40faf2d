/*
 * Turns the markers of a loaded room into working objects. The components subscribe to the
 * room-loaded event in `OnStart` and search the scene when it fires: portals receive a
 * `PortalHandler`, link markers a button made from a template, and sound markers pass their mixer
 * group to the audio sources beside them. From then on a portal works by itself, from trigger
 * contact through `EnterPortal` to the `RoomController`.
 */
#include "rooms/spawners/RoomSpawners.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Search.h"
#include "rooms/Collaborators.h"
#include "rooms/lifecycle/RoomController.h"
#include "sdk/bridge/Markers.h"

namespace Quendral::Orvane {

using ::Orvane::RoomController;

void PortalSpawner::OnStart() {
    RoomController::OnRoomLoaded().Subscribe(this, &PortalSpawner::SpawnPortals);
}

void PortalSpawner::SpawnPortals() {
    const auto portals = FindAll<Portal>();
    if (portals.empty()) Log::Info("found {} portals in scene!", 0);
    // Get-or-add keeps one handler per portal even if the event finds the same portal again.
    for (const Ref<Portal>& portal : portals) portal->Owner().GetOrAddComponent<PortalHandler>();
}

void PortalHandler::Describe(Type<PortalHandler>& type) {
    type.Operation("EnterPortal", &PortalHandler::EnterPortal);
}

// Climbs from the touching collider to the root, so a hand collider deep inside the rig still
// finds the tag above it. The first match ends the walk, giving one entry per contact.
void PortalHandler::OnTriggerEnter(Collider& other) {
    // Only the local rigs are tagged, at their top, so that the avatars of others pass without effect.
    for (Ref<SceneObject> object = &other.Owner(); object; object = object->Parent()) {
        if (object->Tag() == "Player") return EnterPortal();
    }
}

// A workspace takes precedence: with both identifiers set, the content identifier is ignored. The
// current multi-user state is handed on, so a shared session leads to a shared destination.
void PortalHandler::EnterPortal() {
    Log::Info("Player entered portal: {}", Owner().Name());
    const Ref<Portal> portal = GetComponent<Portal>();
    if (!portal) return Log::Error("PortalHandler: No Portal component found on PortalHandler!");
    if (portal->workspaceIdentifier.empty() && portal->contentIdentifier.empty())
        return Log::Error("PortalHandler: No workspaceIdentifier or contentIdentifier found on Portal component!");
    RoomController& room = *RoomController::instance();
    if (portal->workspaceIdentifier.empty()) {
        room.EnterLocation(portal->contentIdentifier, room.IsMultiUser());
    } else {
        room.EnterWorkspace(portal->workspaceIdentifier, std::nullopt, room.IsMultiUser());
    }
}

}  // namespace Quendral::Orvane

namespace Orvane {

using Quendral::Orvane::OrvaneAudioSource;

void AudioChannelManager::Describe(Type<AudioChannelManager>& type) {
    type.Field("localAudioMixer", &AudioChannelManager::localAudioMixer);
    type.Operation("ChangeAudioChannel", &AudioChannelManager::ChangeAudioChannel);
}

// The first instance stays; a later one destroys its whole owner, not just itself, and returns
// before it can replace the shared reference.
void AudioChannelManager::OnCreate() {
    if (Instance()) {
        Owner().Destroy();
        return;
    }
    Instance() = this;
    if (!localAudioMixer) localAudioMixer = Audio::Mixer();
}

void AudioChannelManager::OnStart() {
    RoomController::OnRoomLoaded().Subscribe(this, &AudioChannelManager::ChangeAudioChannel);
    RoomController::OnStartroomLoaded().Subscribe(this, &AudioChannelManager::ChangeAudioChannel);
}

// The name of the marker's enum constant is the key, so it must match a mixer group's name.
// Without a match the sources keep their output. Inactive markers are included, so their sources
// are already routed when they wake.
void AudioChannelManager::ChangeAudioChannel() {
    for (const Ref<OrvaneAudioSource>& marker : FindAll<OrvaneAudioSource>(Inactive::Include)) {
        const auto group = FindFittingChannel(EnumName(marker->audioChannel));
        if (!group) continue;
        for (const Ref<AudioSource>& source : marker->GetComponents<AudioSource>()) source->output = *group;
    }
}

// Hands back the name rather than the group, because a source's output is set by name.
std::optional<std::string> AudioChannelManager::FindFittingChannel(std::string_view channelName) const {
    if (!localAudioMixer || !localAudioMixer->FindGroup(channelName)) return std::nullopt;
    return std::string(channelName);
}

void LinkButtonSpawner::Describe(Type<LinkButtonSpawner>& type) {
    type.Field("VRButtonPrefab", &LinkButtonSpawner::VRButtonPrefab);
    type.Field("UIButtonPrefab", &LinkButtonSpawner::UIButtonPrefab);
}

void LinkButtonSpawner::OnStart() {
    RoomController::OnRoomLoaded().Subscribe(this, &LinkButtonSpawner::SpawnButtons);
}

void LinkButtonSpawner::SpawnButtons(const std::string& /*roomName*/) {
    using Quendral::Orvane::LinkButton;
    for (const Ref<LinkButton>& marker : FindAll<LinkButton>()) {
        const bool solid = marker->type == LinkButton::ButtonType::_3D;
        const Shared<Template>& original = solid ? VRButtonPrefab : UIButtonPrefab;
        // Without a template the marker is skipped and its placeholder stays visible.
        if (!original) continue;
        SceneObject& place = marker->Owner();
        // Must be read before `Instantiate`, which adds the button under the same parent. On a
        // marker with no children, a later look at the first child would find the new button and
        // destroy it.
        const Ref<SceneObject> placeholder = place.ChildCount() > 0 ? &place.Child(0) : nullptr;
        const Ref<SceneObject> button = Instantiate(original, {.parent = &place, .pose = place.WorldPose()});
        if (!solid) button->SetLocalScale({1, 1, 1});
        if (placeholder) placeholder->Destroy();
        InitValues(*button, *marker);
    }
}

// Looks through inactive children as well, since a template may start with parts switched off. A
// button without the interface is left as it is.
void LinkButtonSpawner::InitValues(SceneObject& buttonObject, const Quendral::Orvane::LinkButton& marker) {
    if (const Ref<ILinkButton> button = buttonObject.GetComponentInChildren<ILinkButton>(Inactive::Include))
        button->InitValues(marker);
}

// Names come in the mixer's own order; without a mixer the list is empty.
std::vector<std::string> AudioChannelManager::AllMixerGroups() const {
    std::vector<std::string> names;
    if (localAudioMixer)
        for (const auto& group : localAudioMixer->groups) names.push_back(group.name);
    return names;
}

}  // namespace Orvane
