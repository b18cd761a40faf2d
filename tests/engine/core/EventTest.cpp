/*
 * Records the calls that events and delegates make in a trace string, whose exact content proves
 * their order and number.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Deriving from Object is what lets a subscription notice that its owner is gone.
struct Listener : Object {
    explicit Listener(std::string& trace) : trace(trace) {}
    void A(int value) { trace += "a" + std::to_string(value); }
    void B() { trace += "b"; }

    std::string& trace;
};

TEST(Events, RunInOrderAllowDuplicatesAndEndWithTheirOwner) {
    std::string trace;
    Event<int> event;
    auto listener = std::make_unique<Listener>(trace);
    event.Subscribe(listener.get(), &Listener::A);
    event.Subscribe(listener.get(), &Listener::B);
    event.Subscribe(listener.get(), &Listener::A);
    const Delegate<void(int)> delegate(listener.get(), &Listener::A);
    event.Raise(1);
    // Removes one of the two A subscriptions, the later one: "a2b" follows, where removing the
    // first would give "ba2".
    event.Unsubscribe(listener.get(), &Listener::A);
    event.Raise(2);
    listener.reset();
    event.Raise(3);
    delegate(4);
    EXPECT_EQ(trace, "a1ba1a2b");
    EXPECT_FALSE(delegate || event.HasListeners());
}

TEST(Events, AreReentrantAndRunOverASnapshot) {
    std::string trace;
    Listener listener(trace);
    Event<int> event;
    event.Subscribe([&](int value) {
        if (value != 1) return;
        event.Unsubscribe(&listener, &Listener::A);
        event.Subscribe(&listener, &Listener::B);
        // The nested raise sees the changed list and writes "b". The outer one goes on with the
        // list it started with, so A still runs with 1 and B is not called again.
        event.Raise(2);
    });
    event.Subscribe(&listener, &Listener::A);
    event.Raise(1);
    EXPECT_EQ(trace, "ba1");
}

}  // namespace
}  // namespace engine
