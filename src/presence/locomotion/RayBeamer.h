#pragma once

#include "engine/physics/Physics.h"
#include "engine/render/renderers/LineRenderer.h"
#include "presence/rig/HardwareRig.h"

namespace XR::Shared {

struct RayData {
    bool isRayEnabled = false;
    Vec3 origin, target;
    Color color;
};

class RayBeamer;

class IRayDescriptor {
public:
    virtual ~IRayDescriptor() = default;
    virtual const RayData& Ray() const = 0;
};

/// Looks at what a beam hits, each frame that it hits something.
class IRayValidator {
public:
    virtual ~IRayValidator() = default;
    virtual void ValidateOnBeamerHit(RayBeamer& beamer, const RayHit& hit) = 0;
};

/// A straight beam from a controller while its button is fully pressed. Letting go while it hits raises `onRelease`.
class RayBeamer : public Component, public IRayDescriptor {
public:
    enum class Status { NoBeam, BeamNoHit, BeamHit };
    using HitEvent = SceneEvent<Ref<Collider>, Vec3>;

    static void Describe(Type<RayBeamer>& type);

    const RayData& Ray() const override { return ray; }
    bool BeamCast(std::optional<RayHit>& hit, Vec3 from, Vec3 direction) const;
    bool BeamCast(std::optional<RayHit>& hit) const;
    /// The beam's release then raises nothing.
    void CancelHit() { status = Status::NoBeam; }

    Ref<Rig::HardwareHand> hand;
    bool useRayActionInput = true;
    InputAction rayAction;
    Ref<SceneObject> origin;
    LayerMask targetLayerMask = LayerMask::all;
    float maxDistance = 100;  ///< Metres.
    Ref<LineRenderer> lineRenderer;
    float width = 0.02f;  ///< Metres.
    engine::Shared<Material> lineMaterial;
    Color hitColor{0, 1, 0, 1}, noHitColor{1, 0, 0, 1};
    HitEvent onHitEnter, onHitExit, onRelease;
    bool isRayEnabled = false;
    IRayValidator* rayValidator = nullptr;
    Status status = Status::NoBeam;
    RayData ray;
    Vec3 lastHit;  ///< Metres, in the world.
    Ref<Collider> lastHitCollider;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void Hit(const RayHit& hit);
    void Miss();
    void Release();
    void Draw();
};

}  // namespace XR::Shared
