#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/model/sculpt/Field.h"
#include "tools/people/Person.h"

namespace tools {

/// A bone at rest, in the model's space. Its y axis points along it.
struct Bone {
    std::string name;
    int parent;
    Vec3 position;  ///< Metres, in the model's space.
    Quat rotation;

    Pose Rest() const { return {position, rotation}; }
    Vec3 Axis() const { return rotation * Vec3(0, 1, 0); }
};

/// A finger of the right hand, in the hand's space: y towards the fingers, z out of the palm, the thumb at -x.
struct Finger {
    std::string_view name;
    Vec3 base;      ///< Metres, in the hand's space.
    Quat rotation;  ///< Turning about its x axis curls the finger.
    std::array<float, 3> lengths;
    std::array<float, 4> radii;

    /// Joints 0 to 2 start the bones; joint 3 is the centre of the tip.
    Vec3 Joint(size_t index) const;
    float Distance(Vec3 p) const;
};

/// Thumb first.
const std::array<Finger, 5>& Fingers();

struct Influences {
    /// With each bone named once.
    Influences Merged() const;

    std::array<uint16_t, 4> bones{};
    std::array<float, 4> weights{1, 0, 0, 0};
};

/// Everyone is modelled 1.7 m tall, facing +z with the arms held away from the body, and scaled afterwards.
/// The builds differ in where the bones are but not in how they are turned, so they share their animations.
class Skeleton {
public:
    static constexpr float height = 1.7f, upperArm = 0.255f, forearm = 0.23f;  ///< Metres.

    explicit Skeleton(Build build);

    int IndexOf(std::string_view name) const;
    const Bone& operator[](std::string_view name) const { return bones[size_t(IndexOf(name))]; }

    /// How a point of the body (not the head) follows the bones. It depends on the place alone, so layers of
    /// clothing move together.
    Influences InfluencesAt(Vec3 point) const;

    Build build;
    std::vector<Bone> bones;  ///< Parents come first.

private:
    void AddSide(const std::string& side, float shoulderWidth);
};

/// The centre of the head, to which the face and hair are relative.
inline const Vec3 headCentre(0, 1.562f, 0.012f);
/// Heads are modelled at life size and shown larger.
inline constexpr float headScale = 1.1f;

/// The same turn on the other side of the body.
Quat Mirrored(Quat rotation);
/// The rotation whose y axis is `y` and whose z axis is as near to `z` as can be.
Quat Frame(Vec3 y, Vec3 z);

}  // namespace tools
