#pragma once

#include "engine/anim/Track.h"
#include "engine/scene/content/Asset.h"

namespace engine {

/// Movement of an object and its descendants over time. See docs/animation.md for its form in content.
class AnimationClip : public Asset {
public:
    static void Describe(Type<AnimationClip>& type);

    /// In seconds: `length`, or else the time of the last key.
    float Duration() const { return duration; }
    /// Call after changing `tracks` or `length` in code.
    void Measure();

    std::vector<Track> tracks;
    std::optional<float> length;
    bool loop = false;
    /// The keys are changes to the rest pose: positions and weights add, rotations and scales multiply. Such a clip
    /// fits any model with the same bone names, whatever its proportions.
    bool relative = false;

private:
    void OnLoaded() override;

    Json written;
    float duration = 0;  ///< Seconds.
};

}  // namespace engine
