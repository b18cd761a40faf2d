#pragma once

#include "support/net/TestSession.h"
#include "sync/Prelude.h"

namespace Orvane {

void RegisterSharedContent(Registry& types);

/// Takes peers into a room in the order in which the application does, without the rest of the application.
class TestHost : public TestSession {
public:
    /// `room` lists the scene's objects, as for `TestEngine::Load`.
    explicit TestHost(std::string room, std::uint64_t seed = 1,
                      std::function<void(Registry&)> types = RegisterSharedContent)
        : TestSession(std::move(types), seed), room(std::move(room)) {}

    /// A peer that has loaded the room and has not connected yet.
    TestPeer& Arrive();
    /// Connects, registers and raises the room events.
    void Connect(TestPeer& peer);
    TestPeer& Enter();

private:
    std::string room;
};

/// A component of the object with this name or path, on this peer, whose engine becomes current.
template <class T>
Ref<T> On(TestEngine& peer, std::string_view object) {
    peer.Use();
    return FindByName(object, Inactive::Include)->GetComponent<T>();
}

}  // namespace Orvane
