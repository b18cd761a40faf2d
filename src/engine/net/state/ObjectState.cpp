#include "engine/net/state/ObjectState.h"

#include "engine/net/NetworkRunner.h"
#include "engine/net/wire/Patch.h"

namespace engine {

void NetworkedProperty::ThrowNotSpawned() {
    throw Error("A networked property can be used only while its object is spawned");
}

void NetworkedProperty::MarkWritten() {
    ObjectState::Slot& written = state->slots[slot];
    if (!std::exchange(written.isWritten, true)) ++state->writes;
    written.writtenAt = Time::RealNow();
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
                const Slot slot{.property = &property,
                                .declaration = declaration->get(),
                                .self = self,
                                .writtenAt = 0,
                                .component = index,
                                .offset = uint32_t(offset),
                                .size = uint32_t(property.StateSize()),
                                .isWritten = false,
                                .mayHaveChanged = true,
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

void ObjectState::Allocate(std::span<const Slot> bound) {
    const size_t slotBytes = bound.size_bytes(), size = shared.size();
    auto replaced = std::make_unique_for_overwrite<std::byte[]>(slotBytes + 3 * size);
    std::byte* const slotsAt = replaced.get();
    auto* const bytesAt = reinterpret_cast<uint8_t*>(slotsAt + slotBytes);
    slots = {std::uninitialized_copy(bound.begin(), bound.end(), reinterpret_cast<Slot*>(slotsAt)) - bound.size(),
             bound.size()};
    shared = {std::ranges::copy(shared, bytesAt).out - size, size};
    reported = {bytesAt + size, size};
    previous = {bytesAt + 2 * size, size};
    storage = std::move(replaced);
}

void ObjectState::Bind(const NetworkComponents& bound, NetworkRunner& owner) {
    const std::span<const Slot> found = SlotsOf(bound);
    if (SizeOf(found) != shared.size()) throw Error("its networked properties are not those of the other peers");
    Allocate(found);
    Store(slots, reported);
    std::ranges::copy(reported, previous.begin());
    components = &bound;
    runner = owner;
    for (size_t index = 0; index < slots.size(); ++index) {
        slots[index].property->state = this;
        slots[index].property->slot = index;
        Reload(slots[index]);
    }
}

void ObjectState::Unbind() {
    for (const Slot& slot : std::exchange(slots, {}))
        if (IsAlive(slot)) slot.property->state = nullptr;
    components = nullptr;
    writes = 0;
    unreported = false;
}

wire::Bytes ObjectState::Commit() {
    if (!HasWrites()) return {};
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
        if (slot.offset + slot.size <= changed.begin || slot.offset >= changed.end) continue;
        if (!std::ranges::equal(slot.In(before), slot.In(shared))) Reload(slot);
    }
}

void ObjectState::DiscardWrites(double until) {
    if (!HasWrites()) return;
    for (Slot& slot : slots)
        if (slot.isWritten && slot.writtenAt <= until) Reload(slot);
}

void ObjectState::ClearWrite(Slot& slot) {
    if (std::exchange(slot.isWritten, false)) --writes;
}

void ObjectState::Reload(Slot& slot) {
    ClearWrite(slot);
    if (!IsAlive(slot)) return;
    slot.property->Load(slot.In(shared).data());
    NoteChange(slot);
}

void ObjectState::NoteChange(Slot& slot) {
    slot.mayHaveChanged = unreported = true;
    onActivity();
}

bool ObjectState::TakeChange(Slot& slot) {
    if (!std::exchange(slot.mayHaveChanged, false) || !slot.declaration->onChange || !IsAlive(slot)) return false;
    const std::span before = slot.In(previous), now = slot.In(reported);
    std::ranges::copy(now, before.begin());
    slot.property->Store(now.data());
    if (!std::exchange(slot.seen, true) && std::ranges::equal(before, now)) std::ranges::fill(before, 0);
    return !std::ranges::equal(before, now);
}

void ObjectState::ReportChanges() {
    if (!std::exchange(unreported, false)) return;
    // By index, because a callback may despawn the object.
    for (size_t index = 0; index < slots.size(); ++index) {
        if (!TakeChange(slots[index])) continue;
        const Slot slot = slots[index];
        Guarded((*components)[slot.component].Get(), [&] { slot.declaration->onChange(slot.self); });
    }
}

}  // namespace engine
