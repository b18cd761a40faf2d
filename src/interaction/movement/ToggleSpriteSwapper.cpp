/*
 * Reads the toggle whenever the component is enabled and follows its value from then on, keeping
 * exactly one of the two images enabled.
 */
#include "interaction/movement/ToggleSpriteSwapper.h"

#include "engine/ui/widgets/Toggle.h"

namespace Tavorin {

void ToggleSpriteSwapper::Describe(Type<ToggleSpriteSwapper>& type) {
    type.Requires<ui::Toggle>();
    type.Field("enabledSprite", &ToggleSpriteSwapper::enabledSprite).Required();
    type.Field("disabledSprite", &ToggleSpriteSwapper::disabledSprite).Required();
    type.Operation("OnValueChanged", &ToggleSpriteSwapper::OnValueChanged);
}

void ToggleSpriteSwapper::OnEnable() {
    OnValueChanged(GetComponent<ui::Toggle>()->IsOn());
}

void ToggleSpriteSwapper::OnValueChanged(bool state) {
    enabledSprite->SetEnabled(state);
    disabledSprite->SetEnabled(!state);
    // The toggle's target graphic follows the image in view, so it does not refer to the one just
    // disabled.
    GetComponent<ui::Toggle>()->targetGraphic = state ? enabledSprite : disabledSprite;
}

}  // namespace Tavorin
