/*
 * Polls the mouse controller's charge in each frame and shows it as a fraction of the strongest
 * throw; a charge of 0 hides the indicator and stops the sound.
 */
#include "interaction/controllers/ThrowPowerIndicator.h"

#include "engine/core/Text.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/Box.h"

namespace Tavorin {

void ThrowPowerIndicator::Describe(Type<ThrowPowerIndicator>& type) {
    type.Field("powerText", &ThrowPowerIndicator::powerText).Required();
    type.Field("powerBar", &ThrowPowerIndicator::powerBar).Required();
    type.Field("indicator", &ThrowPowerIndicator::indicator).Required();
    type.Field("loopSource", &ThrowPowerIndicator::loopSource).Required();
    type.Field("maxVolume", &ThrowPowerIndicator::maxVolume);
    type.Field("minVolume", &ThrowPowerIndicator::minVolume);
    type.Field("minPitch", &ThrowPowerIndicator::minPitch);
    type.Field("maxPitch", &ThrowPowerIndicator::maxPitch);
}

void ThrowPowerIndicator::OnStart() {
    mouseController = FindFirst<TOV_Mouse_Controller>();
    // The height set in the scene is kept as the full height before the bar is emptied.
    maxHeight = std::exchange(powerBar->height, 0);
}

void ThrowPowerIndicator::OnFrame() {
    if (!mouseController) return;
    const float power = mouseController->ThrowForce() / mouseController->maxThrowForce;
    indicator->SetActive(power > 0);
    if (power <= 0) {
        loopSource->Stop();
        return;
    }
    // Started only when silent, or the loop would begin anew in each frame.
    if (!loopSource->IsPlaying()) loopSource->Play();
    powerText->SetText(FormatFixed(power * 100, 0) + "%");
    // With a force of 5.5 out of 10 and a full height of 200, the bar is 110 high.
    powerBar->height = power * maxHeight;
    loopSource->volume = Lerp(minVolume, maxVolume, power);
    loopSource->pitch = Lerp(minPitch, maxPitch, power);
}

}  // namespace Tavorin
