#pragma once

#include "engine/core/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// Covers the picture of the cameras on or below its object with a colour. Screen overlays stay visible.
/// Fades run in real time; a new one takes over from a running one.
class ScreenFade : public Component {
public:
    static void Describe(Type<ScreenFade>& type);

    /// From covered to clear.
    void FadeIn();
    /// From the present level to covered.
    void FadeOut();
    /// 0 is clear and 1 covered. Setting it ends a running fade.
    float FadeLevel() const;
    void SetFadeLevel(float level);
    /// The colour as it is laid over the picture now.
    Color Cover() const;

    /// A fade keeps the time and colour that it started with.
    float fadeTime = 0.5f;
    Color fadeColor = Color::black;

private:
    void Start(float from, float to, float seconds);

    float startLevel = 0, endLevel = 0, duration = 0;  ///< Levels 0..1; seconds.
    double startTime = 0;                              ///< Seconds.
    Color activeColor;
};

}  // namespace engine
