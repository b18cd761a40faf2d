/*
 * Keeps hand poses as joint angles and turns them into clips. HandPose::Turn makes one joint's
 * rotation from a pose, and Hold writes such rotations for both hands under the names from
 * HandBoneName. RelaxedHand offers the resting pose to code that bends an avatar's fingers.
 */
#include "tools/people/HandPoses.h"

#include "tools/people/Models.h"
#include "tools/people/Skeleton.h"

namespace tools {
namespace {

using Digit = HandPose::Digit;

constexpr Digit thumbUp{{-12, -10, -10}, 6}, thumbLoose{{14, 8, 10}, 4}, thumbOver{{26, 34, 42}, 14},
    thumbPinch{{24, 12, 14}, 10};
constexpr Digit fore{{78, 95, 52}, -5}, middle{{82, 98, 52}}, ring{{84, 98, 52}, 5}, pinky{{86, 96, 52}, 12};
constexpr Digit straight{{4, 3, 2}, -5};

constexpr HandPose relaxed{{thumbLoose, {{14, 20, 10}, -4}, {{19, 26, 13}}, {{23, 30, 15}, 3}, {{27, 32, 16}, 8}}};
// The first entry names its type, or its braces would be taken for those of the array inside
// std::array.
constexpr HandPose flat{{Digit{{0, 0, 0}, -8}, {{}, -6}, {}, {{}, 5}, {{}, 11}}};
constexpr HandPose fist{{thumbOver, fore, middle, ring, pinky}};
constexpr HandPose point{{thumbOver, straight, middle, ring, pinky}};
constexpr HandPose pinch{{thumbPinch, {{46, 42, 22}, -4}, {{30, 38, 18}}, {{27, 36, 18}, 3}, {{24, 32, 16}, 8}}};
constexpr HandPose flip{{thumbLoose, {{26, 30, 16}, -4}, middle, ring, pinky}};
constexpr HandPose thumbsUp{{thumbUp, fore, middle, ring, pinky}};

/// Poses the fingers from `first` to `last` and leaves the others to other layers.
Clip Hold(const HandPose& pose, std::size_t first = 0, std::size_t last = 4) {
    // A looping clip with a single key at time 0 holds still.
    Clip clip(1, true);
    for (bool left : {true, false})
        for (std::size_t finger = first; finger <= last; ++finger)
            for (std::size_t joint = 0; joint < 3; ++joint)
                clip.Turn(HandBoneName(left, Fingers()[finger].name, joint), 0, pose.Turn(left, finger, joint));
    return clip;
}

}  // namespace

Quat HandPose::Turn(bool left, std::size_t finger, std::size_t joint) const {
    const Digit& digit = digits[finger];
    Quat turn = Quat::Euler(digit.curl[joint], 0, 0);
    // Only the root joint swings. Multiplying from the left swings the finger after it has curled,
    // about the palm's axis and not the bent finger's.
    if (joint == 0) turn = Quat::Euler(0, 0, digit.swing) * turn;
    return left ? Mirrored(turn) : turn;
}

const HandPose& RelaxedHand() {
    return relaxed;
}

std::map<std::string, Clip> HandClips() {
    return {{"relaxed", Hold(relaxed)},
            {"flat", Hold(flat)},
            {"fist", Hold(fist)},
            {"point", Hold(point)},
            {"pinch", Hold(pinch)},
            {"flip", Hold(flip)},
            {"thumbs-up", Hold(thumbsUp)},
            {"index-out", Hold(point, 1, 1)},
            {"thumb-out", Hold(thumbsUp, 0, 0)}};
}

}  // namespace tools
