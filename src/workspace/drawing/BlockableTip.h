#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/physics/BlockingSurface.h"
#include "engine/xr/Feedback.h"
#include "interaction/grab/Grabbable.h"
#include "workspace/Prelude.h"

namespace Quendral::Orvane {

/// Keeps a pen's tip from going deeper than `maxDepth` into a blocking surface, and lets the hand feel the contact.
class BlockableTip : public NetworkComponent {
public:
    static void Describe(Type<BlockableTip>& type);

    bool IsGrabbed() const { return grabbable && grabbable->IsGrabbed(); }
    bool IsGrabbedByLocalPLayer() const { return IsGrabbed() && IsSpawned() && HasStateAuthority(); }
    /// Forgets the surface once the tip has left its box.
    bool IsInContact();
    void FixContactPosition(bool useInterpolationTargets);

    Ref<SceneObject> tip;
    LayerMask blockingLayers = LayerMask::all;
    Ref<Tavorin::Grabbable> grabbable;
    bool changeActualPosition = false;
    std::string audioType;
    Ref<BlockingSurface> lastSurfaceInContact, previousSurfaceInContact;
    float lastContactDepth = 0;  ///< Metres.

private:
    void OnCreate() override;
    void OnNetworkTick() override;
    void OnNetworkRender() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Ref<Feedback> feedback;
};

}  // namespace Quendral::Orvane
