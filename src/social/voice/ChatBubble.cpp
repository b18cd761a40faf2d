/*
 * Draws a voice zone as a bubble and places such bubbles in loaded rooms. The bubble listens to
 * the zone on its own object: zone changes refresh the count label, the materials and the dome,
 * and requests to show or hide scale the whole bubble. The bubble and its dome are animated
 * separately, each steered by a scale and a target that a later request may overwrite. The spawner
 * answers a loaded room by spawning a bubble for each marker found and giving its zone a voice
 * group and a size.
 */
#include "social/voice/ChatBubble.h"

#include "common/RoomEvents.h"
#include "engine/net/NetworkRunner.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "sdk/bridge/Markers.h"
#include "social/voice/DynamicZones.h"

namespace XR::DynamicZones {
namespace {

// With steps of 0.01 a full change takes about 100 steps, each followed by a wait of StepWait
// seconds.
constexpr float ScaleStep = 0.01f;
constexpr double StepWait = 0.001;

template <class T>
std::vector<Ref<engine::Component>> AsComponents(const std::vector<Ref<T>>& found) {
    return {found.begin(), found.end()};
}

}  // namespace

void ChatBubble::Describe(Type<ChatBubble>& type) {
    type.Field("userCountLabel", &ChatBubble::userCountLabel);
    type.Field("lockMaterial", &ChatBubble::lockMaterial);
    type.Field("domeMeshRenderer", &ChatBubble::domeMeshRenderer);
    type.Field("domeIndideMeshRenderer", &ChatBubble::domeIndideMeshRenderer);
    type.Field("ringMeshRenderer", &ChatBubble::ringMeshRenderer);
    type.Field("lockStand", &ChatBubble::lockStand);
    type.Field("animatedZone", &ChatBubble::animatedZone);
    type.Field("domeAnimatedZone", &ChatBubble::domeAnimatedZone);
    type.Field("displayDomeIfNotLocked", &ChatBubble::displayDomeIfNotLocked);
}

void ChatBubble::OnCreate() {
    renderers = GetComponentsInChildren<Renderer>(Inactive::Include);
    if (domeAnimatedZone) domeRenderers = domeAnimatedZone->GetComponentsInChildren<Renderer>(Inactive::Include);
    colliders = AsComponents(GetComponentsInChildren<Collider>(Inactive::Include));
    texts = AsComponents(GetComponentsInChildren<ui::Text>(Inactive::Include));
    // The ring is only the fallback source: UpdateLockDisplay gives this one material back to dome
    // and ring alike when the zone opens.
    const Ref<Renderer> first = domeMeshRenderer ? domeMeshRenderer : ringMeshRenderer;
    if (first) defaultMaterial = first->SharedMaterial();
    zone = GetComponent<Zone::Zone>();
    if (zone) zone->RegisterListener(*this);
    if (const Ref<DynamicZone> dynamic = GetComponent<DynamicZone>())
        displayDomeIfNotLocked = dynamic->displayDomeIfNotLocked;
}

void ChatBubble::OnDestroy() {
    if (zone) zone->UnregisterListener(*this);
}

bool ChatBubble::IsOpen() const {
    return !zone || zone->CanAcceptNewRig();
}

void ChatBubble::OnZoneChanged(Zone::Zone&) {
    UpdateLockDisplay();
    UpdateUsersInChatBubbleDisplay();
}

void ChatBubble::UpdateUsersInChatBubbleDisplay() {
    if (userCountLabel && zone)
        userCountLabel->SetText(fmt::format("{} / {}", zone->RigsInzone.Size(), zone->maxCapacity));
}

void ChatBubble::UpdateLockDisplay() {
    const bool open = IsOpen();
    for (const Ref<Renderer>& part : {domeMeshRenderer, domeIndideMeshRenderer, ringMeshRenderer})
        if (part) part->SetSharedMaterial(open ? defaultMaterial : lockMaterial);
    if (displayDomeIfNotLocked) return;
    // A bubble that waits inactive (pooled, or in a room still loading) hears its zone change too; it has no frames
    // to animate in, so it takes the new look at once.
    if (Owner().ActiveInHierarchy()) {
        dome = StartRoutine(ChangeDomeVisibility(!open));
    } else {
        SetDomeAt(!open);
    }
}

void ChatBubble::SetDomeAt(bool visible) {
    // A running animation has to end first, or its next step would overwrite the scale set here.
    dome.Stop();
    domeVisible = visible;
    domeAnimatedScale = domeAnimatedScaleTarget = visible ? 1 : 0;
    if (!domeAnimatedZone) return;
    domeAnimatedZone->SetLocalScale(Vec3::one * domeAnimatedScale);
    // A hidden bubble shows no dome, locked or not.
    for (const Ref<Renderer>& renderer : domeRenderers)
        if (renderer) renderer->SetEnabled(visible && animatedScale > 0);
}

void ChatBubble::SetAll(bool enabled) {
    for (const Ref<Renderer>& renderer : renderers)
        if (renderer) renderer->SetEnabled(enabled);
    for (const auto& list : {colliders, texts})
        for (const Ref<Component>& component : list)
            if (component) component->SetEnabled(enabled);
}

void ChatBubble::HideDomeWhileOpen() {
    if (displayDomeIfNotLocked || !IsOpen()) return;
    for (const Ref<Renderer>& renderer : domeRenderers)
        if (renderer) renderer->SetEnabled(false);
}

void ChatBubble::InstantChangeZoneVisibility(Zone::Zone&, bool visible) {
    SetAll(visible);
    if (lockStand) lockStand->SetActive(visible);
    animatedScale = animatedScaleTarget = visible ? 1 : 0;
    if (animatedZone) animatedZone->SetLocalScale(Vec3::one * animatedScale);
    // SetAll may have switched on the dome's renderers with the rest, so an open zone's dome has
    // to be hidden again.
    HideDomeWhileOpen();
}

Routine ChatBubble::ChangeZoneVisibility(Zone::Zone& shown, bool visible) {
    const float target = visible ? 1 : 0;
    animatedScaleTarget = target;
    const Ref<Zone::Zone> owner(&shown);
    if (!animatedZone) {
        if (animatedScaleTarget == target) InstantChangeZoneVisibility(*owner, visible);
        co_return;
    }
    // While the bubble changes size, the lock stand, colliders and texts are off;
    // InstantChangeZoneVisibility brings them back at the end of a show.
    if (lockStand) lockStand->SetActive(false);
    for (const auto& list : {colliders, texts})
        for (const Ref<Component>& component : list)
            if (component) component->SetEnabled(false);
    animatedZone->SetLocalScale(Vec3::one * (visible ? 0.f : 1.f));
    for (const Ref<Renderer>& renderer : renderers)
        if (renderer) renderer->SetEnabled(true);
    // The dome's renderers may just have been enabled with the others. When hiding, an open zone's
    // dome that is still sinking stays visible, and only one already at 0 is hidden.
    if (!visible && domeAnimatedScale == 0) HideDomeWhileOpen();
    if (visible) HideDomeWhileOpen();
    // A later request changes the target, and this one then stops at its next step.
    while (animatedScaleTarget == target && animatedScale != target) {
        animatedZone->SetLocalScale(Vec3::one * animatedScale);
        // Clamping makes the scale land exactly on 0 or 1, which the loop's != test needs in order
        // to end. A hide that interrupts a show at 0.4 goes down from 0.4, in about 40 steps.
        animatedScale = visible ? std::min(animatedScale + ScaleStep, 1.f) : std::max(animatedScale - ScaleStep, 0.f);
        co_await Seconds(StepWait);
    }
    // Only a request whose target still stands may finish; one that was overtaken leaves the end
    // state to its successor.
    if (animatedScaleTarget == target) {
        animatedZone->SetLocalScale(Vec3::one * target);
        if (owner) InstantChangeZoneVisibility(*owner, visible);
    }
}

// The renderers must be on for the motion to be seen, whether the dome rises or sinks. Lowering a
// dome already at 0 skips the loop and turns them off again with no wait in between, so it does
// not flash up.
Routine ChatBubble::ChangeDomeVisibility(bool visible) {
    if (displayDomeIfNotLocked) co_return;
    const float target = visible ? 1 : 0;
    domeVisible = visible;
    domeAnimatedScaleTarget = target;
    if (!domeAnimatedZone) co_return;
    for (const Ref<Renderer>& renderer : domeRenderers)
        if (renderer) renderer->SetEnabled(true);
    while (domeAnimatedScaleTarget == target && domeAnimatedScale != target) {
        domeAnimatedScale =
            visible ? std::min(domeAnimatedScale + ScaleStep, 1.f) : std::max(domeAnimatedScale - ScaleStep, 0.f);
        domeAnimatedZone->SetLocalScale(Vec3::one * domeAnimatedScale);
        co_await Seconds(StepWait);
    }
    if (domeAnimatedScaleTarget == target && !visible)
        for (const Ref<Renderer>& renderer : domeRenderers)
            if (renderer) renderer->SetEnabled(false);
}

}  // namespace XR::DynamicZones

