#pragma once

#include "engine/core/math/Curve.h"
#include "engine/net/NetworkComponent.h"
#include "engine/scene/content/Asset.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/Values.h"
#include "social/Prelude.h"

namespace engine {
class AudioClip;
class AudioSource;
namespace ui {
class Image;
}
}  // namespace engine

namespace Orvane {
class AvatarToPlayerRig;
}

namespace Orvane::Emote {

/// A picture with a sound. Its name travels over the network; its label, in the set's language, is shown on its
/// button, and the name where it has none.
struct Emote {
    static void Describe(Type<Emote>& type);

    const std::string& Label() const { return label.empty() ? name : label; }

    std::string name;
    std::string label;
    ui::Sprite image;
    Shared<AudioClip> sound;
};

/// The emotes of one language, in the order shown. Every language's set uses the same names.
///
///     { "type": "EmotesContainer", "languageCode": "de",
///       "emotes": [{ "name": "Hi", "label": "Hallo", "image": "waving_hand" }] }
class EmotesContainer : public Asset {
public:
    static void Describe(Type<EmotesContainer>& type);

    std::string languageCode;  ///< "de" or "en".
    std::vector<Emote> emotes;

    /// The set of the language shown now; else the first, with a warning; none without any.
    static Shared<EmotesContainer> ForCurrentLanguage(const std::vector<Shared<EmotesContainer>>& containers);
    const Emote* Find(const std::string& name) const;
};

/// Rises above the sender's avatar, turned to the camera, and goes after its lifetime.
class EmoteBehaviour : public Component {
public:
    static void Describe(Type<EmoteBehaviour>& type);

    void StartEmote(const ui::Sprite& sprite, Shared<AudioClip> clip);
    void PlayEmote();

    Ref<ui::Image> image;
    Ref<AudioSource> aSource;
    ui::Sprite emote;
    Shared<AudioClip> aClip;
    float lifetime = 5;  ///< Seconds.
    /// Over the lifetime from 0 to 1: the rise in metres, the turn in degrees and the scale.
    Curve yPosOverLifetime = Curve::EaseInOut(0, 0, 1, 0.4f);
    Curve zRotationOverLifetime = Curve::Constant(0);
    Curve scaleOverLifetime{{{0, 0.6f}, {0.1f, 1}, {0.85f, 1}, {1, 0}}};
    float startTime = 0;      ///< Seconds.
    float evaluationPos = 0;  ///< Fraction of the lifetime, 0..1.
    Vec3 startPos{};          ///< Metres, in the world.

private:
    void OnFrame() override;
};

/// On every player object: shows the player's emotes on every peer.
class EmoteSpawner : public NetworkComponent {
public:
    static void Describe(Type<EmoteSpawner>& type);

    /// Sent by the player's own peer to all, itself included.
    void RpcSpawnEmote(const std::string& name);
    Shared<EmotesContainer> CurrentContainer() const { return EmotesContainer::ForCurrentLanguage(languageContainers); }

    std::vector<Shared<EmotesContainer>> languageContainers;
    Shared<Template> emotePrefab;
    /// Above the avatar's head top, in world space.
    Vec3 labelOffset{0, 0.3f, 0};

private:
    Pose HeadReference();
    bool SeesThroughOwnEyes() const;

    Ref<Orvane::AvatarToPlayerRig> avatarToPlayerRig;
    Ref<SceneObject> mainCam;  ///< Found on first use.
};

/// The emoji page of the player menu: one button per emote of the language shown.
class EmoteListController : public Component {
public:
    static void Describe(Type<EmoteListController>& type);

    void EmoteClicked(const std::string& emoteName);
    void SpawnEmoteButtons();
    void ClearCurrentButtons();
    void RefreshEmoteButtons();
    void OnLocaleChanged();
    Shared<EmotesContainer> CurrentContainer() const { return EmotesContainer::ForCurrentLanguage(languageContainers); }

    std::vector<Shared<EmotesContainer>> languageContainers;
    Shared<Template> emoteButtonPrefab;
    Ref<SceneObject> emoteContentHolder;
    float spawnCooldown = 0.2f;   ///< Seconds between two of the user's emotes.
    float lastSpawnTime = -1e9f;  ///< Seconds.
    std::vector<Ref<SceneObject>> currentButtons;

private:
    void OnStart() override;
    void OnDestroy() override;
};

/// Plays the button's own animation when it is clicked.
class EmoteButtonBehaviour : public Component {
public:
    static void Describe(Type<EmoteButtonBehaviour>& type);

private:
    void OnStart() override;
};

}  // namespace Orvane::Emote
