/*
 * Keeps one value per slot number, made on demand or handed in, and destroys them newest first
 * with this context made current.
 */
#include "engine/core/Context.h"

#include <atomic>

namespace engine {

Context::Context() {
    MakeCurrent();
}

Context::~Context() {
    Clear();
    if (current == this) current = nullptr;
}

void Context::Clear() {
    const Scope scope(*this);
    while (!creationOrder.empty()) {
        const std::size_t slot = creationOrder.back();
        creationOrder.pop_back();
        // Moved out first, because a destructor may create further values and so move the slots.
        std::exchange(slots[slot], nullptr).reset();
    }
}

std::size_t Context::NewSlot() {
    static std::atomic<std::size_t> count = 0;
    return count++;
}

Context& Context::ThrowNoContext() {
    throw Error("No engine is current on this thread");
}

void* Context::Create(std::size_t slot, const std::function<Shared<void>()>& make) {
    const Scope scope(*this);
    // make() may fill further slots; those enter creationOrder before this one and so are
    // destroyed after it.
    return Store(slot, make());
}

void* Context::Store(std::size_t slot, Shared<void> value) {
    if (slot >= slots.size()) slots.resize(slot + 1);
    if (!slots[slot]) creationOrder.push_back(slot);
    // After the swap the parameter holds any replaced value, which outlasts the change of slot.
    slots[slot].swap(value);
    return slots[slot].get();
}

}  // namespace engine
