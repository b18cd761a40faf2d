#pragma once

#include "interaction/controllers/TOV_XR_Controller.h"
#include "interaction/grab/BaseGrabbable.h"

/// Lets a user in a headset resize a held object with both hands: the other hand takes it over while the first keeps
/// its button down, and then moving the hands apart or together scales it by the ratio of the squared distances. The
/// mouse never scales. Only the local scale changes; a shared transform carries it on.
class VRScalable : public engine::Component {
public:
    using TOV_Controller = Tavorin::TOV_Controller;
    using TOV_XR_Controller = Tavorin::TOV_XR_Controller;
    using BaseGrabbable = Tavorin::BaseGrabbable;

    static void Describe(engine::Type<VRScalable>& type);

    void OnGrabbed(TOV_Controller& controller, Tavorin::Interactable& interactable);
    void OnReleased(TOV_Controller& controller, Tavorin::Interactable& interactable);
    /// The controller holds the grabbable's grab button, or has just pressed it.
    bool IsGrabbedPressed(engine::Ref<TOV_Controller> controller) const;
    void ResetScaleHandler() { oldController = nullptr; }

    engine::Ref<BaseGrabbable> grabbable;  ///< Found on the same object.
    /// The hand that held the object before the current one; empty while no gesture is possible.
    engine::Ref<TOV_XR_Controller> oldController;
    engine::Ref<TOV_XR_Controller> newController;  ///< The hand that grabbed last.
    engine::Ref<BaseGrabbable> oldGrabbable;       ///< What the newest hand let go of last.

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Routine ScaleWithBothHands();
    float HandDistance() const;
    bool BothHandsPressed() const { return IsGrabbedPressed(oldController) && IsGrabbedPressed(newController); }

    engine::RoutineHandle scaling;
};
