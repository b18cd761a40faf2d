#pragma once

#include "engine/ui/graphics/Image.h"
#include "interaction/grab/BaseGrabbable.h"
#include "workspace/Prelude.h"

namespace Orvane {

/// The ring that fills while a deletion is held. On a controller's object, or below it; or, with `followsHolder`,
/// anywhere in the scene, and then it goes to whichever controller holds, keeping its local pose as the place there.
class DeleteHandler : public Component {
public:
    static void Describe(Type<DeleteHandler>& type);

    /// The controller's own, or else one that follows the holder, now placed on that controller.
    static Ref<DeleteHandler> For(Tavorin::TOV_Controller& controller);

    Ref<SceneObject> Canvas;
    Ref<ui::Image> progressCircle;
    bool followsHolder = false;
};

/// The gesture that deletes a held object: the primary button kept down, or the delete key while the mouse holds it.
/// It only lets go of the object and raises `OnForwardDelete`; the object's owner does the deleting.
class Deletable : public Component {
public:
    static void Describe(Type<Deletable>& type);

    void OnGrabbed(Tavorin::TOV_Controller& controller, Tavorin::Interactable& interactable);
    void OnReleased(Tavorin::TOV_Controller& controller, Tavorin::Interactable& interactable);
    void HandleDeleteTimer();
    void ResetDeleteTimer();
    void MouseDelete();

    Event<> OnForwardDelete;
    float deleteTimer = 3;  ///< Seconds.

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine DeleteTimer();
    bool IsHeld() const { return interactor && grabbable && grabbable->IsGrabbed(); }
    bool IsButtonHeld() const;
    void ForgetInteractor();
    void ReleaseAndForward();

    float defaultDeleteTimer = 3;  ///< Seconds.
    bool deleteTimerActive = false;
    Ref<Tavorin::TOV_Controller> interactor;
    Ref<Tavorin::BaseGrabbable> grabbable;
    Ref<DeleteHandler> deleteHandler;
    RoutineHandle hold;
};

}  // namespace Orvane
