#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/scene/content/Template.h"
#include "rooms/Prelude.h"
#include "sdk/bridge/Markers.h"

// Scene-0 components that turn the markers of a room into working objects once the room has loaded.

namespace Quendral::Orvane {

/// Gives every portal of the room its handler.
class PortalSpawner : public Component {
public:
    static void Describe(Type<PortalSpawner>&) {}

private:
    void OnStart() override;
    void SpawnPortals();
};

/// On a portal marker: sends the local player through it.
class PortalHandler : public Component {
public:
    static void Describe(Type<PortalHandler>& type);

    void EnterPortal();

private:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace Quendral::Orvane

namespace Orvane {

/// Puts every sound source of the room under the volume slider that its marker names.
class AudioChannelManager : public Component {
public:
    static void Describe(Type<AudioChannelManager>& type);

    static inline const Static<Ref<AudioChannelManager>> Instance;

    void ChangeAudioChannel();
    /// Empty if the mixer has no group of that name.
    std::optional<std::string> FindFittingChannel(std::string_view channelName) const;
    std::vector<std::string> AllMixerGroups() const;

    Shared<AudioMixer> localAudioMixer;  ///< By default the application's mixer.

private:
    void OnCreate() override;
    void OnStart() override;
};

/// Puts a working button on every link marker of the room, and removes the marker's placeholder.
class LinkButtonSpawner : public Component {
public:
    static void Describe(Type<LinkButtonSpawner>& type);

    void SpawnButtons(const std::string& roomName);
    static void InitValues(SceneObject& buttonObject, const Quendral::Orvane::LinkButton& marker);

    Shared<Template> VRButtonPrefab, UIButtonPrefab;  ///< Each carries an `ILinkButton`.

private:
    void OnStart() override;
};

}  // namespace Orvane
