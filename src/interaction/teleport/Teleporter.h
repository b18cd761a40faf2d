#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/content/Template.h"
#include "interaction/teleport/SpotTeleportHelper.h"
#include "interaction/teleport/TeleportPoint.h"

namespace engine {
struct RayHit;
}

namespace Tavorin {

/// Moves the play area for the XR controller above it. The stick forward aims an arc and centring it jumps; sideways
/// turns by 30 degrees and back steps back.
class Teleporter : public Component {
public:
    static void Describe(Type<Teleporter>& type);

    /// True before any teleporter moves the play area, false once that is over: in the same frame for a turn or a
    /// step, 0.3 s later for a teleport.
    static inline const Static<Event<bool>> OnMove;

    /// Puts the camera over `pos`, facing `forward`, with the play area's floor at `pos.y`. Raises no event.
    void MoveToPos(Vec3 pos, Vec3 forward);
    /// Jumps to what was last aimed at; `pos` is what `OnTeleportEnd` reports.
    void StartTeleport(Vec3 pos);
    void RatchetLeft() { Turn(30); }
    void RatchetRight() { Turn(-30); }
    void BackStep();

    bool IsAiming() const { return teleportActive; }
    bool HasGoodTarget() const { return goodSpot; }

    bool teleportEnabled = true, snapTurnEnabled = true, backStepEnabled = true;
    Ref<SceneObject> playArea;  ///< By default the object tagged "PlayerOrigin".
    Ref<SceneObject> playerCamera;
    bool onlyLandOnFlat = true;
    float slopeLimit = 5;  ///< Degrees.
    /// Metres, at the play area's scale: the box above a landing spot, from `stepHeight` up, that must be free of
    /// solid colliders other than the ground, so that nobody lands inside furniture or a wall.
    Vec3 standingRoom{0.4f, 1.6f, 0.4f};
    float stepHeight = 0.1f;  ///< Metres.
    std::string teleportTag{TagData::teleport};
    bool teleportSpotAlwaysSnap = true;
    bool enableTeleportRotation = true;  ///< The stick's direction chooses the facing.
    float teleportCooldown = 0.25f;      ///< Seconds.
    Shared<Material> teleporterGood, teleporterBad;
    float matScale = 5;          ///< Repeats of the line's texture per metre.
    float arcLineWidth = 0.05f;  ///< Metres.
    /// With the trigger pulled, the launch speed is multiplied by the first and gains the second upwards.
    float expansionSpeedFactor = 5, expansionSpeedSummand = 0;
    float iterationCount = 500;
    float totalDistanceCap = 30;  ///< Metres; it grows with the play area's scale, as speed and gravity do.
    Ref<SceneObject> UILaser;     ///< There is no aiming while it is active.
    float rotationDeathzoneOnTrackpad = 0.5f;  ///< Of the trackpad's travel, 0..1.
    Shared<Template> teleporterDot, teleporterRoom;
    Shared<Material> dotMaterialOnGood, dotMaterialOnBad;
    Shared<AudioClip> soundOnTeleport, soundOnTeleportAim;
    float initialVelMagnitude = 10;     ///< Metres per second.
    float gravity = 9;                  ///< Metres per second squared.
    float timeStep = 0.01f;             ///< Seconds between the points of the arc.
    Vec2 texMovementSpeed{-0.035f, 0};  ///< Per frame.
    LayerMask RaycastLayerMask = LayerMask::all;
    SceneEvent<> OnTeleportStart;
    SceneEvent<Vec3, Quat> OnTeleportEnd;

private:
    static constexpr float liftOffGround = 0.05f;  ///< Metres.

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override { CancelAiming(); }
    void OnDestroy() override;

    bool FindPlayArea();
    bool YieldsToLaser();
    void ReadInput();

    // Aiming
    void ShowArc();
    void Aim();
    bool CalculateSpot();
    void CalculateArc();
    std::optional<RayHit> TraceArc(std::vector<Vec3>& points) const;
    bool IsGoodSpot(const std::optional<RayHit>& hit) const;
    bool HasRoomToStand(Vec3 point, const Collider& ground) const;
    void SetCurrentPoint(Ref<TeleportPoint> point);
    void ShowTarget(bool good);
    void PlaceDot();
    void PlaceRoomShape();
    void ParkRoomShape();
    void TeleportReleased();
    void CancelAiming();
    void DisableTeleport();

    // Moving
    Routine TeleportRoutine(Vec3 pos, Ref<TeleportPoint> point);
    void MoveToTarget();
    void MoveToTeleportPoint(TeleportPoint& point);
    /// Where the play area has to be for the camera to stand over `point`.
    Vec3 PlayAreaPositionFor(Vec3 point) const;
    void Turn(float degrees);

    Ref<SceneObject> arcTeleportObj, teleportHighlightInstance, roomShapeInstance;
    Ref<LineRenderer> lineRenderer;
    Ref<Renderer> dotRenderer;
    Ref<TOV_Controller> tavorin_controller;
    Ref<AudioSource> audioSource;

    Vec3 destination, destinationNormal;
    float destinationAngle = 0;  ///< Degrees about the vertical.
    bool useDestinationOrientation = false;
    Ref<TeleportPoint> curPoint;
    Ref<TeleportSpot> previousDestinationSpot;
    Ref<SceneObject> destinationResult;
    bool teleportActive = false, expandArc = false, goodSpot = false;
    double lastTeleportTime = 0, lastArcHapticPulse = 0;  ///< Seconds of game time.
    Vec2 oldTrackpadAxis;
};

}  // namespace Tavorin
