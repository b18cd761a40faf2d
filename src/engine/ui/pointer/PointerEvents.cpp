/*
 * Registers each of the component's nine events as a field of its type, under the member's own
 * name; an event added to the class needs a line here to be registered too.
 */
#include "engine/ui/pointer/PointerEvents.h"

namespace engine::ui {

void PointerEvents::Describe(Type<PointerEvents>& type) {
    type.Field("OnEnter", &PointerEvents::OnEnter);
    type.Field("OnExit", &PointerEvents::OnExit);
    type.Field("OnDown", &PointerEvents::OnDown);
    type.Field("OnUp", &PointerEvents::OnUp);
    type.Field("OnClick", &PointerEvents::OnClick);
    type.Field("OnDragStart", &PointerEvents::OnDragStart);
    type.Field("OnDragMove", &PointerEvents::OnDragMove);
    type.Field("OnDragEnd", &PointerEvents::OnDragEnd);
    type.Field("OnWheel", &PointerEvents::OnWheel);
}

}  // namespace engine::ui
