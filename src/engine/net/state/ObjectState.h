#pragma once

#include <memory>

#include "engine/net/NetworkComponent.h"

namespace engine {

using NetworkComponents = std::vector<Ref<NetworkComponent>>;

/// The networked properties of one object, and the bytes that the session has for them. Whether a local write is sent
/// or undone is not decided here.
class ObjectState : public Object {
public:
    /// `onActivity` is told when there is something to commit or to report.
    ObjectState(wire::ByteView shared, std::function<void()> onActivity);

    /// The present values of the components' properties.
    static wire::Bytes Of(const NetworkComponents& components);

    /// Gives the properties the shared values. Throws if they have another size. The components stay as they are
    /// until `Unbind`.
    void Bind(const NetworkComponents& components, NetworkRunner& owner);
    void Unbind();

    wire::ByteView SharedBytes() const { return shared; }
    /// Makes the local writes shared, and returns the patch for the other peers.
    wire::Bytes Commit();
    /// Takes the holder's patch. It replaces local writes of the properties that it changes.
    void Apply(wire::ByteView patch);
    /// Undoes the local writes that were made up to that real time.
    void DiscardWrites(double until = infinity);
    bool HasWrites() const { return writes > 0; }

    bool HasUnreportedChanges() const { return unreported; }
    /// Runs the change callbacks.
    void ReportChanges();

private:
    friend class NetworkedProperty;

    /// Small, since a report walks the slots of every object that has changed.
    struct Slot {
        NetworkedProperty* property;
        const PropertyDeclaration* declaration;
        uint32_t selfOffset;  ///< Of the property, from the address of its describing type.
        uint32_t offset, size;
        uint16_t component;
        bool isWritten : 1, seen : 1;

        void* Self() const { return reinterpret_cast<std::byte*>(property) - selfOffset; }
        std::span<uint8_t> In(std::span<uint8_t> state) const { return state.subspan(offset, size); }
    };
    static_assert(std::is_trivially_copyable_v<Slot> && sizeof(Slot) <= 32);

    /// Reuses its memory from call to call.
    static std::vector<Slot>& SlotsOf(const NetworkComponents& components);
    static size_t SizeOf(std::span<const Slot> slots);
    static void Store(std::span<const Slot> slots, std::span<uint8_t> state);
    /// Room for the slots, their marks and write times and the three copies of the state, in one piece. Keeps the
    /// shared bytes.
    void Allocate(std::span<const Slot> bound);

    bool IsAlive(const Slot& slot) const { return bool((*components)[slot.component]); }
    void Reload(Slot& slot);
    void ClearWrite(Slot& slot);
    void NoteChange(Slot& slot);
    /// The first slot from there on with a change to report, or the number of slots.
    size_t NextPending(size_t from) const;
    bool TakeChange(Slot& slot);

    bool unreported = false;
    uint32_t writes = 0;  ///< Slots with a local write.
    std::span<Slot> slots;
    std::span<uint64_t> pending;   ///< A bit by slot: a change that the report has not taken yet.
    std::span<double> writeTimes;  ///< By slot, for those with a local write.
    std::span<uint8_t> shared;
    std::span<uint8_t> reported;  ///< What the change callbacks last saw; at first, the template's values.
    std::span<uint8_t> previous;
    const NetworkComponents* components = nullptr;
    Ref<NetworkRunner> runner;
    std::function<void()> onActivity;
    std::unique_ptr<std::byte[]> storage;
};

}  // namespace engine
