/*
 * Places the bones of a body at rest and works out how far a point of its skin follows each of
 * them. The constructor sets out the trunk and eyes, then AddSide describes the right arm and leg
 * once and mirrors them for the left. InfluencesAt puts all weight on the hips and moves it
 * outwards through Shares, keeping the total at 1, and the four largest shares become the result.
 * Its steps must stay in order, since each one dilutes or draws on those before it.
 */
#include "tools/people/Skeleton.h"

#include <numeric>
#include <utility>

#include "engine/core/Error.h"

namespace tools {
namespace {

// The three lengths add up to `length`, from the knuckle to the centre of the tip. A positive
// spread leans the finger towards the thumb.
Finger LongFinger(std::string_view name, Vec3 base, float spread, float length, float radius) {
    return {name,
            base,
            Quat::AngleAxis(spread, Vec3(0, 0, 1)),
            {length * 0.46f, length * 0.3f, length * 0.24f},
            {radius, radius * 0.95f, radius * 0.88f, radius * 0.8f}};
}

/// Hands out one vertex's weight along chains of bones.
class Shares {
public:
    struct Link {
        std::string name;
        float softness;  ///< Metres on each side of the joint over which the weight passes to this bone.
    };

    Shares(const Skeleton& skeleton, Vec3 point) : skeleton(skeleton), point(point), shares(skeleton.bones.size()) {
        shares[0] = 1;
    }

    /// Moves a fraction of all weight to one bone.
    void Take(const std::string& name, float fraction) {
        // Scaling every share first keeps the total at 1: taking 0.8 leaves each bone a fifth of
        // what it had.
        for (float& share : shares) share *= 1 - fraction;
        shares[size_t(skeleton.IndexOf(name))] += fraction;
    }

    /// Passes weight from each bone's parent to it as far as the point lies beyond its joint.
    void Pass(std::initializer_list<Link> chain, float fraction = 1) {
        // `fraction` limits the first link alone, as the exchange then resets it to 1 and later
        // links divide what the first let through. Links must run from parent to child, because
        // each draws on its parent's current share.
        for (const Link& link : chain) {
            const auto index = size_t(skeleton.IndexOf(link.name));
            const Bone& bone = skeleton.bones[index];
            const float beyond = Ramp(-link.softness, link.softness, Dot(point - bone.position, bone.Axis()));
            const float moved = shares[size_t(bone.parent)] * beyond * std::exchange(fraction, 1.f);
            shares[size_t(bone.parent)] -= moved;
            shares[index] += moved;
        }
    }

