/*
 * Changes the height of the character controller on its own object by one step per call, and
 * registers itself with the hotkey manager at start if there is one. Without a character
 * controller both moves do nothing.
 */
#include "shell/input/HeightController.h"

#include "engine/physics/CharacterController.h"
#include "shell/input/HotkeyManager.h"

namespace Quendral::Orvane {

void HeightController::Describe(Type<HeightController>& type) {
    type.Field("step", &HeightController::step);
    type.Operation("MoveUp", &HeightController::MoveUp);
    type.Operation("MoveDown", &HeightController::MoveDown);
}

void HeightController::OnStart() {
    controller = GetComponent<CharacterController>();
    if (const auto hotkeys = ::Orvane::HotkeyManager::Instance()) hotkeys->InitHeightController(this);
}

void HeightController::MoveUp() {
    if (controller) controller->SetHeight(controller->Height() + step);
}

void HeightController::MoveDown() {
    if (controller && controller->Height() > 0) controller->SetHeight(controller->Height() - step);
}

}  // namespace Quendral::Orvane
