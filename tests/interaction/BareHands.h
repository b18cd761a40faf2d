/*
 * Gives tests a simulated person with a rig of small trigger colliders, a way to add items, and a
 * record of events in the order they were raised. The constructor sets the physics step, starts
 * XR, loads the rig and steps twice, so a test begins with the rig in place. A test then
 * subscribes with `Note`, moves the hands, and compares `Heard` with what it expects.
 */
#pragma once

#include "engine/xr/Xr.h"
#include "support/interaction/Interacting.h"
#include "support/xr/PersonAtEngine.h"

namespace Tavorin {

using namespace support;

constexpr HandSide left = HandSide::Left, right = HandSide::Right;

/// Someone in a headset whose hands are small spheres, with a fingertip 10 cm ahead of the right one.
class BareHands : public testing::Test, public PersonAtEngine {
protected:
    /// Where `AddItem` puts things unless told otherwise.
    static constexpr Vec3 here{0, 1, 1};

    explicit BareHands(std::function<void(Registry&)> types = RegisterUpToInteraction)
        : PersonAtEngine(std::move(types)) {
        Time::SetPhysicsStep(1.f / 60);
        Xr::Start();
        test.Load(R"(
            { "name": "Rig", "tag": "PlayerOrigin", "layer": "Ignore Raycast", "children": [
              { "name": "Head", "tag": "MainCamera", "Camera": {}, "TrackedPose": {} },
              { "name": "Left", "TrackedPose": { "source": "LeftHand" }, "TOV_XR_Controller": {},
                "SphereCollider": { "radius": 0.02, "trigger": true }, "RigidBody": { "kinematic": true } },
              { "name": "Right", "tag": "Hand", "TrackedPose": { "source": "RightHand" },
                "TOV_XR_Controller": { "isRightHand": true },
                "SphereCollider": { "radius": 0.02, "trigger": true }, "RigidBody": { "kinematic": true },
                "children": [
                  { "tag": "IndexFinger", "position": [0, 0, 0.1], "SphereCollider": { "radius": 0.01, "trigger": true } },
                  { "template": "rigs/teleporter", "name": "Teleporter", "Teleporter": { "playerCamera": "/Rig/Head" } } ] } ] })");
        Step(2);
    }

    /// A weightless 10 cm box with these components.
    template <class T>
    T& AddItem(std::string_view components, Vec3 at = here) {
        // The doubled braces are literal braces to fmt. `components` is pasted in as JSON members
        // with a comma after it, so it must not be empty or end in a comma, and it must include a
        // `T`, because the result is dereferenced below.
        const auto object = test.Add(fmt::format(R"({{ "layer": "Interactable", "position": [{}, {}, {}], {},
            "BoxCollider": {{ "size": 0.1 }}, "RigidBody": {{ "gravity": false }} }})",
                                                 at.x, at.y, at.z, components));
        Step();
        return *object->GetComponent<T>();
    }

    /// Notes `name` in `heard` whenever the event is raised.
    void Note(auto& event, std::string name) {
        // The callback holds its own copy of `name` but points at this fixture, so the event must
        // not be raised after the fixture is gone.
        event.Subscribe(&listener, [this, name] { heard.push_back(name); });
    }
    // Hands over the record and leaves it empty, so a second call reports only what came after the
    // first.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

private:
    Object listener;
    std::vector<std::string> heard;
};

}  // namespace Tavorin
