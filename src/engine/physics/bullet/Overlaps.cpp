/*
 * Compares the overlaps of changed volumes with the pairs kept from earlier updates and turns the
 * differences into trigger events. MarkChanged collects the volumes; Update tests them, reports
 * exits, enters and stays, and then clears the marks. Both pair lists are sorted by volume id,
 * which the binary searches rely on.
 */
#include "engine/physics/bullet/Overlaps.h"

#include <algorithm>
#include <utility>

namespace engine::bullet {

void Overlaps::MarkChanged(Volume& volume) {
    if (!std::exchange(volume.changed, true)) changed.push_back(&volume);
}

void Overlaps::Forget(Volume& volume) {
    // The lists hold bare pointers, so this must run before the volume is destroyed.
    if (std::exchange(volume.changed, false)) std::erase(changed, &volume);
    if (volume.overlapCount == 0) return;
    std::erase_if(pairs, [&](const Pair& pair) {
        if (pair.a != &volume && pair.b != &volume) return false;
        --pair.a->overlapCount;
        --pair.b->overlapCount;
        return true;
    });
}

void Overlaps::Update(const VolumeTree& solids, const VolumeTree& triggers, const PairFilter& filter,
                      std::vector<TriggerEvent>& events) {
    FindChangedPairs(solids, triggers, filter);
    const auto report = [&](TriggerEvent::Kind kind, const Pair& pair, int countChange) {
        events.push_back({kind, pair.a->collider, pair.b->collider});
        pair.a->overlapCount += countChange;
        pair.b->overlapCount += countChange;
    };

    if (!changed.empty()) {
        // With 1-2 and 1-5 kept, 1 changed, and 1-5 and 1-7 found, 1-2 exits and 1-7 enters. Pairs
        // of two unchanged volumes were not tested, so their absence from the found ones means
        // nothing.
        std::erase_if(pairs, [&](const Pair& pair) {
            const bool ended =
                (pair.a->changed || pair.b->changed) && !std::binary_search(found.begin(), found.end(), pair);
            if (ended) report(TriggerEvent::Exit, pair, -1);
            return ended;
        });
        std::erase_if(found, [&](const Pair& pair) { return std::binary_search(pairs.begin(), pairs.end(), pair); });
        for (const Pair& pair : found) report(TriggerEvent::Enter, pair, +1);
        pairs.insert(pairs.end(), found.begin(), found.end());
        if (!found.empty()) std::sort(pairs.begin(), pairs.end());
    }
    // A pair that has just entered also gets a stay in the same update, as the marks are still
    // set.
    for (const Pair& pair : pairs) {
        if (HasNews(pair)) events.push_back({TriggerEvent::Stay, pair.a->collider, pair.b->collider});
    }

    for (Volume* volume : changed) volume->changed = false;
    changed.clear();
}

bool Overlaps::HasNews(const Pair& pair) {
    // A body's hand or object may act on a stay at any time, on a press of a button say. Two volumes without one can
    // only tell each other what they told before, unless one of them has just moved or changed.
    return pair.a->body || pair.b->body || pair.a->changed || pair.b->changed;
}

void Overlaps::FindChangedPairs(const VolumeTree& solids, const VolumeTree& triggers, const PairFilter& filter) {
    found.clear();
    for (Volume* volume : changed) {
        const auto test = [&](Volume& other) {
            // When 3 and 7 have both changed, only 3 adds the pair. The equality also keeps a
            // volume from meeting itself.
            const bool othersTurn = other.changed && other.id <= volume->id;
            if (othersTurn || !filter.Allows(*volume, other) || !Overlap(volume->InWorld(), other.InWorld())) return;
            found.push_back(volume->id < other.id ? Pair{volume, &other} : Pair{&other, volume});
        };
        triggers.InBox(volume->bounds, test);
        // Solids are searched only for a trigger, so two solids never make a pair.
        if (volume->trigger) solids.InBox(volume->bounds, test);
    }
    std::sort(found.begin(), found.end());
}

}  // namespace engine::bullet
