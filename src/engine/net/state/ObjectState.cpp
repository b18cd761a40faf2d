/*
 * Keeps an object's networked properties in step with a flat array of bytes, `shared`, that has
 * the same layout on all peers. A local write marks its slot, and Commit stores the marked values
 * in `shared` and returns the patch; Apply takes a patch and reloads the properties it changed.
 * Writes and reloads also mark the slot as pending, and ReportChanges later compares it with the
 * value last reported and runs the OnChange method if they differ. Before Bind and after Unbind
 * there are bytes but no slots.
 */
#include "engine/net/state/ObjectState.h"

#include <bit>
#include <cstring>

#include "engine/net/NetworkRunner.h"
#include "engine/net/wire/Patch.h"

namespace engine {
namespace {

bool IsZero(std::span<const uint8_t> bytes) {
    // Comparing the bytes with themselves shifted by one shows that each equals the one before it,
    // so a zero at the front means zeros throughout.
    return bytes.empty() || (bytes[0] == 0 && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

}  // namespace

void NetworkedProperty::ThrowNotSpawned() {
    throw Error("A networked property can be used only while its object is spawned");
}

// The object must be spawned, as `state` is used unchecked. The value itself stays in the property
// until Commit; a second write before then only renews the time.
void NetworkedProperty::MarkWritten() {
    ObjectState::Slot& written = state->slots[slot];
    if (!written.isWritten) ++state->writes;
    written.isWritten = true;
    state->writeTimes[slot] = Time::RealNow();
    state->NoteChange(written);
}

const uint8_t* NetworkedProperty::PreviousBytes() const {
    RequireSpawned();
    return state->slots[slot].In(state->previous).data();
}

NetworkRunner& NetworkedProperty::Runner() const {
    return *state->runner;
}

ObjectState::ObjectState(wire::ByteView bytes, std::function<void()> onActivity)
    : onActivity(std::move(onActivity)), storage(std::make_unique_for_overwrite<std::byte[]>(bytes.size())) {
    shared = {reinterpret_cast<uint8_t*>(storage.get()), bytes.size()};
    std::ranges::copy(bytes, shared.begin());
}

// Walks the components, their type levels and their declarations in order and packs the properties
// without gaps: sizes 4, 12 and 1 get offsets 0, 4 and 16. That order is the layout of the state,
// so it must be the same on all peers. The result is overwritten by the next call on the same
// thread and has to be used or copied before that.
std::vector<ObjectState::Slot>& ObjectState::SlotsOf(const NetworkComponents& components) {
    // Binding is done for many objects at once, and growing a new list for each would cost more than the walk.
    thread_local std::vector<Slot> slots;
    slots.clear();
    size_t offset = 0;
    for (uint32_t index = 0; index < components.size(); ++index) {
        NetworkComponent& component = *components[index];
        component.GetType().ForEachLevel(dynamic_cast<void*>(&component), [&](const TypeInfo& level, void* self) {
            for (const std::any& extension : level.extensions) {
                const auto* declaration = std::any_cast<Shared<PropertyDeclaration>>(&extension);
                if (!declaration) continue;
                NetworkedProperty& property = (*declaration)->locate(self);
                if (index > std::numeric_limits<uint16_t>::max()) throw Error("it has too many network components");
                const Slot slot{
                    .property = &property,
                    .declaration = declaration->get(),
                    .selfOffset = uint32_t(reinterpret_cast<std::byte*>(&property) - static_cast<std::byte*>(self)),
                    .offset = uint32_t(offset),
                    .size = uint32_t(property.StateSize()),
                    .component = uint16_t(index),
                    .isWritten = false,
                    .seen = false};
                slots.push_back(slot);
                offset += slot.size;
            }
        });
    }
    return slots;
}

size_t ObjectState::SizeOf(std::span<const Slot> slots) {
    return slots.empty() ? 0 : slots.back().offset + slots.back().size;
}

void ObjectState::Store(std::span<const Slot> slots, std::span<uint8_t> state) {
    for (const Slot& slot : slots) slot.property->Store(slot.In(state).data());
}

wire::Bytes ObjectState::Of(const NetworkComponents& components) {
    const std::span<const Slot> slots = SlotsOf(components);
    wire::Bytes state(SizeOf(slots));
    Store(slots, state);
    return state;
}

// Puts everything into one block: pending marks, slots, write times, then the three byte arrays.
// It starts with every slot pending.
void ObjectState::Allocate(std::span<const Slot> bound) {
    const size_t count = bound.size(), size = shared.size(), words = (count + 63) / 64;
    const size_t slotsAt = words * sizeof(uint64_t), timesAt = slotsAt + count * sizeof(Slot),
                 bytesAt = timesAt + count * sizeof(double);
    auto replaced = std::make_unique_for_overwrite<std::byte[]>(bytesAt + 3 * size);
    pending = {std::uninitialized_fill_n(reinterpret_cast<uint64_t*>(replaced.get()), words, ~uint64_t(0)) - words,
               words};
    // Clears the marks beyond the last slot. 70 slots need two words, and the second is shifted by
    // 58 to keep 6 marks.
    if (count % 64) pending.back() >>= 64 - count % 64;
    slots = {
        std::uninitialized_copy(bound.begin(), bound.end(), reinterpret_cast<Slot*>(replaced.get() + slotsAt)) - count,
        count};
    writeTimes = {std::uninitialized_fill_n(reinterpret_cast<double*>(replaced.get() + timesAt), count, 0.0) - count,
                  count};
    auto* const bytes = reinterpret_cast<uint8_t*>(replaced.get() + bytesAt);
    shared = {std::ranges::copy(shared, bytes).out - size, size};
    reported = {bytes + size, size};
    previous = {bytes + 2 * size, size};
    // Must come last, because `shared` was copied out of the old block.
    storage = std::move(replaced);
}

void ObjectState::Bind(const NetworkComponents& bound, NetworkRunner& owner) {
    const std::span<const Slot> found = SlotsOf(bound);
    if (SizeOf(found) != shared.size()) throw Error("its networked properties are not those of the other peers");
    Allocate(found);
    // Takes the template's values out of the properties before Reload overwrites them, so that the
    // first report can compare against them.
    Store(slots, reported);
    std::ranges::copy(reported, previous.begin());
    components = &bound;
    runner = owner;
    for (size_t index = 0; index < slots.size(); ++index) {
        Slot& slot = slots[index];
        slot.property->state = this;
        slot.property->slot = index;
        Reload(slot);
        // Zeros where the template has zeros are no change, and the report need not visit the property.
        if (IsZero(slot.In(shared)) && IsZero(slot.In(reported))) {
            pending[index / 64] &= ~(uint64_t(1) << index % 64);
            slot.seen = true;
        }
    }
}

void ObjectState::Unbind() {
    writeTimes = {};
    pending = {};
    // Emptying `slots` also ends a ReportChanges loop whose callback led here. The bytes in
    // `shared` stay.
    for (const Slot& slot : std::exchange(slots, {}))
        if (IsAlive(slot)) slot.property->state = nullptr;
    components = nullptr;
    writes = 0;
    unreported = false;
}

wire::Bytes ObjectState::Commit() {
    if (!HasWrites()) return {};
    // The patch is made against this copy, since the loop overwrites `shared` in place.
    const wire::Bytes before(shared.begin(), shared.end());
    for (Slot& slot : slots) {
        if (!slot.isWritten) continue;
        ClearWrite(slot);
        if (IsAlive(slot)) slot.property->Store(slot.In(shared).data());
    }
    return wire::MakePatch(before, shared);
}

void ObjectState::Apply(wire::ByteView patch) {
    wire::Bytes before(shared.begin(), shared.end());
    const wire::ByteRange changed = wire::ApplyPatch(shared, patch);
    for (Slot& slot : slots) {
        // Skips slots that end before the range or start after it: with bytes 4 to 8 changed,
        // slots at 0 to 4 and 8 to 12 are left out.
        if (slot.offset + slot.size <= changed.begin || slot.offset >= changed.end) continue;
        // A slot whose bytes stayed the same keeps its uncommitted local write; one whose bytes
        // changed loses it to the new value.
        if (!std::ranges::equal(slot.In(before), slot.In(shared))) Reload(slot);
    }
}

// Puts the shared value back for writes made up to `until`. With 12.0, a write at 11.5 is undone
// and one at 12.5 stays.
void ObjectState::DiscardWrites(double until) {
    if (!HasWrites()) return;
    for (Slot& slot : slots)
        if (slot.isWritten && writeTimes[&slot - slots.data()] <= until) Reload(slot);
}

void ObjectState::ClearWrite(Slot& slot) {
    // `writes` must equal the number of marked slots, so it falls only if this one was marked.
    if (slot.isWritten) --writes;
    slot.isWritten = false;
}

void ObjectState::Reload(Slot& slot) {
    ClearWrite(slot);
    if (!IsAlive(slot)) return;
    slot.property->Load(slot.In(shared).data());
    NoteChange(slot);
}

// Marks the slot without checking for a real difference; TakeChange does that later. Slot 70 is
// bit 6 of word 1.
void ObjectState::NoteChange(Slot& slot) {
    const size_t index = &slot - slots.data();
    pending[index / 64] |= uint64_t(1) << index % 64;
    unreported = true;
    onActivity();
}

size_t ObjectState::NextPending(size_t from) const {
    for (size_t word = from / 64; word < pending.size(); ++word) {
        // In the first word the marks below `from` are masked out: from 70, bits 0 to 5 of word 1
        // are ignored.
        const uint64_t marks = pending[word] & ~uint64_t(0) << (word == from / 64 ? from % 64 : 0);
        if (marks) return word * 64 + std::countr_zero(marks);
    }
    // No mark is left; this value ends the caller's loop.
    return slots.size();
}

bool ObjectState::TakeChange(Slot& slot) {
    if (!slot.declaration->onChange || !IsAlive(slot)) return false;
    const std::span before = slot.In(previous), now = slot.In(reported);
    // The last reported value becomes the previous one before Store overwrites it. A property that
    // went from 3 to 4 and back to 3 between reports ends up equal and is not reported.
    std::ranges::copy(now, before.begin());
    slot.property->Store(now.data());
    // On the first report, a value equal to the template's is compared with zeros instead: a
    // template of 5 and a value of 5 report a change from 0 to 5, while a value of 7 reports one
    // from 5.
    if (!slot.seen && std::ranges::equal(before, now)) std::ranges::fill(before, 0);
    slot.seen = true;
    return !std::ranges::equal(before, now);
}

void ObjectState::ReportChanges() {
    // Reset before the loop, so a change made inside a callback sets it again for the next call.
    // Marks on later slots are still handled in this pass.
    if (!std::exchange(unreported, false)) return;
    // By index, and reading the marks afresh, because a callback may change or despawn the object.
    for (size_t index = NextPending(0); index < slots.size(); index = NextPending(index + 1)) {
        // Cleared before the callback, so that a write to the same property inside it leaves a new
        // mark.
        pending[index / 64] &= ~(uint64_t(1) << index % 64);
        if (!TakeChange(slots[index])) continue;
        // A copy, because the callback may unbind the object or bind it anew, which replaces the
        // slots.
        const Slot slot = slots[index];
        Guarded((*components)[slot.component].Get(), [&] { slot.declaration->onChange(slot.Self()); });
    }
}

}  // namespace engine
