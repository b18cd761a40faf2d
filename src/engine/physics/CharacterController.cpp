/*
 * Moves a character's capsule through the simulation and applies the result to its object. The
 * sweep works on the collider's current volume; its shift then becomes the new position, and the
 * contacts and velocity are stored. Hits are raised last, so handlers see the finished move.
 */
#include "engine/physics/CharacterController.h"

#include "engine/physics/bullet/CharacterMotion.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

CharacterController::CharacterController() {
    SetRadius(0.3f);
    SetHeight(1.8f);
    // Half the height, which puts the lower tip at the object's origin.
    SetCenter({0, 0.9f, 0});
}

void CharacterController::Describe(Type<CharacterController>& type) {
    type.Base<CapsuleCollider>();
    type.Field("stepHeight", &CharacterController::stepHeight);
    type.Field("slopeLimit", &CharacterController::slopeLimit);
}

MoveContacts CharacterController::Move(Vec3 motion) {
    if (!IsActiveAndEnabled()) return {};
    if (!motion.IsFinite()) throw Error("The motion of {} is not finite", Label());

    // Without this filter the character would be blocked by its own capsule or by colliders on its
    // child objects.
    const auto isOwn = [this](const bullet::Volume& other) { return other.collider->Owner().IsInside(Owner()); };
    bullet::CharacterMotion move(Service<PhysicsWorld>().simulation, CurrentVolume(), isOwn, stepHeight,
                                 Radians(slopeLimit));
    move.Move(bullet::ToBullet(motion));

    const Vec3 shift = bullet::FromBullet(move.Shift());
    Owner().SetPosition(Owner().Position() + shift);
    contacts = {move.below, move.sides, move.above};
    // Taken from the way really covered, not from `motion`: 0.1 m in 0.02 s gives 5 m/s, and a
    // blocked move gives zero. The test of the delta avoids a division by zero while time stands
    // still.
    velocity = Time::Delta() > 0 && shift.Length() > shortestVector ? shift / Time::Delta() : Vec3();

    std::vector<CharacterHit> hits;
    for (const auto& [volume, hit] : move.contacts) {
        const Ref<Collider> collider = volume->collider;
        // One collider can be met several times in a move; its first contact is the one reported.
        if (std::ranges::find(hits, collider, &CharacterHit::collider) != hits.end()) continue;
        hits.push_back({collider, bullet::FromBullet(hit.point), bullet::FromBullet(hit.normal)});
    }
    for (const CharacterHit& hit : hits) OnHit.Raise(hit);
    return contacts;
}

}  // namespace engine
