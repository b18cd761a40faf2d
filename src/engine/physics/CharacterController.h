#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// Where a character's move met something.
struct MoveContacts {
    bool below = false, sides = false, above = false;

    bool operator==(const MoveContacts&) const = default;
};

struct CharacterHit {
    Ref<Collider> collider;
    Vec3 point;  ///< Metres, in the world.
    Vec3 normal;
};

/// An upright capsule that code walks about. It slides along walls, climbs steps and slopes, works itself out of what
/// it is put into, and enters triggers like any collider. It has no gravity of its own and needs no body.
/// By default it is 1.8 m tall and stands on its object's origin. Colliders below that object never block it.
class CharacterController : public CapsuleCollider {
public:
    CharacterController();
    static void Describe(Type<CharacterController>& type);

    /// Moves the object by as much of `motion` as there is room for. Does nothing while disabled.
    MoveContacts Move(Vec3 motion);

    // Of the last move. Only a move with a downward part is sure to find the ground.
    MoveContacts Contacts() const { return contacts; }
    bool IsGrounded() const { return contacts.below; }
    Vec3 Velocity() const { return velocity; }

    float stepHeight = 0.3f;  ///< Metres.
    float slopeLimit = 45;    ///< Degrees.
    /// Raised at the end of a move, once for each collider that it met.
    Event<const CharacterHit&> OnHit;

private:
    MoveContacts contacts;
    Vec3 velocity;  ///< Metres per second.
};

}  // namespace engine