    // Each pick is zeroed so that the next search finds the runner-up. Shares of 0.004 or less
    // give an empty slot, and the others are scaled back to a total of 1. That sum can't be zero:
    // a total of 1 over 55 bones makes the largest share at least 0.018.
    Influences Strongest() {
        Influences result;
        for (size_t i = 0; i < 4; ++i) {
            const auto strongest = std::ranges::max_element(shares);
            result.weights[i] = *strongest > 0.004f ? std::exchange(*strongest, 0.f) : 0;
            result.bones[i] = result.weights[i] > 0 ? uint16_t(strongest - shares.begin()) : 0;
        }
        const float sum = std::accumulate(result.weights.begin(), result.weights.end(), 0.f);
        for (float& weight : result.weights) weight /= sum;
        return result;
    }

private:
    const Skeleton& skeleton;
    Vec3 point;
    std::vector<float> shares;
};

void ShareAmongFingers(Shares& shares, const std::string& hand, Vec3 inHand) {
    std::array<float, 5> nearness{};
    // The 6 cm cap keeps the exponent at -50 or above. Far from the fingers the terms would
    // otherwise round to zero, leaving nothing to divide by.
    for (size_t i = 0; i < 5; ++i) nearness[i] = std::exp(-std::min(Fingers()[i].Distance(inHand), 0.06f) / 0.0012f);
    const float offThumb = Fingers()[0].Distance(inHand);
    const float thumb = Ramp(0.016f, 0.001f, offThumb) * Ramp(0.02f, 0.f, inHand.y - 0.075f + inHand.x + 0.03f);
    shares.Pass({{hand + "Thumb1", 0.02f}, {hand + "Thumb2", 0.009f}, {hand + "Thumb3", 0.007f}}, thumb);
    float left = std::accumulate(nearness.begin() + 1, nearness.end(), 0.f);
    // Each finger takes its part of what the earlier ones left in the hand. Well past the
    // knuckles, nearness 1, 1, 0, 0 gives the index half and the middle all of the remaining half,
    // so they end up equal.
    for (size_t i = 1; i < 5 && left > 0; ++i) {
        const std::string name = hand + std::string(Fingers()[i].name);
        shares.Pass({{name + "1", 0.012f}, {name + "2", 0.007f}, {name + "3", 0.006f}},
                    std::min(1.f, nearness[i] / left));
        left = std::accumulate(nearness.begin() + std::ptrdiff_t(i) + 1, nearness.end(), 0.f);
    }
}

}  // namespace

// Reflecting in x = 0 keeps turns about x and reverses those about y and z, so curling a finger
// has the same sign in both hands.
Quat Mirrored(Quat rotation) {
    rotation.y = -rotation.y;
    rotation.z = -rotation.z;
    return rotation;
}

Quat Frame(Vec3 y, Vec3 z) {
    return Quat::Look(ProjectOnPlane(z, y.Normalized()), y);
}

// A repeated bone hands its weight to its first slot: weights {0.6, 0.3, 0.1, 0} on bones {5, 7,
// 5, 0} become {0.7, 0.3, 0, 0}.
Influences Influences::Merged() const {
    Influences result = *this;
    for (size_t i = 1; i < 4; ++i) {
        const auto first = size_t(std::ranges::find(bones, bones[i]) - bones.begin());
        if (first < i) result.weights[first] += std::exchange(result.weights[i], 0.f);
    }
    return result;
}

Vec3 Finger::Joint(size_t index) const {
    return base + rotation * Vec3(0, std::accumulate(lengths.begin(), lengths.begin() + index, 0.f), 0);
}

float Finger::Distance(Vec3 p) const {
    const Vec3 axis = rotation * Vec3(0, 1, 0);
    const Vec3 middle = base + axis * lengths[0], tip = middle + axis * (lengths[1] + lengths[2]);
    return std::min(Limb(p, base, middle, radii[0], radii[1]), Limb(p, middle, tip, radii[1], radii[3]));
}

const std::array<Finger, 5>& Fingers() {
    static const std::array<Finger, 5> fingers{
        Finger{"Thumb",
               {-0.018f, 0.022f, 0.006f},
               Frame({-0.68f, 0.68f, 0.28f}, {0.6f, 0.35f, 0.72f}),
               {0.040f, 0.029f, 0.021f},
               {0.017f, 0.0122f, 0.011f, 0.0095f}},
        LongFinger("Index", {-0.029f, 0.087f, 0}, 9, 0.076f, 0.0098f),
        LongFinger("Middle", {-0.0092f, 0.091f, 0}, 1, 0.083f, 0.0098f),
        LongFinger("Ring", {0.0105f, 0.088f, 0}, -7, 0.077f, 0.0094f),
        LongFinger("Pinky", {0.029f, 0.080f, 0.001f}, -17, 0.061f, 0.0086f),
    };
    return fingers;
}

Skeleton::Skeleton(Build build) : build(build) {
    const auto stack = [&](const char* name, Vec3 position) {
        // The first bone gets parent -1 and each later one hangs from the bone before it, so the
        // eyes and sides can only be added after the whole stack.
        bones.push_back({name, int(bones.size()) - 1, position, Quat::identity});
    };
    stack("Hips", {0, 0.91f, 0});
    stack("Spine", {0, 0.99f, -0.01f});
    stack("Spine1", {0, 1.1f, -0.01f});
    stack("Spine2", {0, 1.21f, -0.01f});
    stack("Neck", {0, 1.385f, -0.012f});
    stack("Head", {0, 1.47f, -0.004f});
    stack("HeadTop_End", {0, height, -0.004f});
    const Vec3 eye = headCentre + Vec3(0.029f, -0.011f, 0.056f) * headScale;
    bones.push_back({"LeftEye", IndexOf("Head"), Mirrored(eye), Quat::identity});
    bones.push_back({"RightEye", IndexOf("Head"), eye, Quat::identity});
    for (const char* side : {"Left", "Right"}) AddSide(side, build == Build::Masculine ? 0.172f : 0.152f);
}

void Skeleton::AddSide(const std::string& side, float shoulderWidth) {
    const auto add = [&](const std::string& name, const std::string& parent, Vec3 position, Quat rotation) {
        const bool left = side == "Left";
        bones.push_back(
            {side + name, IndexOf(parent), left ? Mirrored(position) : position, left ? Mirrored(rotation) : rotation});
    };
    // The arm points 40 degrees out from straight down. With the shoulder at x = 0.172 the wrist
    // lands at x = 0.172 + 0.643 * 0.485 = 0.484.
    const Vec3 shoulder(shoulderWidth, 1.318f, -0.01f), along(std::sin(pi * 40 / 180), -std::cos(pi * 40 / 180), 0);
    const Vec3 wrist = shoulder + along * (upperArm + forearm);
    const Quat arm = Frame(along, {0, -1, 0});
    add("Shoulder", "Spine2", {0.04f, shoulder.y, shoulder.z}, Frame({1, 0, 0}, {0, -1, 0}));
    add("Arm", side + "Shoulder", shoulder, arm);
    add("ForeArm", side + "Arm", shoulder + along * upperArm, arm);
    add("Hand", side + "ForeArm", wrist, arm);
    for (const Finger& finger : Fingers()) {
        for (size_t joint = 0; joint < 3; ++joint) {
            add("Hand" + std::string(finger.name) + std::to_string(joint + 1),
                joint ? bones.back().name : side + "Hand", wrist + arm * finger.Joint(joint), arm * finger.rotation);
        }
    }
    const Quat leg = Frame({0, -1, 0}, {0, 0, 1});
    const Vec3 ankle(0.088f, 0.085f, 0), toes(0.088f, 0.025f, 0.11f);
    add("UpLeg", "Hips", {0.088f, 0.865f, 0}, leg);
    add("Leg", side + "UpLeg", {0.088f, 0.475f, 0}, leg);
    add("Foot", side + "Leg", ankle, Frame(toes - ankle, {0, 1, 0}));
    add("ToeBase", side + "Foot", toes, Frame({0, 0, 1}, {0, 1, 0}));
}

int Skeleton::IndexOf(std::string_view name) const {
    const auto found = std::ranges::find(bones, name, &Bone::name);
    if (found == bones.end()) throw Error("no bone named {}", name);
    return int(found - bones.begin());
}

Influences Skeleton::InfluencesAt(Vec3 point) const {
    const std::string side = point.x < 0 ? "Left" : "Right", otherSide = point.x < 0 ? "Right" : "Left";
    const Vec3 p = Folded(point);
    Shares shares(*this, point);
    shares.Pass({{"Spine", 0.06f}, {"Spine1", 0.07f}, {"Spine2", 0.07f}});
    shares.Pass({{"Neck", 0.03f}}, Ramp(0.085f, 0.055f, Vec2(p.x, p.z + 0.008f).Length()));

    const float legs = Ramp(0.95f, 0.78f, p.y), ownLeg = p.y < 0.74f ? 1 : Ramp(-0.04f, 0.04f, p.x);
    // The next Take shrinks this share by 1 - legs * ownLeg, so it is divided by that beforehand.
    // With legs 0.6 and ownLeg 0.5 it takes 0.3 / 0.7 = 0.43, which shrinks to 0.3, level with the
    // other leg. The floor prevents a division by zero where the own leg takes everything.
    shares.Take(otherSide + "UpLeg", legs * (1 - ownLeg) / std::max(1e-3f, 1 - legs * ownLeg));
    shares.Take(side + "UpLeg", legs * ownLeg);
    shares.Pass({{side + "Leg", 0.055f}});
    // Goes by height because the foot's axis points forwards: Pass would count the heel as short
    // of the joint and leave it with the shin.
    if (p.y < 0.13f) shares.Take(side + "Foot", Ramp(0.13f, 0.085f, p.y));
    shares.Pass({{side + "ToeBase", 0.03f}});

    const Bone& arm = (*this)["RightArm"];
    const float offArm = Limb(p, arm.position, arm.position + arm.Axis(), 0, 0), outwards = p.x - arm.position.x;
    shares.Take(side + "Shoulder", Ramp(0.05f, 0.15f, p.x) * Ramp(1.2f, 1.31f, p.y) * 0.8f);
    const float onArm = Ramp(0.115f, 0.06f, offArm) * Ramp(-0.06f, 0.035f, outwards);
    // From x = 0.26 outwards everything belongs to the arm, however far it lies from the arm's
    // axis.
    shares.Take(side + "Arm", std::max(onArm, Ramp(0.215f, 0.26f, p.x)));
    shares.Pass({{side + "ForeArm", 0.04f}, {side + "Hand", 0.018f}});

    const Bone& hand = (*this)["RightHand"];
    if (p.x > 0.4f) ShareAmongFingers(shares, side + "Hand", hand.rotation.Inverse() * (p - hand.position));
    return shares.Strongest();
}

}  // namespace tools
