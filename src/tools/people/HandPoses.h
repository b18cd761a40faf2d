#pragma once

#include <array>

#include "tools/people/Clip.h"

namespace tools {

/// Degrees from the flat right hand, thumb first.
struct HandPose {
    struct Digit {
        std::array<float, 3> curl;
        float swing = 0;  ///< In the plane of the palm, towards the thumb's side.
    };

    engine::Quat Turn(bool left, std::size_t finger, std::size_t joint) const;

    std::array<Digit, 5> digits;
};

const HandPose& RelaxedHand();
/// By name. Each clip poses the hand models of both sides.
std::map<std::string, Clip> HandClips();

}  // namespace tools
