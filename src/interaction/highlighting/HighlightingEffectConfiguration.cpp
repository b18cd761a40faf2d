/*
 * Registers the highlight settings by name, from the asset with its four states down to the
 * outline and tint values of each. A name here need not match the component that receives the
 * value: pulsRate ends up in the pulseRate of Outline.
 */
#include "interaction/highlighting/HighlightingEffectConfiguration.h"

namespace Tavorin {

void OutlineConfig::Describe(Type<OutlineConfig>& type) {
    type.Field("outlineMode", &OutlineConfig::outlineMode);
    type.Field("outlineWidth", &OutlineConfig::outlineWidth);
    type.Field("defaultColor", &OutlineConfig::defaultColor);
    type.Field("isPulsating", &OutlineConfig::isPulsating);
    type.Field("pulsRate", &OutlineConfig::pulsRate);
    type.Field("pulsColors", &OutlineConfig::pulsColors);
}

void HighlightConfig::Describe(Type<HighlightConfig>& type) {
    type.Field("highlightColor", &HighlightConfig::highlightColor);
}

// Both configs are registered whatever the effectType, so the settings of the effect not chosen
// stay available when the type is switched.
void EffectCase::Describe(Type<EffectCase>& type) {
    type.Field("effectType", &EffectCase::effectType);
    type.Field("outlineConfig", &EffectCase::outlineConfig);
    type.Field("highlightConfig", &EffectCase::highlightConfig);
}

void HighlightingEffectConfiguration::Describe(Type<HighlightingEffectConfiguration>& type) {
    using Self = HighlightingEffectConfiguration;
    type.Base<Asset>();
    type.Field("markedSettings", &Self::markedSettings);
    type.Field("hoveredInteractableSettings", &Self::hoveredInteractableSettings);
    type.Field("hoveredNotInteractableSettings", &Self::hoveredNotInteractableSettings);
    type.Field("GrabbedSettings", &Self::GrabbedSettings);
}

}  // namespace Tavorin
