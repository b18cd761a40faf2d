#pragma once

#include "engine/ui/graphics/Image.h"
#include "interaction/TagData.h"

namespace Tavorin {

/// Shows one of two images for the state of the toggle on its object. Wire the toggle's `OnValueChanged` to it.
class ToggleSpriteSwapper : public Component {
public:
    static void Describe(Type<ToggleSpriteSwapper>& type);

    void OnValueChanged(bool state);

    Ref<ui::Image> enabledSprite, disabledSprite;

private:
    void OnEnable() override;
};

}  // namespace Tavorin
