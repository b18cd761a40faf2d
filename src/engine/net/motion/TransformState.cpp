/*
 * Writes a transform as a byte of flags, a position and a packed rotation, followed by scale and
 * velocities only if the flags announce them. Reading must follow the same order, and parts left
 * out keep their defaults. Values that are not finite are replaced or left out when writing.
 */
#include "engine/net/motion/TransformState.h"

#include "engine/net/state/StateCodec.h"

namespace engine {
namespace {

// The low four bits hold the teleport count itself, so with the four flags the byte is full.
enum Flag : uint8_t { TeleportMask = 0x0f, HasScale = 0x10, HasVelocity = 0x20, Kinematic = 0x40, InParent = 0x80 };

// A rotation is the index of its largest component and the other three, which lie within +-sqrt(1/2).
constexpr int RotationBytes = 5;
// Three components and the two bits of the index take 38 of the 40 bits.
constexpr int ComponentBits = 12;
// Stored values run from 0 to 4094 around 2047, so zero is exact and both signs reach equally far.
constexpr int ComponentZero = (1 << (ComponentBits - 1)) - 1;
// About 2895, which maps sqrt(1/2) to 2047. A component of 0.5 becomes 1447 steps, is stored as
// 3494 and is read back as about 0.4998.
constexpr float StepsPerUnit = ComponentZero * std::numbers::sqrt2_v<float>;

void AppendVector(wire::Bytes& out, Vec3 vector) {
    for (int axis = 0; axis < 3; ++axis)
        wire::AppendSigned(out, std::isfinite(vector[axis]) ? ToThousandths(vector[axis]) : 0);
}

Vec3 ReadVector(wire::Reader& in) {
    Vec3 vector;
    for (int axis = 0; axis < 3; ++axis) vector[axis] = float(in.Signed() * 0.001);
    return vector;
}

void AppendRotation(wire::Bytes& out, Quat rotation) {
    const Quat unit = rotation.IsFinite() ? rotation.Normalized() : Quat::identity;
    const std::array components{unit.x, unit.y, unit.z, unit.w};
    const auto largest = std::ranges::max_element(components, {}, [](float value) { return std::abs(value); });
    uint64_t bits = largest - components.begin();
    int shift = 2;
    for (const float& component : components) {
        // Compares addresses, not values: of several equally large components only one may be left
        // out.
        if (&component == &*largest) continue;
        // A quaternion and its negative are the same rotation, so the signs are turned to make the
        // omitted component positive. The reader can then take the positive root.
        const int steps = RoundToInt(component * Sign(*largest) * StepsPerUnit);
        bits |= uint64_t(ComponentZero + Clamp(steps, -ComponentZero, ComponentZero)) << shift;
        shift += ComponentBits;
    }
    for (int i = 0; i < RotationBytes; ++i) out.push_back(uint8_t(bits >> 8 * i));
}

Quat ReadRotation(wire::Reader& in) {
    uint64_t bits = 0;
    for (int i = 0; i < RotationBytes; ++i) bits |= uint64_t(in.Byte()) << 8 * i;
    const size_t largest = bits & 3;
    bits >>= 2;
    std::array<float, 4> components{};
    float rest = 1;
    for (size_t i = 0; i < components.size(); ++i) {
        if (i == largest) continue;
        components[i] = float(int(bits & ((1 << ComponentBits) - 1)) - ComponentZero) / StepsPerUnit;
        rest -= components[i] * components[i];
        bits >>= ComponentBits;
    }
    // Damaged input can make the three squares add up to more than 1, and the root of a negative
    // number would be NaN.
    components[largest] = std::sqrt(std::max(rest, 0.f));
    return Quat{components[0], components[1], components[2], components[3]}.Normalized();
}

}  // namespace

void TransformState::AppendTo(wire::Bytes& out) const {
    const bool scaled = scale != Vec3::one && scale.IsFinite();
    const bool moving = velocity != Vec3::zero || angularVelocity != Vec3::zero;
    // Only the count modulo 16 fits: 17 teleports are sent as 1.
    out.push_back((teleports & TeleportMask) | (scaled ? HasScale : 0) | (moving ? HasVelocity : 0) |
                  (kinematic ? Kinematic : 0) | (inParent ? InParent : 0));
    AppendVector(out, pose.position);
    AppendRotation(out, pose.rotation);
    // Models come in any unit, so a scale may be far below 0.001.
    if (scaled) wire::Append(out, ToStored<Vec3>(scale));
    if (moving) {
        AppendVector(out, velocity);
        AppendVector(out, angularVelocity);
    }
}

TransformState TransformState::Read(wire::Reader& in) {
    const uint8_t flags = in.Byte();
    TransformState state;
    state.teleports = flags & TeleportMask;
    state.kinematic = flags & Kinematic;
    state.inParent = flags & InParent;
    state.pose.position = ReadVector(in);
    state.pose.rotation = ReadRotation(in);
    if (flags & HasScale) state.scale = StateCodec<Vec3>::Load(in.Take(StateCodec<Vec3>::size).data());
    // Only the scale needs this check, as the other parts are built from integers.
    if (!state.scale.IsFinite()) throw wire::ProtocolError("scale is not finite");
    if (flags & HasVelocity) {
        state.velocity = ReadVector(in);
        state.angularVelocity = ReadVector(in);
    }
    return state;
}

}  // namespace engine
