/*
 * Chooses one effect from the state of an object and shows it through Outline or Highlighting
 * components. Hover and grab events, marking and enabling all lead to UpdateEffect, which clears
 * what is shown, asks CurrentCase for the settings that apply now and switches on the matching
 * effect. Nothing is carried over from the previous state, so the order in which events arrive
 * does not matter.
 */
#include "interaction/highlighting/HighlightController.h"

namespace Tavorin {

void HighlightController::Describe(Type<HighlightController>& type) {
    type.Field("config", &HighlightController::config);
    type.Field("isMarked", &HighlightController::isMarked);
    type.Field("highlightedMeshes", &HighlightController::highlightedMeshes);
    type.Operation("MarkObject", &HighlightController::MarkObject);
    type.Operation("UnmarkObject", &HighlightController::UnmarkObject);
}

void HighlightController::OnCreate() {
    if (highlightedMeshes.empty()) highlightedMeshes = GetComponentsInChildren<Renderer>(Inactive::Include);
    if (!interactable) SetInteractable(GetComponent<Tavorin::Interactable>());
}

void HighlightController::OnEnable() {
    SetListening(true);
    UpdateEffect();
}

void HighlightController::OnDisable() {
    SetListening(false);
    isMarked = false;
    ClearEffect();
}

void HighlightController::SetInteractable(Ref<Tavorin::Interactable> value) {
    // Unsubscribes while the reference still names the old object; SetGrabbable then subscribes to
    // both again if this component is active.
    SetListening(false);
    interactable = value;
    SetGrabbable(value.As<Tavorin::Grabbable>());
}

void HighlightController::SetGrabbable(Ref<Tavorin::Grabbable> value) {
    SetListening(false);
    grabbable = value;
    SetListening(IsActiveAndEnabled());
}

void HighlightController::SetListening(bool listen) {
    const auto follow = [&](Tavorin::Interactable::ControllerInteraction& event) {
        // Unsubscribing first means that switching on twice still gives one call per event.
        event.UnsubscribeAll(this);
        if (listen) event.Subscribe(this, &HighlightController::UpdateEffect);
    };
    if (interactable) {
        follow(interactable->OnHoverStart);
        follow(interactable->OnHoverEnd);
    }
    if (grabbable) {
        follow(grabbable->OnGrabbed);
        follow(grabbable->OnReleased);
    }
}

void HighlightController::SetMarked(bool value) {
    if (std::exchange(isMarked, value) != value) UpdateEffect();
}

// The first state that holds decides alone: a marked object that is hovered shows nothing if the
// hover case has EffectType::None, rather than falling back to the mark.
const EffectCase* HighlightController::CurrentCase() const {
    if (!config) return nullptr;
    if (grabbable && grabbable->IsGrabbed()) return &config->GrabbedSettings;
    if (interactable && interactable->IsHovered()) {
        return interactable->IsInteractable() ? &config->hoveredInteractableSettings
                                              : &config->hoveredNotInteractableSettings;
    }
    return isMarked ? &config->markedSettings : nullptr;
}

void HighlightController::UpdateEffect() {
    // A mark set while disabled is kept, and OnEnable shows it.
    if (!IsActiveAndEnabled()) return;
    // Besides removing the old effect, this lets a new tint colour through, because Highlighting
    // ignores being switched on while it is already on.
    ClearEffect();
    const EffectCase* effect = CurrentCase();
    if (effect && effect->effectType == EffectType::Outline) ShowOutline(effect->outlineConfig);
    if (effect && effect->effectType == EffectType::Highlight) ShowTint(effect->highlightConfig);
}

void HighlightController::ClearEffect() {
    for (const Ref<Renderer>& renderer : highlightedMeshes) {
        if (const auto outline = renderer ? renderer->GetComponent<Outline>() : nullptr) outline->SetEnabled(false);
    }
    if (highlighting) highlighting->SetHighlightEnabled(false);
}

void HighlightController::ShowOutline(const OutlineConfig& outlineConfig) {
    for (const Ref<Renderer>& renderer : highlightedMeshes) {
        if (!renderer) continue;
        const Ref<Outline> outline = renderer->Owner().GetOrAddComponent<Outline>();
        // Enabling may start a pulse with the old settings; the update that follows stops it and
        // applies the new ones.
        outline->SetEnabled(true);
        outline->UpdatePropertiesAndActivateOutline(outlineConfig);
    }
}

void HighlightController::ShowTint(const HighlightConfig& highlightConfig) {
    if (!highlighting) highlighting = Owner().GetOrAddComponent<Highlighting>();
    // The list and the colour are read at the moment of switching on, so they are set before it.
    highlighting->highlightedMeshes = highlightedMeshes;
    highlighting->effectColor = highlightConfig.highlightColor;
    highlighting->effectType = EffectType::Highlight;
    highlighting->SetHighlightEnabled(true);
}

}  // namespace Tavorin
