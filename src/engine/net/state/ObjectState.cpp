#include "engine/net/state/ObjectState.h"

#include "engine/net/NetworkRunner.h"
#include "engine/net/wire/Patch.h"

namespace engine {

void NetworkedProperty::ThrowNotSpawned() {
    throw Error("A networked property can be used only while its object is spawned");
}

void NetworkedProperty::MarkWritten() {
    ObjectState::Slot& written = state->slots[slot];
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

ObjectState::ObjectState(wire::Bytes shared, std::function<void()> onActivity)
    : onActivity(std::move(onActivity)), shared(std::move(shared)) {}

std::vector<ObjectState::Slot> ObjectState::SlotsOf(const NetworkComponents& components) {
    std::vector<Slot> slots;
    size_t offset = 0;
    for (const Ref<NetworkComponent>& component : components) {
        component->GetType().ForEachLevel(dynamic_cast<void*>(component.Get()), [&](const TypeInfo& level, void* self) {
            for (const std::any& extension : level.extensions) {
                const auto* declaration = std::any_cast<Shared<PropertyDeclaration>>(&extension);
                if (!declaration) continue;
                NetworkedProperty& property = (*declaration)->locate(self);
                slots.push_back({component, &property, declaration->get(), self, offset, property.StateSize()});
                offset += property.StateSize();
            }
        });
    }
    return slots;
}

wire::Bytes ObjectState::StateOf(const std::vector<Slot>& slots) {
    wire::Bytes state(slots.empty() ? 0 : slots.back().offset + slots.back().size);
    for (const Slot& slot : slots) slot.property->Store(slot.In(state).data());
    return state;
}

wire::Bytes ObjectState::Of(const NetworkComponents& components) {
    return StateOf(SlotsOf(components));
}

void ObjectState::Bind(const NetworkComponents& components, NetworkRunner& owner) {
    std::vector<Slot> bound = SlotsOf(components);
    previous = reported = StateOf(bound);
    if (reported.size() != shared.size()) throw Error("its networked properties are not those of the other peers");
    runner = owner;
    slots = std::move(bound);
    for (size_t index = 0; index < slots.size(); ++index) {
        slots[index].property->state = this;
        slots[index].property->slot = index;
        Reload(slots[index]);
    }
}

void ObjectState::Unbind() {
    for (const Slot& slot : std::exchange(slots, {}))
        if (slot.component) slot.property->state = nullptr;
    unreported = false;
}

wire::Bytes ObjectState::Commit() {
    if (!HasWrites()) return {};
    const wire::Bytes before = shared;
    for (Slot& slot : slots)
        if (std::exchange(slot.writtenAt, {}) && slot.component) slot.property->Store(slot.In(shared).data());
    return wire::MakePatch(before, shared);
}

void ObjectState::Apply(wire::ByteView patch) {
    wire::Bytes before = shared;
    wire::ApplyPatch(shared, patch);
    for (Slot& slot : slots)
        if (!std::ranges::equal(slot.In(before), slot.In(shared))) Reload(slot);
}

void ObjectState::DiscardWrites(double until) {
    for (Slot& slot : slots)
        if (slot.writtenAt && *slot.writtenAt <= until) Reload(slot);
}

bool ObjectState::HasWrites() const {
    return std::ranges::any_of(slots, [](const Slot& slot) { return slot.writtenAt.has_value(); });
}

void ObjectState::Reload(Slot& slot) {
    slot.writtenAt.reset();
    if (!slot.component) return;
    slot.property->Load(slot.In(shared).data());
    NoteChange(slot);
}

void ObjectState::NoteChange(Slot& slot) {
    slot.mayHaveChanged = unreported = true;
    onActivity();
}

bool ObjectState::TakeChange(Slot& slot) {
    if (!std::exchange(slot.mayHaveChanged, false) || !slot.declaration->onChange || !slot.component) return false;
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
        Guarded(slot.component.Get(), [&] { slot.declaration->onChange(slot.self); });
    }
}

}  // namespace engine
