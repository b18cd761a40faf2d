#pragma once

#include "engine/physics/Physics.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "support/scene/TestEngine.h"

namespace engine {

/// Writes down the physics callbacks that reach its object.
class ContactRecorder : public Component {
public:
    static void Describe(Type<ContactRecorder>&) {}

    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    int stays = 0;
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onEnter;

private:
    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter " + other.Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Name()); }
    void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
    void OnJointBreak(float) override { events.emplace_back("break"); }

    std::vector<std::string> events;
};

/// An engine with the physics types, stepped in physics steps.
class PhysicsScene : public TestEngine {
public:
    PhysicsScene()
        : TestEngine([](Registry& registry) {
              RegisterRender(registry);
              RegisterPhysics(registry);
              registry.Add<ContactRecorder>();
          }) {
        Step();  // No time passes in the first frame.
    }

    /// Its top is at height 0.
    Ref<SceneObject> AddFloor() {
        return Add(R"({"name": "Floor", "position": [0, -0.5, 0], "BoxCollider": {"size": [100, 1, 100]}})");
    }
    Ref<RigidBody> AddBody(std::string_view object) { return Add(object)->GetComponent<RigidBody>(); }

    /// One frame for each step.
    void Simulate(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            // The extra nanosecond keeps rounding from putting a step off to the next frame.
            options.clock->Advance(Time::PhysicsStep() + 1e-9);
            Use().Step();
        }
    }

    /// A square of 2 by 2 units, facing up, as the fields of a mesh.
    static constexpr std::string_view square =
        R"({"positions": [[-1, 0, -1], [-1, 0, 1], [1, 0, 1], [1, 0, -1]], "indices": [0, 1, 2, 0, 2, 3]})";
    /// A pyramid of height 1 on that square.
    static constexpr std::string_view pyramid =
        R"({"positions": [[-1, 0, -1], [-1, 0, 1], [1, 0, 1], [1, 0, -1], [0, 1, 0]],
            "indices": [0, 2, 1, 0, 3, 2, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4]})";
};

template <class T>
Ref<T> Named(std::string_view name) {
    return FindByName(name, Inactive::Include)->GetComponent<T>();
}

}  // namespace engine
