#include "engine/anim/ik/Limb.h"

namespace engine::ik {
namespace {

// Moves a bone and everything below it by a world rotation about its own origin.
void TurnBy(SceneObject& bone, Quat turn) {
    bone.SetRotation((turn * bone.Rotation()).Normalized());
}

// The unit vector across `along` towards `hint`, or any one across it when the hint lies on the line.
Vec3 Across(Vec3 along, Vec3 hint, Vec3 fallback) {
    Vec3 across = ProjectOnPlane(hint, along);
    if (across.LengthSquared() < 1e-8f) across = ProjectOnPlane(fallback, along);
    if (across.LengthSquared() < 1e-8f) across = Perpendicular(along);
    return across.Normalized();
}

// Lengthens the lower bones along themselves; `factor` 1 leaves them.
void Stretch(const Limb& limb, float factor) {
    for (SceneObject* bone : {limb.middle.Get(), limb.end.Get()}) {
        const Quat keep = bone->Rotation();
        bone->SetLocalPosition(bone->LocalPosition() * factor);
        bone->SetRotation(keep);
    }
}

}  // namespace

float Limb::Length() const {
    return Distance(upper->Position(), middle->Position()) + Distance(middle->Position(), end->Position());
}

void Solve(const Limb& limb, const Reach& reach) {
    if (!limb.IsSet() || reach.weight <= 0) return;
    const Quat endRotation = limb.end->Rotation();
    const Vec3 a = limb.upper->Position(), b = limb.middle->Position(), c = limb.end->Position();
    const Vec3 goal = Lerp(c, reach.position, Clamp01(reach.weight));
    float upperLength = Distance(a, b), lowerLength = Distance(b, c);
    const float rest = upperLength + lowerLength;
    if (upperLength < 1e-6f || lowerLength < 1e-6f) return;

    const Vec3 toGoal = goal - a;
    float distance = toGoal.Length();
    if (distance < 1e-6f) return;
    if (!reach.stretch.keys.empty() && distance > rest) {
        const float factor = 1 + std::max(0.f, reach.stretch.Evaluate(distance / rest));
        Stretch(limb, factor);
        lowerLength = Distance(limb.middle->Position(), limb.end->Position());
    }
    const Vec3 dir = toGoal / distance;
    distance = Clamp(distance, std::abs(upperLength - lowerLength) + 1e-4f, upperLength + lowerLength - 1e-5f);

    // The angle at the upper joint, from the three sides of the triangle.
    const float cosine = Clamp(
        (upperLength * upperLength + distance * distance - lowerLength * lowerLength) / (2 * upperLength * distance),
        -1.f, 1.f);
    const Vec3 side = Across(dir, reach.pole, b - a);
    const Vec3 elbow = a + (dir * cosine + side * std::sqrt(1 - cosine * cosine)) * upperLength;

    TurnBy(*limb.upper, Quat::FromTo(limb.middle->Position() - a, elbow - a));
    const Vec3 middle = limb.middle->Position();
    TurnBy(*limb.middle, Quat::FromTo(limb.end->Position() - middle, a + dir * distance - middle));
    limb.end->SetRotation(endRotation);
}

Quat Twist(Quat rotation, Vec3 axis) {
    const Vec3 part = Project({rotation.x, rotation.y, rotation.z}, axis);
    const Quat twist{part.x, part.y, part.z, rotation.w};
    const float length = std::sqrt(Dot(twist, twist));
    return length < 1e-6f ? Quat::identity
                          : Quat{twist.x / length, twist.y / length, twist.z / length, twist.w / length};
}

}  // namespace engine::ik
