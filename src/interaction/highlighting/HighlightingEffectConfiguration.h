/*
 * Holds the settings that tell a HighlightController how to show each state, one EffectCase per
 * state.
 */
#pragma once

#include "engine/scene/content/Asset.h"
#include "interaction/highlighting/Outline.h"

namespace Tavorin {

// None shows nothing for its state.
enum class EffectType { None, Outline, Highlight };

struct OutlineConfig {
    static void Describe(Type<OutlineConfig>& type);

    Outline::Mode outlineMode = Outline::Mode::OutlineAll;
    float outlineWidth = 0;  ///< Pixels.
    // While pulsating, the colours from pulsColors take its place.
    Color defaultColor = Color::white;
    bool isPulsating = false;
    float pulsRate = 0;  ///< Seconds.
    Gradient pulsColors;
};

struct HighlightConfig {
    static void Describe(Type<HighlightConfig>& type);

    Color highlightColor = Color::white;
};

// effectType decides which of the two configs is read; the other has no effect.
struct EffectCase {
    static void Describe(Type<EffectCase>& type);

    EffectType effectType = EffectType::None;
    OutlineConfig outlineConfig;
    HighlightConfig highlightConfig;
};

/// How objects look in each state of a `HighlightController`.
class HighlightingEffectConfiguration : public Asset {
public:
    static void Describe(Type<HighlightingEffectConfiguration>& type);

    // HighlightController picks at most one of these at a time.
    EffectCase markedSettings, hoveredInteractableSettings, hoveredNotInteractableSettings, GrabbedSettings;
};

}  // namespace Tavorin
