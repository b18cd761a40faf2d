/*
 * Works out where a character's pill ends up when it tries to move, without changing the
 * simulation. `Move` first pushes the pill out of obstacles, then goes up, sideways and down in
 * turn. Each stage calls `Advance`, which stops at the first surface and leaves the unused motion
 * to be bent along it. The stages share `pill`, the running position, and `contacts`, and they set
 * `above`, `sides` and `below` to tell what was met.
 */
#include "engine/physics/bullet/CharacterMotion.h"

#include <cmath>

namespace engine::bullet {
namespace {

/// The gap kept to every surface, so that the seams between floor pieces do not catch.
constexpr float skin = 0.002f;
// Bounds the rounds of every stage, so that a pill caught in a corner cannot keep it looping.
constexpr int mostSlides = 4;
const btVector3 up(0, 1, 0);
// Multiplied component by component, it removes the vertical part of a vector.
const btVector3 level(1, 0, 1);

btVector3 AlongPlane(const btVector3& motion, const btVector3& normal) {
    // Motion (1, 0, 0) against a slope with normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0), which
    // climbs it.
    return motion - normal * motion.dot(normal);
}

}  // namespace

CharacterMotion::CharacterMotion(const Simulation& simulation, const Volume& own, Predicate isOwn, float stepHeight,
                                 float slopeLimit)
    : simulation(simulation),
      own(own),
      isOwn(std::move(isOwn)),
      stepHeight(stepHeight),
      flatEnough(std::cos(slopeLimit) - 1e-4f) {
    start = own.geometry->AsConvex()->AsPill()->Transformed(own.pose);
    start.radius += skin;
    pill = start;
}

void CharacterMotion::Move(const btVector3& motion) {
    // The order matters: a rise comes before the walk so that a jump can clear an edge, and the
    // fall comes last so that the ground is judged where the walk ended.
    Depenetrate();
    if (motion.y() > 0) Rise(motion.y());
    Walk(motion * level);
    if (motion.y() < 0) Fall(-motion.y());
}

bool CharacterMotion::Blocks(const Volume& other) const {
    return !isOwn(other) && simulation.Filter().Allows(own, other);
}

/// Moves until something is in the way and leaves the rest of the way in `motion`.
std::optional<CharacterMotion::Contact> CharacterMotion::Advance(btVector3& motion) {
    float reach = motion.length();
    // Too short a motion cannot be divided by its length; it counts as meeting nothing.
    if (reach < 1e-7f) return std::nullopt;
    const btVector3 direction = motion / reach;
    std::optional<Contact> first;
    simulation.Solids().Along((pill.a + pill.b) / 2, direction, reach, (pill.Max() - pill.Min()) / 2,
                              [&](Volume& other) {
                                  if (!Blocks(other)) return;
                                  if (const auto hit = Sweep(pill, direction, reach, other.InWorld(), AtStart::Block)) {
                                      // No comparison is needed, as `reach` shrinks with each hit
                                      // and the next sweep only looks that far.
                                      first = Contact{&other, *hit};
                                      reach = hit->distance;
                                  }
                              });
    pill = pill.Shifted(direction * reach);
    motion -= direction * reach;
    return first;
}

/// Loose bodies are left out: the simulation pushes those away from the character.
void CharacterMotion::Depenetrate() {
    for (int round = 0; round < mostSlides; ++round) {
        std::optional<SurfaceHit> deepest;
        simulation.Solids().InBox(btDbvtVolume::FromMM(pill.Min(), pill.Max()), [&](Volume& other) {
            if (!other.obstacle || !Blocks(other)) return;
            const auto overlap = Penetration(pill, other.InWorld());
            // Only the deepest overlap is resolved per round, because moving out of one obstacle
            // can change or end the others.
            if (overlap && (!deepest || overlap->distance > deepest->distance)) deepest = overlap;
        });
        if (!deepest) return;
        pill = pill.Shifted(deepest->normal * deepest->distance);
    }
}

void CharacterMotion::Rise(float height) {
    btVector3 motion = up * height;
    for (int round = 0; round < mostSlides; ++round) {
        const auto contact = Advance(motion);
        if (!contact) return;
        contacts.push_back(*contact);
        // A ceiling's normal points down. One that is flat enough ends the rise; a slanted one
        // lets the pill slide on upwards.
        if (-contact->hit.normal.y() >= flatEnough) {
            above = true;
            return;
        }
        motion = AlongPlane(motion, contact->hit.normal);
    }
}

void CharacterMotion::Walk(const btVector3& motion) {
    const Pill before = pill;
    const std::size_t contactsBefore = contacts.size();
    // Nothing steep was in the way, so the slide stands and no step is tried.
    if (!Slide(motion)) return;

    const Pill slid = pill;
    const std::size_t contactsAfter = contacts.size();
    pill = before;
    if (stepHeight > 0 && StepUp(motion, (slid.a - before.a).dot(motion))) {
        // `contacts` holds earlier ones, then the slide's, then the step's. With 1 before the
        // slide and 3 after it, a successful step drops entries 1 and 2, while a failed one drops
        // those from 3 on.
        contacts.erase(contacts.begin() + contactsBefore, contacts.begin() + contactsAfter);
        below = true;
        return;
    }
    pill = slid;
    contacts.erase(contacts.begin() + contactsAfter, contacts.end());
    sides = true;
}

/// True when a wall, or a slope too steep to walk, was in the way.
bool CharacterMotion::Slide(btVector3 motion) {
    const btVector3 wanted = motion;
    bool blocked = false;
    // Stops once the motion no longer leads forwards, so that a corner does not send the character
    // back.
    for (int round = 0; round < mostSlides && motion.dot(wanted) > 0; ++round) {
        const auto contact = Advance(motion);
        if (!contact) break;
        contacts.push_back(*contact);
        btVector3 normal = contact->hit.normal;
        if (normal.y() < flatEnough) {
            blocked = true;
            // A steep face is treated as an upright wall, or walking against it would carry the
            // pill up the slope.
            normal = (normal * level).safeNormalize();
            motion *= level;
        }
        motion = AlongPlane(motion, normal);
    }
    return blocked;
}

// Lifts, slides and sets down again. Success means landing on ground clearly farther along than
// `toBeat`; after a failure the caller restores `pill` and `contacts`.
bool CharacterMotion::StepUp(const btVector3& motion, float toBeat) {
    const Pill before = pill;
    const float feet = Feet();
    btVector3 lift = up * (stepHeight + skin);
    Advance(lift);
    // Goes down by as much as the lift achieved, which is less than the full step under a low
    // ceiling.
    btVector3 drop = up * (feet - Feet());
    Slide(motion);
    const auto landing = Advance(drop);
    if (!landing || !IsGround(*landing, feet)) return false;
    contacts.push_back(*landing);
    // Both sides are products with `motion`. For 0.1 m wanted and 0.03 m reached by sliding,
    // `toBeat` is 0.003, and the step has to get beyond 0.031 m.
    return (pill.a - before.a).dot(motion) > toBeat + 0.01f * motion.length2();
}

void CharacterMotion::Fall(float depth) {
    btVector3 motion = up * -depth;
    for (int round = 0; round < mostSlides; ++round) {
        const auto contact = Advance(motion);
        // The whole depth was free, so `below` stays as the walk left it.
        if (!contact) return;
        contacts.push_back(*contact);
        if (IsGround(*contact, Feet())) break;
        motion = AlongPlane(motion, contact->hit.normal);
    }
    // Being wedged between steep faces also counts as standing.
    below = true;
}

/// On the edge of a step the contact's normal is steep although the step is flat, so look at the surface too.
bool CharacterMotion::IsGround(const Contact& contact, float feet) const {
    const SurfaceHit& hit = contact.hit;
    const bool flat = hit.normal.y() >= flatEnough;
    // Height is measured from the given `feet`, which in `StepUp` is the level before the lift: a
    // step height of 0.3 allows a contact up to 0.304 above it.
    const bool inReach = hit.point.y() - feet <= stepHeight + 2 * skin;
    if (flat && (inReach || feet == Feet())) return true;
    if (!inReach || hit.normal.y() <= 0) return false;
    const btVector3 inwards = -(hit.normal * level).safeNormalize() * 0.02f;
    // The normal points at the character, so the ray starts 2 cm past the edge, over the step. It
    // runs from 5 cm above the contact to 5 cm below it and reads the slope of the top.
    const auto surface = CastRay(hit.point + inwards + up * 0.05f, -up, 0.1f, contact.volume->InWorld());
    return surface && surface->normal.y() >= flatEnough;
}

}  // namespace engine::bullet