namespace Orvane {

void AudioZoneSpawner::Describe(Type<AudioZoneSpawner>& type) {
    type.Field("ChatBubblePrefab", &AudioZoneSpawner::ChatBubblePrefab);
}

void AudioZoneSpawner::OnStart() {
    RoomEvents::OnNewRoomLoaded().Subscribe(this, &AudioZoneSpawner::SpawnChatBubbles);
}

void AudioZoneSpawner::SpawnChatBubbles() {
    const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>();
    if (!runner || !ChatBubblePrefab) return;
    for (const Ref<Quendral::Orvane::AudioZone>& marker : FindAll<Quendral::Orvane::AudioZone>()) {
        const Ref<NetworkObject> spawned = runner->Spawn(ChatBubblePrefab, {.pose = marker->Owner().WorldPose()});
        const Ref<XR::Zone::Zone> zone = spawned->GetComponentInChildren<XR::Zone::Zone>(Inactive::Include);
        if (!zone) continue;
        // Set inside the loop, so that the next search can count this zone too: if it does, and no
        // zone had a group above 2, two markers get 3 and then 4.
        zone->VoiceInterestGroup = NextFreeInterestGroup();
        zone->size = marker->radius;
        zone->NetworkedSize = marker->radius;  // The others take it from the first state.
    }
}

// Computed as int so that 255 + 1 does not wrap to 0 in the byte. A highest group of 7 gives 8,
// but the result stops at 255, so once a zone has 255 the next ones get 255 too.
uint8_t AudioZoneSpawner::NextFreeInterestGroup() const {
    int highest = 2;
    for (const Ref<XR::Zone::Zone>& zone : FindAll<XR::Zone::Zone>())
        highest = std::max<int>(highest, zone->VoiceInterestGroup);
    return uint8_t(std::min(highest + 1, 255));
}

}  // namespace Orvane
