#pragma once

#include "interaction/highlighting/HighlightingEffectConfiguration.h"

namespace Tavorin {

/// Tints renderers by swapping their shaders.
class Highlighting : public Component {
public:
    static void Describe(Type<Highlighting>& type);

    /// Switched off, every material has the standard lit shader.
    void SetHighlightEnabled(bool value);

    void SetTypeToOutline() { effectType = EffectType::Outline; }
    void SetTypeToHighlight() { effectType = EffectType::Highlight; }
    void SetTypeToNone() { effectType = EffectType::None; }
    void SetFlashingTo(bool value) { isFlashing = value; }

    std::vector<Ref<Renderer>> highlightedMeshes;
    EffectType effectType = EffectType::None;
    bool isFlashing = false;
    Color defaultEffectColor = Color::white, interactionColor = Color::cyan;
    Gradient flashColors;
    Color effectColor = Color::white;  ///< The tint.

private:
    bool isHighlightEnabled = false;
};

}  // namespace Tavorin
