#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/content/Template.h"
#include "sdk/bridge/HostEvents.h"
#include "sdk/bridge/OrvaneInputReceiver.h"
#include "sdk/tour/OrvaneScaleAnimation.h"
#include "sdk/variables/NetworkVariables.h"

namespace engine::ui {
class PointerEvents;
}

namespace Quendral::Orvane {

/// One place of a 360-degree tour. Entering it makes its panorama the sky, hides everything that is not on the layer
/// "360-Visible", and holds the user there until the tour stops. Its first child is its marker in the room.
class Orvane360ViewPoint : public Component {
public:
    static void Describe(Type<Orvane360ViewPoint>& type);

    void ActivateViewPoint();
    /// Leaves the current viewpoint. With `fullStop` the room and the user's controls come back too.
    static void DeactivateViewPoint(bool fullStop);
    void StopTour();

    /// Hides the viewpoint a second later; it can be entered from then on.
    void Setup();
    void AddToPlayerList();
    void RemoveFromPlayerList();
    void UpdatePlayerListRender(std::string playerListString);

    Shared<Texture> panoramicTexture;
    float skyboxRotation = 0;  ///< Degrees about the vertical.
    Ref<OrvaneInputReceiver> inputReceiver;
    Ref<TeleportHelper> teleportHelper;
    Ref<OrvaneScaleAnimation> scaleAnimation;
    Ref<SceneObject> tourFinishPosition;
    SceneEvent<> onViewPointActivated, onViewPointDeactivated, onTourStarted, onTourStopped;
    Ref<SceneObject> jumpCanvas, exitCanvas;
    Ref<SceneObject> playerList, playerListCanvas, playerListOnSpotCanvas;
    Shared<Template> nameObjectPrefab;
    Ref<OrvaneNetworkString> playerListSync;  ///< The names of those who are here, joined by ";".

private:
    /// What the room looked like before the tour.
    struct RoomView {
        Shared<Material> defaultSkybox;
        LayerMask defaultCullingMask;
        Camera::Clear defaultClearFlags{};
        bool defaultsSaved = false;
    };

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Routine SetupRoutine();
    void ShowInRoom(bool shown);
    void ShowPanorama();
    void TakeControls();
    void ReturnControls();
    void MovePlayerList(Ref<SceneObject> canvas);
    bool HasPlayerList() const { return playerList && playerListSync && inputReceiver; }
    std::string LocalName();

    static inline const Static<RoomView> roomView;
    static inline const Static<Ref<Orvane360ViewPoint>> currentViewPoint;
    static inline const Static<std::vector<Ref<Orvane360ViewPoint>>> viewPoints;

    Shared<Material> skyboxMaterial;
    Ref<ui::PointerEvents> eventTrigger;
    bool isSetup = false;
};

}  // namespace Quendral::Orvane
