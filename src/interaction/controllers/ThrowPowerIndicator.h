#pragma once

#include "interaction/controllers/TOV_Mouse_Controller.h"

namespace engine::ui {
class Box;
class Text;
}  // namespace engine::ui

namespace Tavorin {

/// Shows the mouse controller's charged throw as a bar, a percentage and a rising sound.
class ThrowPowerIndicator : public Component {
public:
    static void Describe(Type<ThrowPowerIndicator>& type);

    Ref<ui::Text> powerText;
    Ref<ui::Box> powerBar;  ///< Its height at the start is the full height.
    Ref<SceneObject> indicator;
    Ref<AudioSource> loopSource;
    float maxVolume = 0, minVolume = 0, minPitch = 0, maxPitch = 0;  ///< Factors of the clip's volume and pitch.

private:
    void OnStart() override;
    void OnFrame() override;

    Ref<TOV_Mouse_Controller> mouseController;
    float maxHeight = 0;  ///< Canvas units.
};

}  // namespace Tavorin
