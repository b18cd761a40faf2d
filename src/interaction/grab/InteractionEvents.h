#pragma once

#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {

/// Forwards the events of the grabbable on its object. For older scenes; new ones wire the grabbable's own events.
class InteractionEvents : public Component {
public:
    static void Describe(Type<InteractionEvents>& type);

    SceneEvent<> OnGrabbedEvent, OnReleasedEvent, OnHoverStartEvent, OnHoverEndEvent;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<BaseGrabbable> interactable;
};

}  // namespace Tavorin
