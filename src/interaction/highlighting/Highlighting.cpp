/*
 * Tints a list of renderers by giving their materials the highlight shader and a colour, and puts
 * the lit shader back when switched off.
 */
#include "interaction/highlighting/Highlighting.h"

namespace Tavorin {

void Highlighting::Describe(Type<Highlighting>& type) {
    type.Field("highlightedMeshes", &Highlighting::highlightedMeshes);
    type.Field("effectType", &Highlighting::effectType);
    type.Field("isFlashing", &Highlighting::isFlashing);
    type.Field("defaultEffectColor", &Highlighting::defaultEffectColor);
    type.Field("interactionColor", &Highlighting::interactionColor);
    type.Field("flashColors", &Highlighting::flashColors);
    type.Field("effectColor", &Highlighting::effectColor);
    type.Operation("SetHighlightEnabled", &Highlighting::SetHighlightEnabled);
    type.Operation("SetTypeToOutline", &Highlighting::SetTypeToOutline);
    type.Operation("SetTypeToHighlight", &Highlighting::SetTypeToHighlight);
    type.Operation("SetTypeToNone", &Highlighting::SetTypeToNone);
    type.Operation("SetFlashingTo", &Highlighting::SetFlashingTo);
}

void Highlighting::SetHighlightEnabled(bool value) {
    // A repeated value does nothing, so a new effectColor shows only after switching off and on
    // again. The mesh list should change only while this is off, or renderers taken out of it keep
    // the highlight shader.
    if (std::exchange(isHighlightEnabled, value) == value) return;
    for (const Ref<Renderer>& renderer : highlightedMeshes) {
        if (!renderer) continue;
        for (const Shared<Material>& material : renderer->OwnMaterials()) {
            material->SetShader(value ? shaders::Highlight : shaders::Lit);
            if (value) material->SetColor("HighlightColor", effectColor);
        }
    }
}

}  // namespace Tavorin
