#pragma once

#include "engine/physics/Collider.h"
#include "interaction/Interactable.h"

namespace Tavorin {

/// Anything that a controller can hold. `OnGrabbed` comes before the object starts to follow the hand, `OnReleased`
/// after it got its released state.
class BaseGrabbable : public Interactable {
public:
    enum class INTERACTIONBUTTON { Trigger, Grip, TriggerAndGrip };

    static void Describe(Type<BaseGrabbable>& type);

    bool IsGrabbed() const { return isGrabbed; }
    void SetIsGrabbed(bool value) { isGrabbed = value; }

    /// Takes the object out of the hand that holds it, if any.
    virtual void ReleaseFromInteractor();

    // Called by the holding controller.
    /// Ignored while the object is not interactable; `interactor` then stays empty.
    virtual void OnGrab(TOV_Controller& controller);
    virtual void OnRelease();
    virtual void GrabbedUpdate() {}
    virtual void GrabbedFixedUpdate() {}
    virtual void GrabbedOnBeforeRender() {}

    /// Lets the body pass through the scene: its colliders, other than mesh colliders, become triggers.
    virtual void SaveColliderStatesAndSetTrigger();
    virtual void RestoreColliderStates();

    INTERACTIONBUTTON grabButton = INTERACTIONBUTTON::TriggerAndGrip;
    ControllerInteraction OnGrabbed, OnReleased;
    SceneEvent<> OnGrabbedEvent, OnReleasedEvent;
    /// The part that does the work, such as a tool's tip or jaws; a hand steered by mouse brings it, not the palm, to
    /// the point under the mouse.
    Ref<SceneObject> workingPoint;

protected:
    bool isGrabbed = false;

private:
    struct ColliderStateBeforeGrab {
        void Restore() const;

        Ref<Collider> collider;
        bool isTrigger = false;
    };

    std::vector<ColliderStateBeforeGrab> colliderStates;
};

}  // namespace Tavorin
