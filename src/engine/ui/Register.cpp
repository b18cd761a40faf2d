/*
 * Makes the component types of engine/ui known to the registry in one call, by family: canvases
 * and layout, pictures and text, controls, scrolling and larger widgets, pointer handling, and
 * followers.
 */
#include "engine/ui/Register.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/follow/HideNearCamera.h"
#include "engine/ui/follow/Solver.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/pointer/PointerEvents.h"
#include "engine/ui/pointer/Sources.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Hint.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/StateMachineGui.h"
#include "engine/ui/widgets/Toggle.h"

namespace engine {

// A component added to engine/ui has to be listed here for this call to register it. `Element`
// itself is not listed; `Group` names it as its base in `Describe`.
void RegisterUi(Registry& registry) {
    registry.Add<ui::Canvas, ui::CurvedCanvas, ui::Group, ui::Box, ui::Stack, ui::Row, ui::Column, ui::Grid>();
    registry.Add<ui::Image, ui::Icon, ui::Text, ui::Text3D>();
    registry.Add<ui::Button, ui::Toggle, ui::ToggleGroup, ui::Slider, ui::Dropdown, ui::TextField>();
    registry.Add<ui::ScrollView, ui::Scrollbar, ui::VirtualKeyboard, ui::Hint, ui::StateMachineGui>();
    registry.Add<ui::EventSystem, ui::PointerEvents, ui::HandRay, ui::PointerBeam, ui::FingerTip, ui::ObjectPicker>();
    registry.Add<ui::FollowTarget, ui::BodyLock, ui::HideNearCamera>();
}

}  // namespace engine
