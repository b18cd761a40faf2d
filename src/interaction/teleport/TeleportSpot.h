#pragma once

#include "interaction/TagData.h"

namespace Tavorin {

/// A marked circle that attracts the teleport beam. A teleporter raises its events.
class TeleportSpot : public Component {
public:
    static void Describe(Type<TeleportSpot>& type);

    /// The enabled ones, highest first.
    static std::vector<Ref<TeleportSpot>> TeleportSpots() { return teleportSpots(); }
    // The indicators of all spots.
    static void Show();
    static void Hide();

    // As they were at creation; the rotation is the yaw alone.
    Vec3 Position() const { return position; }
    Quat Rotation() const { return rotation; }
    bool UseSpotOrientation() const { return useSpotOrientation; }
    bool IsInside(Vec3 point) const;

    float CircleRadius = 1.5f;        ///< Metres.
    float AdditionalThreshhold = 0;   ///< Metres beyond the circle that still attract the beam.
    bool useSpotOrientation = false;  ///< The player arrives facing the spot's forward.
    Ref<SceneObject> indicatorGO, hoverIndicatorGO, spotOrientationIndicator, spotOrientationHoverIndicator;
    Ref<SceneObject> gazeAttractorGO;
    SceneEvent<> onActivateTeleportBeam, onDeactivateTeleportBeam, onHoverStart, onHoverEnd;
    SceneEvent<> onTeleported;  ///< The player teleported anywhere.
    SceneEvent<> onTeleportedToSpot;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    void ShowIndicators(bool beam, bool hover);

    static inline const Static<std::vector<Ref<TeleportSpot>>> teleportSpots;

    Vec3 position;  ///< Metres, in the world.
    Quat rotation;
};

}  // namespace Tavorin
