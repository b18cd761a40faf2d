#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "interaction/controllers/TOV_Controller.h"

namespace Tavorin {

/// Anything that a controller can touch. Of the two events for one moment, the code event is raised first.
class Interactable : public Component {
public:
    using ControllerInteraction = Event<TOV_Controller&, Interactable&>;

    static void Describe(Type<Interactable>& type);

    /// While false the object is still hovered, but never grabbed or operated.
    bool IsInteractable() const { return isInteractable; }
    void SetIsInteractable(bool value) { isInteractable = value; }
    bool IsHovered() const { return isHovered; }
    void SetIsHovered(bool value) { isHovered = value; }

    virtual void OnControllerHoverStart(TOV_Controller& controller);
    virtual void OnControllerHoverEnd(TOV_Controller& controller);

    Ref<RigidBody> connectedRigidbody;  ///< By default the one on this object or its nearest ancestor.
    int interactionPriority = 0;        ///< Among overlapping interactables the highest is touched.
    Ref<TOV_Controller> interactor;     ///< Who holds it.
    Ref<TOV_Controller> touchingInteractor;
    Ref<AudioSource> audioSource;  ///< By default the one on this object.
    ControllerInteraction OnHoverStart, OnHoverEnd;
    SceneEvent<> OnHoverStartEvent, OnHoverEndEvent;

protected:
    void OnCreate() override;

    bool isInteractable = true;
    bool isHovered = false;
};

}  // namespace Tavorin
