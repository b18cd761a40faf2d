#pragma once

#include <optional>

#include "engine/net/NetworkComponent.h"

namespace engine {

using NetworkComponents = std::vector<Ref<NetworkComponent>>;

/// The networked properties of one object, and the bytes that the session has for them. Whether a local write is sent
/// or undone is not decided here.
class ObjectState : public Object {
public:
    /// `onActivity` is told when there is something to commit or to report.
    ObjectState(wire::Bytes shared, std::function<void()> onActivity);

    /// The present values of the components' properties.
    static wire::Bytes Of(const NetworkComponents& components);

    /// Gives the properties the shared values. Throws if they have another size.
    void Bind(const NetworkComponents& components, NetworkRunner& owner);
    void Unbind();

    const wire::Bytes& SharedBytes() const { return shared; }
    /// Makes the local writes shared, and returns the patch for the other peers.
    wire::Bytes Commit();
    /// Takes the holder's patch. It replaces local writes of the properties that it changes.
    void Apply(wire::ByteView patch);
    /// Undoes the local writes that were made up to that real time.
    void DiscardWrites(double until = infinity);
    bool HasWrites() const;

    bool HasUnreportedChanges() const { return unreported; }
    /// Runs the change callbacks.
    void ReportChanges();

private:
    friend class NetworkedProperty;

    struct Slot {
        Ref<NetworkComponent> component;
        NetworkedProperty* property;
        const PropertyDeclaration* declaration;
        void* self;
        size_t offset, size;
        std::optional<double> writtenAt;
        bool mayHaveChanged = true;
        bool seen = false;

        std::span<uint8_t> In(wire::Bytes& state) const { return std::span(state).subspan(offset, size); }
    };

    static std::vector<Slot> SlotsOf(const NetworkComponents& components);
    static wire::Bytes StateOf(const std::vector<Slot>& slots);
    void Reload(Slot& slot);
    void NoteChange(Slot& slot);
    bool TakeChange(Slot& slot);

    std::function<void()> onActivity;
    Ref<NetworkRunner> runner;
    std::vector<Slot> slots;
    wire::Bytes shared;
    wire::Bytes reported;  ///< What the change callbacks last saw; at first, the template's values.
    wire::Bytes previous;
    bool unreported = false;
};

}  // namespace engine
