/*
 * Keeps volumes, bodies and links and advances them with Bullet. Solid and trigger volumes live in
 * separate trees; a solid volume outside a dynamic body also gets an obstacle for moving bodies to
 * hit. Changes to a dynamic body's solid volumes mark it stale, and Settle() rebuilds stale bodies
 * before a step. Step() then gives carried kinematic bodies their velocity, runs the substeps,
 * places the volumes of moved bodies and finally updates the overlaps. Whatever takes away or
 * shifts a support must wake the bodies around it, because sleeping ones are not simulated.
 */
#include "engine/physics/bullet/Simulation.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <utility>

namespace engine::bullet {
namespace {

const btVector3 zero(0, 0, 0);
constexpr int mostSubsteps = 4;

/// Poses relative to a moving body are only ever equal up to rounding.
bool Alike(const btTransform& a, const btTransform& b) {
    float difference = a.getOrigin().distance2(b.getOrigin());
    for (int row = 0; row < 3; ++row) difference += a.getBasis()[row].distance2(b.getBasis()[row]);
    // The sum is in squared units, so a pure shift of up to about 0.03 mm still counts as equal.
    return difference < 1e-9f;
}

bool IsDynamic(const Body* body) {
    return body && !body->settings.kinematic;
}

// Refreshes pose and bounds but not the tree, so callers must insert or update the volume
// afterwards.
void Measure(Volume& volume) {
    volume.pose = volume.body ? volume.body->pose * volume.local : volume.local;
    btVector3 min, max;
    volume.geometry->Shape().getAabb(volume.pose, min, max);
    volume.bounds = btDbvtVolume::FromMM(min, max);
}

}  // namespace

void Simulation::Configure(Volume& volume, const VolumeSettings& settings, const btTransform& local,
                           std::unique_ptr<Geometry> geometry) {
    // Short way for a volume that merely moved: it keeps its tree, body and obstacle.
    if (volume.leaf && !geometry && settings == volume) {
        // Without a body the comparison is exact, so that even tiny moves in the world are
        // followed.
        if (volume.body ? Alike(local, volume.local) : local == volume.local) return;
        volume.local = local;
        if (IsDynamic(volume.body) && !volume.trigger) MarkStale(*volume.body);
        Place(volume);
        return;
    }
    // Detaching must come before the settings are overwritten, since it finds the tree and the
    // body through the old ones. The id survives a change; a volume that was not in a tree gets a
    // new one and needs geometry from this call or an earlier one.
    if (volume.leaf)
        Detach(volume);
    else
        volume.id = ++lastVolumeId;
    static_cast<VolumeSettings&>(volume) = settings;
    volume.local = local;
    if (geometry) volume.geometry = std::move(geometry);
    Attach(volume);
}

void Simulation::Remove(Volume& volume) {
    if (!volume.leaf) return;
    Detach(volume);
    // Detach() leaves the overlaps alone, because a volume that is merely reconfigured comes
    // straight back.
    overlaps.Forget(volume);
}

void Simulation::Attach(Volume& volume) {
    Measure(volume);
    TreeOf(volume).Insert(volume);
    overlaps.MarkChanged(volume);
    if (volume.body) volume.body->volumes.push_back(&volume);
    if (IsDynamic(volume.body) && !volume.trigger) MarkStale(*volume.body);
    UpdateObstacle(volume);
}

void Simulation::Detach(Volume& volume) {
    TreeOf(volume).Remove(volume);
    // Bodies resting on the volume would otherwise sleep on in mid-air.
    if (!volume.trigger) WakeAround(volume);
    if (volume.obstacle) dynamics.RemoveObstacle(volume);
    if (volume.body) std::erase(volume.body->volumes, &volume);
    if (IsDynamic(volume.body) && !volume.trigger) MarkStale(*volume.body);
}

void Simulation::UpdateObstacle(Volume& volume) {
    const bool wanted = !volume.trigger && !IsDynamic(volume.body);
    // Also called when a body switches between kinematic and dynamic, so it acts only when the
    // need for an obstacle has changed.
    if (wanted == (volume.obstacle != nullptr)) return;
    wanted ? dynamics.AddObstacle(volume) : dynamics.RemoveObstacle(volume);
    WakeAround(volume);
}

void Simulation::Place(Volume& volume) {
    // Wakes bodies at the old place, which may lose their support, and below those at the new
    // place, which may be hit. Measure() overwrites the old bounds in between.
    if (volume.obstacle) WakeAround(volume);
    Measure(volume);
    TreeOf(volume).Update(volume);
    overlaps.MarkChanged(volume);
    if (!volume.obstacle) return;
    dynamics.MoveObstacle(volume);
    WakeAround(volume);
}

void Simulation::WakeAround(const Volume& volume) {
    btDbvtVolume around = volume.bounds;
    // Things at rest may touch without their boxes overlapping, hence the extra centimetre.
    around.Expand({0.01f, 0.01f, 0.01f});
    solids.InBox(around, [](Volume& other) {
        if (other.body) other.body->Wake();
    });
}

void Simulation::Configure(Body& body, const BodySettings& settings) {
    // A dynamic body known to the simulation is either in the world or waiting in the stale list,
    // so one that is neither has just arrived.
    const bool isNew = !body.inWorld && !body.stale && !body.settings.kinematic;
    const bool switched = settings.kinematic != body.settings.kinematic;
    body.settings = settings;
    body.ApplySettings(gravity);
    // Other settings were applied above and need no rebuilding.
    if (!isNew && !switched) return;

    MarkStale(body);
    for (Volume* volume : body.volumes) UpdateObstacle(*volume);
    for (Link* link : body.links) link->WakeBodies();
    if (!settings.kinematic) return;
    body.rigid.setLinearVelocity(zero);
    body.rigid.setAngularVelocity(zero);
    body.rigid.clearForces();
}

void Simulation::Teleport(Body& body, const btTransform& pose) {
    if (pose == body.pose) return;
    for (Volume* volume : body.volumes)
        if (IsDynamic(&body) && !volume->trigger) WakeAround(*volume);
    // Neighbours had to be woken before this, while the bounds still described the old place.
    // Place() wakes around obstacles only, which a dynamic body's volumes do not have.
    body.SetPose(pose);
    body.Wake();
    for (Volume* volume : body.volumes) Place(*volume);
    for (Link* link : body.links) link->WakeBodies();
}

void Simulation::BeginCarry(Body& body) {
    // The first pose since the last step is kept, so that several moves add up to one motion.
    if (body.carriedFrom) return;
    body.carriedFrom = body.pose;
    ForgetVelocitySoon(body);
}

void Simulation::ForgetVelocitySoon(Body& body) {
    if (std::ranges::find(handled, &body) == handled.end()) handled.push_back(&body);
}

void Simulation::Remove(Body& body) {
    while (!body.volumes.empty()) {
        Volume& volume = *body.volumes.back();
        VolumeSettings settings = volume;
        settings.body = nullptr;
        // Clearing the body in the settings forces the long way, whose Detach() takes the volume
        // off the list and so ends the loop. The world pose becomes the new local one.
        Configure(volume, settings, volume.pose, nullptr);
    }
    if (body.inWorld) dynamics.removeRigidBody(&body.rigid);
    // Has to follow the loop, because detaching solid volumes marks a dynamic body stale again.
    if (body.stale) std::erase(staleBodies, &body);
    std::erase(handled, &body);
}

std::unique_ptr<Link> Simulation::Join(Joint& owner, Body* base, Body& body, const btTransform& inBase,
                                       const btTransform& inBody) {
    auto link = std::make_unique<Link>(owner, base, body, ground);
    link->inBase = inBase;
    link->inBody = inBody;
    body.links.push_back(link.get());
    if (base) base->links.push_back(link.get());
    // Bullet keeps the bare pointer, so the link must be removed here before its owner destroys
    // it.
    dynamics.addConstraint(link.get());
    link->WakeBodies();
    return link;
}

void Simulation::Remove(Link& link) {
    dynamics.removeConstraint(&link);
    std::erase(link.body.links, &link);
    if (link.base) std::erase(link.base->links, &link);
    link.WakeBodies();
}

void Simulation::SetLayersCollide(int a, int b, bool collide) {
    if (filter.LayersCollide(a, b) == collide) return;
    filter.SetLayersCollide(a, b, collide);
    // A box around everything turns the query into a walk over all volumes.
    const auto everywhere = btDbvtVolume::FromCR(zero, BT_LARGE_FLOAT);
    const auto reconsider = [&](Volume& volume) {
        if (volume.layer != a && volume.layer != b) return;
        overlaps.MarkChanged(volume);
        if (volume.body) volume.body->Wake();
    };
    solids.InBox(everywhere, reconsider);
    triggers.InBox(everywhere, reconsider);
}

void Simulation::MarkStale(Body& body) {
    if (!std::exchange(body.stale, true)) staleBodies.push_back(&body);
}

void Simulation::Settle() {
    for (Body* body : staleBodies) {
        if (body->inWorld) dynamics.removeRigidBody(&body->rigid);
        body->Reshape();
        body->ApplySettings(gravity);
        body->stale = false;
        // Kinematic bodies stay out of Bullet's world; their solid volumes act through obstacles
        // instead.
        body->inWorld = !body->settings.kinematic;
        if (body->inWorld)
            dynamics.AddBody(*body);
        else
            body->rigid.setIslandTag(-1);
    }
    staleBodies.clear();
    solids.Balance();
    triggers.Balance();
}

void Simulation::Step(float seconds, StepReport& report) {
    Settle();
    for (Body* body : handled) StartCarrying(*body, seconds);
    // With every body asleep this is skipped, but the overlaps below are still updated, as volumes
    // may have been moved by hand.
    if (const int substeps = CountSubsteps(seconds); substeps > 0) Simulate(seconds, substeps, report);
    dynamics.DropCarried();
    std::erase_if(handled, [](Body* body) {
        if (body->settings.kinematic) {
            body->rigid.setLinearVelocity(zero);
            body->rigid.setAngularVelocity(zero);
        }
        // A body that was carried stays listed for one more step, in which StartCarrying() sets
        // its carried velocity back to zero. One that was not carried leaves now.
        return !std::exchange(body->carriedFrom, std::nullopt);
    });
    overlaps.Update(solids, triggers, filter, report.triggers);
}

/// Small things need short steps, or they sink in and their stacks topple: a substep lets the thinnest awake
/// body fall by at most a hundredth of its inner radius. None are needed while all bodies sleep.
int Simulation::CountSubsteps(float seconds) {
    std::optional<float> thinnestAwake;
    dynamics.ForEachAwake([&](Body& body) { thinnestAwake = std::min(thinnestAwake.value_or(1), body.innerRadius); });
    if (!thinnestAwake) return 0;
    // From fall = g t² / 2. An inner radius of 0.05 allows a fall of 0.0005, which at 9.81 takes
    // about 0.0101 s, so a step of 0.02 s gets 2 substeps. Without gravity the time is infinite
    // and the clamp gives 1.
    const float longest = std::sqrt(2 * *thinnestAwake / 100 / gravity.length());
    return std::clamp(static_cast<int>(std::ceil(seconds / longest)), 1, mostSubsteps);
}

void Simulation::Simulate(float seconds, int substeps, StepReport& report) {
    dynamics.Begin();
    for (int i = 0; i < substeps; ++i) {
        dynamics.Advance(seconds / substeps, report.impacts);
        dynamics.ForEachAwake([&](Body& body) {
            // Bullet tracks the centre of mass, so the mass frame is taken off again to get the
            // body's own pose.
            btTransform pose = body.rigid.getWorldTransform() * body.massFrame.inverse();
            // Needs the old body.pose as the start of the move, so that is assigned afterwards.
            StopAtFirstWall(body, pose);
            body.pose = pose;
            // The flag keeps a body from being listed once per substep.
            if (!std::exchange(body.moved, true)) report.moved.push_back(&body);
        });
    }
    // Forces are kept until here so that they act through all substeps.
    dynamics.clearForces();
    for (Body* body : report.moved) {
        body->moved = false;
        for (Volume* volume : body->volumes) Place(*volume);
    }
}

void Simulation::StartCarrying(Body& body, float seconds) {
    body.carriedVelocity = body.carriedAngularVelocity = zero;
    if (!body.settings.kinematic) return;
    if (body.carriedFrom) {
        // A move of 0.1 m within a step of 0.02 s becomes 5 m/s.
        btTransformUtil::calculateVelocity(*body.carriedFrom, body.pose, seconds, body.carriedVelocity,
                                           body.carriedAngularVelocity);
        for (Volume* volume : body.volumes) {
            if (!volume->obstacle) continue;
            // Off-centre volumes also move with the turn: at 2 rad/s, an arm of 3 m at right
            // angles to the axis adds 6 m/s.
            const btVector3 arm = volume->pose.getOrigin() - body.pose.getOrigin();
            dynamics.Carry(*volume, body.carriedVelocity + body.carriedAngularVelocity.cross(arm),
                           body.carriedAngularVelocity, seconds);
        }
    }
    body.rigid.setLinearVelocity(body.carriedVelocity);
    body.rigid.setAngularVelocity(body.carriedAngularVelocity);
}

/// Shortens a move that would pass through something at rest. The body ends slightly inside it with its full
/// speed, so the next step finds an ordinary contact, with its bounce and its report.
void Simulation::StopAtFirstWall(Body& body, btTransform& pose) const {
    bool stopped = false;
    for (const Body::Part& part : body.parts) {
        const btVector3 center = part.volume->local * part.offset;
        const btVector3 from = body.pose * center, to = pose * center;
        const float share = FreeShare(part, from, to);
        // Pulls the body back without changing its rotation: a share of 0.3 on a move of 1 m takes
        // back 0.7 m. The next part is tested from the shortened pose, so the strictest limit
        // holds.
        pose.getOrigin() -= (to - from) * (1 - share);
        stopped |= share < 1;
    }
    if (stopped) body.SetPose(pose);
}

/// How much of the way the ball inside the part can go, 0..1.
float Simulation::FreeShare(const Body::Part& part, const btVector3& from, const btVector3& to) const {
    const float length = from.distance(to);
    // A move shorter than a quarter of the ball's radius cannot carry its centre through a surface
    // it was still outside of.
    if (length < part.radius / 4) return 1;

    const Body& body = *part.volume->body;
    const btVector3 direction = (to - from) / length;
    // Joined bodies are left to their link, and those already moving off faster than 0.1 m/s are
    // not treated as walls.
    const auto makesWay = [&](const Body* other) {
        return other &&
               (body.IsJoinedTo(other) || (other->IsAwake() && other->rigid.getLinearVelocity().dot(direction) > 0.1f));
    };
    // The smaller ball lets the part sink in by about a fifth of its radius before it stops.
    const Pill core{from, from, part.radius * 0.8f};
    float reach = length;
    solids.Along(from, direction, reach, {core.radius, core.radius, core.radius}, [&](const Volume& other) {
        if (!filter.Allows(*part.volume, other) || makesWay(other.body)) return;
        const auto hit = Sweep(core, direction, reach, other.InWorld(), AtStart::Ignore);
        // Each find shortens reach, which also narrows the rest of the tree walk. The ray looks 2
        // * reach ahead because its distance is halved: a surface 0.04 ahead of the centre allows
        // 0.02, and reach can never grow.
        if (hit && hit->distance > 0) {
            reach = hit->distance;
        } else if (const auto crossing = CastRay(from, direction, 2 * reach, other.InWorld())) {
            // Already sunk in. Once its centre were through, contacts would push it out on the far side.
            reach = crossing->distance / 2;
        }
    });
    return reach / length;
}

}  // namespace engine::bullet
