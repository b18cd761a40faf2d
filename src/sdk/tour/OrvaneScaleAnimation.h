#pragma once

#include "sdk/Prelude.h"

namespace Quendral::Orvane {

/// Grows and shrinks its object, as hover feedback.
class OrvaneScaleAnimation : public Component {
public:
    static void Describe(Type<OrvaneScaleAnimation>& type);

    void ScaleUp() { ScaleTo(bigScale, isScalingUp); }
    void ScaleDown() { ScaleTo(smallScale, isScalingDown); }

    float animationTime = 0.3f;             ///< Seconds.
    float bigScale = 1.2f, smallScale = 1;  ///< Factors of the original scale.
    bool startScaledDown = true, scaleZ = true;

private:
    void OnStart() override;
    Vec3 Scale(float size) const { return {size, size, scaleZ ? size : originalZ}; }
    void ScaleTo(float size, bool& running);
    Routine Animate(Vec3 target, bool* running);

    float originalZ = 1;  ///< The local scale along z at the start, a factor.
    bool isScalingDown = false, isScalingUp = false;
};

}  // namespace Quendral::Orvane
