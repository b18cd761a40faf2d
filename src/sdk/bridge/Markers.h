#pragma once

#include "sdk/Prelude.h"

// Components without behaviour that authors place in a room. The host builds its own objects from them.
namespace Quendral::Orvane {

/// The place of a voice bubble.
struct AudioZone : Component {
    static void Describe(Type<AudioZone>& type);

    float radius = 8;  ///< Metres.
};

/// A button that opens a web page: a flat one on a surface, or a solid one in the world.
struct LinkButton : Component {
    enum class ButtonType { _2D, _3D };

    static void Describe(Type<LinkButton>& type);

    ButtonType type = ButtonType::_2D;
    std::string url;
    bool useBackground = true;
    Color backgroundColor = Color::FromBytes(52, 73, 154);
    std::string label;
    bool useLabel = true;
    Color labelColor = Color::white;
};

struct MediaWall : Component {
    enum class ContentType { VIDEO, IMAGE };

    struct MediaContent {
        static void Describe(Type<MediaContent>& type);

        std::string fileURL;
        ContentType type = ContentType::VIDEO;
    };

    static void Describe(Type<MediaWall>& type);

    std::vector<MediaContent> mediaContent;
    float activationRadius = 6.5f;  ///< Metres within which a user sees its content.
};

/// Leads to a workspace or to a content room.
struct Portal : Component {
    static void Describe(Type<Portal>& type);

    std::string workspaceIdentifier, contentIdentifier;
};

/// Puts the sound source beside it under one of the user's volume sliders.
struct OrvaneAudioSource : Component {
    enum class AudioChannel { SFX, Ambient, Voice, Music };

    static void Describe(Type<OrvaneAudioSource>& type);

    AudioChannel audioChannel = AudioChannel::SFX;
};

struct OrvaneTeleportMap : Component {};

struct OrvaneTeleportMapButton : Component {
    static void Describe(Type<OrvaneTeleportMapButton>& type);

    std::string buttonText;
    Ref<SceneObject> target;
};

}  // namespace Quendral::Orvane
