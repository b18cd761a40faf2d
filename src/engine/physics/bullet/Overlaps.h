#pragma once

#include "engine/physics/bullet/VolumeTree.h"

namespace engine::bullet {

struct TriggerEvent {
    enum Kind { Enter, Stay, Exit };

    Kind kind;
    Collider* a;
    Collider* b;
};

/// Keeps the pairs of overlapping volumes of which at least one is a trigger. Only volumes that changed
/// are tested again, and two volumes without a body stay only in the steps in which one of them changed, so a room
/// full of idle triggers costs little more than an event per pair that a body takes part in.
class Overlaps {
public:
    void MarkChanged(Volume& volume);
    /// Drops the volume's pairs without an exit.
    void Forget(Volume& volume);
    /// Appends this step's events, in an order that depends only on the order the volumes were made in.
    void Update(const VolumeTree& solids, const VolumeTree& triggers, const PairFilter& filter,
                std::vector<TriggerEvent>& events);

private:
    struct Pair {
        Volume* a;
        Volume* b;

        bool operator==(const Pair&) const = default;
        bool operator<(const Pair& other) const { return a != other.a ? a->id < other.a->id : b->id < other.b->id; }
    };

    /// Whether its stay is worth reporting in this step.
    static bool HasNews(const Pair& pair);
    void FindChangedPairs(const VolumeTree& solids, const VolumeTree& triggers, const PairFilter& filter);

    std::vector<Volume*> changed;
    std::vector<Pair> pairs;
    std::vector<Pair> found;
};

}  // namespace engine::bullet
