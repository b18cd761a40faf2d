/*
 * Tints the recorded materials of an object with one colour and can give each its own colour back.
 * Creation records the materials first and then tells the `WorkspaceObject`. A colour set here
 * goes to that object, whose networked value carries it to the peers, and then to the materials.
 */
#include "workspace/objects/OrvaneColorProperty.h"

#include <algorithm>

#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/ui/graphics/Text.h"
#include "workspace/objects/WorkspaceObject.h"

namespace Orvane {

void OrvaneColorProperty::Describe(Type<OrvaneColorProperty>& type) {
    type.Property("color", &OrvaneColorProperty::GetColor, &OrvaneColorProperty::SetColor);
    type.Operation("ResetToOriginalColors", &OrvaneColorProperty::ResetToOriginalColors);
}

void OrvaneColorProperty::OnCreate() {
    SaveOriginalColors();
    if (const auto workspaceObject = GetComponent<WorkspaceObject>()) workspaceObject->OnColorPropertyAdded(*this);
}

// `SetColor` takes the tint out of the workspace object's networked colour but paints all
// materials alike, so the reset must follow it. `OnColorPropertyRemoved` comes last, because
// `WorkspaceObject::SetColor` turns `hasColorProperty` on again.
void OrvaneColorProperty::OnDestroy() {
    SetColor(mainOriginalColor());
    ResetToOriginalColors();
    if (const auto workspaceObject = GetComponent<WorkspaceObject>()) workspaceObject->OnColorPropertyRemoved();
}

void OrvaneColorProperty::SetColor(Color value) {
    color = value;
    NotifyColorChanged();
    UpdateMaterials();
}

Color OrvaneColorProperty::mainOriginalColor() const {
    return originalMaterialColors.empty() ? Color::white : originalMaterialColors.front().originalColor;
}

void OrvaneColorProperty::SaveOriginalColors() {
    for (const Ref<Renderer>& renderer : Owner().GetComponentsInChildren<Renderer>()) {
        // Sprites and 3D text are not recorded, so neither the tint nor the reset touches them.
        if (dynamic_cast<const SpriteRenderer*>(renderer.Get()) || renderer->GetComponent<ui::Text3D>()) continue;
        const auto instances = renderer->OwnMaterials();
        for (int i = 0; i < int(instances.size()); ++i) {
            const bool known = std::ranges::any_of(originalMaterialColors, [&](const MaterialColor& entry) {
                return entry.materialInstance == instances[i];
            });
            // Skipping known instances lets this run again on a tinted object without taking the
            // tint for an original colour.
            if (!known) originalMaterialColors.push_back({renderer, i, instances[i], instances[i]->GetColor()});
        }
    }
}

void OrvaneColorProperty::UpdateMaterials() {
    for (const MaterialColor& entry : originalMaterialColors)
        if (entry.renderer && entry.materialInstance) entry.materialInstance->SetColor(color);
}

void OrvaneColorProperty::ResetToOriginalColors() {
    for (const MaterialColor& entry : originalMaterialColors)
        if (entry.renderer && entry.materialInstance) entry.materialInstance->SetColor(entry.originalColor);
}

void OrvaneColorProperty::NotifyColorChanged() {
    if (const auto workspaceObject = GetComponent<WorkspaceObject>()) workspaceObject->SetColor(color);
}

}  // namespace Orvane
