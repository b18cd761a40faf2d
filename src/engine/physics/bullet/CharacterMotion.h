#pragma once

#include "engine/physics/bullet/Simulation.h"

namespace engine::bullet {

/// One move of an upright capsule among the solid volumes: it slides along walls and climbs steps and slopes.
class CharacterMotion {
public:
    struct Contact {
        Volume* volume;
        SurfaceHit hit;
    };

    using Predicate = std::function<bool(const Volume&)>;

    /// `isOwn` picks the volumes that travel with the character. `slopeLimit` is in radians.
    CharacterMotion(const Simulation& simulation, const Volume& own, Predicate isOwn, float stepHeight,
                    float slopeLimit);

    void Move(const btVector3& motion);

    btVector3 Shift() const { return pill.a - start.a; }

    std::vector<Contact> contacts;
    bool below = false;
    bool sides = false;
    bool above = false;

private:
    std::optional<Contact> Advance(btVector3& motion);
    void Depenetrate();
    void Rise(float height);
    void Walk(const btVector3& motion);
    bool Slide(btVector3 motion);
    bool StepUp(const btVector3& motion, float toBeat);
    void Fall(float depth);
    bool IsGround(const Contact& contact, float feet) const;
    bool Blocks(const Volume& other) const;
    float Feet() const { return pill.Min().y(); }

    const Simulation& simulation;
    const Volume& own;
    Predicate isOwn;
    float stepHeight;  ///< Metres.
    float flatEnough;  ///< Least upward part of a walkable normal.
    Pill start;
    Pill pill;
};

}  // namespace engine::bullet
