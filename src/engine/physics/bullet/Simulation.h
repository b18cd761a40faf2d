#pragma once

#include "engine/physics/bullet/Dynamics.h"
#include "engine/physics/bullet/Link.h"
#include "engine/physics/bullet/Overlaps.h"

namespace engine::bullet {

/// What happened during a step.
struct StepReport {
    std::vector<Body*> moved;
    std::vector<Impact> impacts;
    std::vector<TriggerEvent> triggers;
};

/// Volumes, bodies and links, with no knowledge of scene objects. The caller owns them, and removes a
/// body's links before the body.
class Simulation {
public:
    explicit Simulation(const btVector3& gravity) : gravity(gravity) {}

    /// Adds the volume or changes it. Without a `geometry` it keeps the one it has.
    void Configure(Volume& volume, const VolumeSettings& settings, const btTransform& local,
                   std::unique_ptr<Geometry> geometry);
    void Remove(Volume& volume);

    /// Adds the body or changes it.
    void Configure(Body& body, const BodySettings& settings);
    void Teleport(Body& body, const btTransform& pose);
    /// Call before moving a kinematic body, for the next step to treat the move as motion.
    void BeginCarry(Body& body);
    /// A kinematic body forgets a velocity it was given at the next step.
    void ForgetVelocitySoon(Body& body);
    /// Its volumes stay where they are, without a body.
    void Remove(Body& body);

    std::unique_ptr<Link> Join(Joint& owner, Body* base, Body& body, const btTransform& inBase,
                               const btTransform& inBody);
    void Remove(Link& link);

    void SetLayersCollide(int a, int b, bool collide);

    /// Brings the shapes and masses of bodies up to date with their volumes.
    void Settle();
    void Step(float seconds, StepReport& report);

    const VolumeTree& Solids() const { return solids; }
    const VolumeTree& Triggers() const { return triggers; }
    const PairFilter& Filter() const { return filter; }

private:
    VolumeTree& TreeOf(const Volume& volume) { return volume.trigger ? triggers : solids; }
    void Attach(Volume& volume);
    void Detach(Volume& volume);
    void Place(Volume& volume);
    void UpdateObstacle(Volume& volume);
    void MarkStale(Body& body);
    void WakeAround(const Volume& volume);
    int CountSubsteps(float seconds);
    void Simulate(float seconds, int substeps, StepReport& report);
    void StartCarrying(Body& body, float seconds);
    void StopAtFirstWall(Body& body, btTransform& pose) const;
    float FreeShare(const Body::Part& part, const btVector3& from, const btVector3& to) const;

    btVector3 gravity;
    PairFilter filter;
    VolumeTree solids;
    VolumeTree triggers;
    Overlaps overlaps;
    btRigidBody ground{0, nullptr, nullptr};
    Dynamics dynamics{filter};
    std::vector<Body*> staleBodies;
    std::vector<Body*> handled;  ///< Kinematic bodies that were carried or given a velocity lately.
    std::uint64_t lastVolumeId = 0;
};

}  // namespace engine::bullet
