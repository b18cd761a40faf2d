#pragma once

#include "interaction/TagData.h"

namespace Tavorin {

/// Fades the view when rooms change.
class TOV_ScreenFader : public Component {
public:
    static void Describe(Type<TOV_ScreenFader>& type);

    /// The first one created, for as long as it lives.
    static inline const Static<Ref<TOV_ScreenFader>> Instance;

    /// To clear.
    virtual void FadeIn() = 0;
    /// To dark.
    virtual void FadeOut() = 0;
    virtual void SetFadeLevel(float level) = 0;
    /// Seconds.
    virtual float GetFadeTime() const = 0;

    float fadeDuration = 1;  ///< Seconds.

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Tavorin
