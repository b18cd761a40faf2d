#pragma once

#include "engine/net/NetworkObject.h"
#include "engine/net/Networked.h"
#include "engine/net/state/RemoteCall.h"

namespace engine {

/// A component with networked properties and remote calls. It belongs to the nearest `NetworkObject` on or above its
/// object, and must be there when that is spawned.
class NetworkComponent : public Component {
public:
    static void Describe(Type<NetworkComponent>&) {}

    /// Whether its networked properties and remote calls can be used.
    bool IsSpawned() const { return bool(replica); }
    // Empty while it is not spawned.
    Ref<NetworkObject> NetObject() const;
    Ref<NetworkRunner> Runner() const;
    NetworkComponentId NetId() const;

    bool HasStateAuthority() const;
    bool HasInputAuthority() const;

    /// Runs a method that `DescribeRemoteCall` names on the peers it is meant for; on this one, at once. Calls arrive
    /// in order, and after this peer's earlier spawns and writes. One that this peer may not send logs an error.
    template <class Owner, class... P>
    void CallRemote(void (Owner::*method)(P...), const std::remove_cvref_t<P>&... arguments) {
        CallRemoteOn(PlayerId(), method, arguments...);
    }
    /// For a method described with `CallTo::Player`.
    template <class Owner, class... P>
    void CallRemoteOn(PlayerId player, void (Owner::*method)(P...), const std::remove_cvref_t<P>&... arguments) {
        wire::Bytes bytes;
        (detail::AppendArgument(bytes, arguments), ...);
        SendCall(player, typeid(method), detail::KeyOf(method), std::move(bytes));
    }

protected:
    /// Inside a remote call: who sent it.
    PlayerId CallSender() const { return callSender; }

    /// Inside a tick, on the peer with input authority: the record of this type that `NetworkRunner::OnInput` got.
    /// On the holder of an object that another player steers through its `NetworkInput`: the latest record of this
    /// type that arrived from that player, if it is trivially copyable.
    template <class Record>
    std::optional<Record> GetInput() const {
        if (const Record* record = std::any_cast<Record>(FindInput(typeid(Record)))) return *record;
        if constexpr (std::is_trivially_copyable_v<Record>) {
            const std::string* bytes = FindArrivedInput(typeid(Record).name());
            if (!bytes || bytes->size() != sizeof(Record)) return std::nullopt;
            Record record;
            std::memcpy(&record, bytes->data(), sizeof(Record));
            return record;
        }
        return std::nullopt;
    }

private:
    friend class Replica;
    friend class NetworkSteps;
    friend class NetworkInput;

    enum NetworkStep { beforeTickStep, tickStep, renderStep, networkStepCount };

    // These reach disabled components and inactive objects too.
    /// The first state is there, and so are the objects that arrived together with this one.
    virtual void OnSpawned() {}
    /// Networked properties can still be read. Also when the session ends or the object is destroyed.
    virtual void OnDespawned() {}
    /// This peer has gained or lost the state authority.
    virtual void OnStateAuthorityChanged() {}

    // These run on every peer while the component is spawned, active and enabled, in the order of the types.
    virtual void OnBeforeNetworkTick() { idleNetworkSteps[beforeTickStep] = true; }
    virtual void OnNetworkTick() { idleNetworkSteps[tickStep] = true; }
    /// Once a frame, after the late steps and after the networked transforms were interpolated.
    virtual void OnNetworkRender() { idleNetworkSteps[renderStep] = true; }

    void SendCall(PlayerId player, std::type_index signature, detail::MethodKey method, wire::Bytes arguments);
    const std::any* FindInput(std::type_index record) const;
    const std::string* FindArrivedInput(std::string_view key) const;

    Ref<Replica> replica;
    uint8_t indexInObject = 0;
    PlayerId callSender;
    std::array<bool, networkStepCount> idleNetworkSteps{};
};

}  // namespace engine
