#pragma once

#include "common/Singleton.h"
#include "presence/desktop/DesktopMovementModeController.h"

namespace Orvane {

class AvatarManager;

/// Moves the desktop camera between first person and a view from behind, by the mouse wheel or `ToggleCameraZoom`.
/// The own avatar shows only from behind. It rests in the start room, in flight and without a local player.
class PlayerViewChanger : public Singleton<PlayerViewChanger>, public IPlayerViewChanger {
public:
    static void Describe(Type<PlayerViewChanger>& type);

    bool IsFirstPersonView() const { return !isZoomOut; }
    bool IsForcedFirstPersonView() const { return isForcedFirstPersonView; }
    /// Forcing also brings the camera back in.
    void SetIsForcedFirstPersonView(bool value);
    void SetForcedFirstPersonView(bool forced) override { SetIsForcedFirstPersonView(forced); }
    void ToggleCameraZoom();
    /// Positive zooms out.
    void AdjustZoom(float scrollInput);
    void SetTargetDistance(float distance) { targetDistance = distance; }
    float TargetDistance() const { return targetDistance; }
    void UpdateAvatarVisuals(bool show);
    /// At once, hiding the own avatar.
    void EnterFirstPerson();

    Vec3 localFirstPersonPos;  ///< Metres, in the parent's space.
    bool isZoomOut = false;
    float targetDistance = 0;  ///< Metres behind the first-person position.
    float minZoomDistance = 0.2f, initialZoomDistance = 1.5f, maxZoomDistance = 6;  ///< Metres.
    float zoomSpeed = 500, moveSpeed = 8;    ///< Metres per second for each step of the wheel; a factor per second.
    float minDistanceThreshold = 0.01f;      ///< Metres.
    float zoomOutPositionThreshold = -0.2f;  ///< A camera farther back than this shows the own avatar.
    bool isForcedFirstPersonView = false;
    Ref<SceneObject> cameraAnchor;
    Ref<DesktopMovementModeController> movementModeController;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void TellAvatars();
    bool Rests() const;
    bool PointerOverScrollView() const;
    void MoveCamera();
    float ClearDistance() const;
    static float NearestPanel(const Ray& ray, float reach);

    Ref<AvatarManager> avatarManager;
    Ref<AvatarDesktopAnimationController> desktopAnimationController;
    bool inStartRoom = false;
};

}  // namespace Orvane
