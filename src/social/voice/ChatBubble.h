#pragma once

#include "engine/scene/content/Template.h"
#include "social/voice/Zone.h"

namespace engine {
class Material;
class Renderer;
namespace ui {
class Text;
}
}  // namespace engine

namespace XR::DynamicZones {

using Zone::IZoneListener;

/// The visible form of a voice zone: a floor ring, a dome that rises while the zone takes nobody more, a lock stand
/// and a label "members / capacity". It grows in and shrinks away when the zone is shown or hidden.
class ChatBubble : public engine::Component, public IZoneListener {
public:
    static void Describe(Type<ChatBubble>& type);

    void OnZoneChanged(Zone::Zone& zone) override;
    void OnLockChange(Zone::Zone&) override { UpdateLockDisplay(); }
    void InstantChangeZoneVisibility(Zone::Zone& zone, bool visible) override;
    Routine ChangeZoneVisibility(Zone::Zone& zone, bool visible) override;

    void UpdateLockDisplay();
    void UpdateUsersInChatBubbleDisplay();
    Routine ChangeDomeVisibility(bool visible);

    Ref<ui::Text> userCountLabel;
    engine::Shared<Material> lockMaterial;
    Ref<Renderer> domeMeshRenderer, domeIndideMeshRenderer, ringMeshRenderer;
    Ref<SceneObject> lockStand;
    Ref<SceneObject> animatedZone, domeAnimatedZone;
    bool displayDomeIfNotLocked = true;

    engine::Shared<Material> defaultMaterial;
    float animatedScale = 1, animatedScaleTarget = 1;          ///< Factors of the bubble's scale.
    float domeAnimatedScale = 0, domeAnimatedScaleTarget = 0;  ///< Factors of the dome's scale.
    bool domeVisible = false;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void SetAll(bool enabled);
    void HideDomeWhileOpen();
    /// The dome's end look without its animation: up and shown, or down.
    void SetDomeAt(bool visible);
    bool IsOpen() const;

    Ref<Zone::Zone> zone;
    std::vector<Ref<Renderer>> renderers, domeRenderers;
    std::vector<Ref<Component>> colliders, texts;
    RoutineHandle dome;
};

}  // namespace XR::DynamicZones

namespace Orvane {

/// Spawns a static voice bubble at every voice-bubble marker of a room, once per session, by its first user.
class AudioZoneSpawner : public Component {
public:
    static void Describe(Type<AudioZoneSpawner>& type);

    void SpawnChatBubbles();
    /// One above the highest group of the scene's zones, and 3 at least.
    uint8_t NextFreeInterestGroup() const;

    engine::Shared<engine::Template> ChatBubblePrefab;

private:
    void OnStart() override;
};

}  // namespace Orvane
