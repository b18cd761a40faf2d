#pragma once

#include "engine/net/NetworkTransform.h"
#include "presence/network/Register.h"
#include "presence/network/grabbing/Grabbable.h"
#include "presence/touch/Touchable.h"
#include "sdk/Register.h"
#include "shell/help/FirstTimeUserHelpUI.h"
#include "support/interaction/Interacting.h"
#include "support/net/TestSession.h"

namespace XR::Shared::Grabbing {

/// A tracked hand that the test opens and closes.
struct TestHardwareHand : Component, IGrabbingHardwareHand {
    static void Describe(Type<TestHardwareHand>& type) { type.Field("right", &TestHardwareHand::right); }
    bool IsGrabbing() const override { return isGrabbing; }

    bool right = false, isGrabbing = false;
};

/// A hand of the player object. On the owner it follows the tracked hand of the same side, as the networked rig does.
struct TestNetworkHand : Component, IGrabbingNetworkHand {
    static void Describe(Type<TestNetworkHand>& type) { type.Field("right", &TestNetworkHand::right); }

    bool IsLocalNetworkRig() const override {
        const auto object = GetComponentInParent<NetworkObject>(Inactive::Include);
        return object && object->HasStateAuthority();
    }
    Ref<IGrabbingHardwareHand> LocalGrabbingHand() const override {
        if (!IsLocalNetworkRig()) return nullptr;
        for (const auto& hand : FindAll<TestHardwareHand>(Inactive::Include))
            if (hand->right == right) return hand;
        return nullptr;
    }
    SceneObject& InterpolationTarget() const override {
        const auto transform = GetComponent<NetworkTransform>();
        return transform ? transform->InterpolationTarget() : Owner();
    }
    void OnFrame() override {
        if (const auto hand = LocalGrabbingHand()) Owner().SetWorldPose(hand.As<Component>()->Owner().WorldPose());
    }

    bool right = false;
};

inline void RegisterSharedHands(Registry& registry) {
    support::RegisterUpToInteraction(registry);
    Orvane::RegisterSdk(registry);
    Orvane::RegisterNetworkPresence(registry);
    registry.Add<TestHardwareHand, TestNetworkHand>();
    registry.Add<Touch::Touchable, Touch::Toucher>();  // The stations' buttons.
    registry.Add<Orvane::HelpText>();                  // The stations' signs.
}

/// Users in one session, each with tracked hands and a player object whose hands carry `handParts`. `room` lists the
/// shared objects of the scene.
class SharedHands {
public:
    SharedHands(std::string room, std::string handParts) : room(std::move(room)) {
        session.AddFile("player.jsonc", fmt::format(R"({{ "NetworkObject": {{}}, "NetworkTransform": {{}}, "children": [
            {{ "name": "Left", "NetworkTransform": {{}}, "TestNetworkHand": {{}}, {0} }},
            {{ "name": "Right", "NetworkTransform": {{}}, "TestNetworkHand": {{ "right": true }}, {0} }} ] }})",
                                                    handParts));
    }

    /// Joins with the room and the tracked rig, and spawns the own player object.
    TestPeer& Enter() {
        TestPeer& peer = session.Join(room + R"(, { "name": "Rig", "children": [
            { "name": "Left hand", "TestHardwareHand": {}, "children": [{ "name": "Grip", "Grabber": {} }] },
            { "name": "Right hand", "position": [0.3, 1, 0], "TestHardwareHand": { "right": true },
              "children": [{ "name": "Grip", "Grabber": {}, "SphereCollider": { "radius": 0.05, "trigger": true },
                             "RigidBody": { "kinematic": true } }] } ] })");
        const auto player = peer.Spawn("player", {.inputAuthority = peer.Id()});
        peer.Runner().SetPlayerObject(*player);
        session.Run(0.5);
        return peer;
    }

    static TestHardwareHand& HandOf(TestPeer& peer, bool right = true) {
        peer.Use();
        for (const auto& hand : FindAll<TestHardwareHand>(Inactive::Include))
            if (hand->right == right) return *hand;
        throw Error("No hand");
    }
    static void MoveHand(TestPeer& peer, Vec3 to, bool right = true) { HandOf(peer, right).Owner().SetPosition(to); }

    /// The hand of `owner`'s player object as `viewer` has it.
    template <class T>
    static Ref<T> PlayerHand(TestPeer& viewer, TestPeer& owner, bool right = true) {
        viewer.Use();
        for (const auto& hand : FindAll<T>(Inactive::Include))
            if (hand->NetObject()->InputAuthority() == owner.Id() &&
                hand->template GetComponent<TestNetworkHand>()->right == right)
                return hand;
        return nullptr;
    }

    TestSession session{RegisterSharedHands};

private:
    std::string room;
};

}  // namespace XR::Shared::Grabbing
