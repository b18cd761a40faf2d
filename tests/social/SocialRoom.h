/*
 * Builds the room that the social tests share: a host with one scene, a chat service in the same
 * process, and peers who enter as signed-in users with a player object. Each peer's engine gets a
 * dialer whose connections go straight to that service. Helpers such as Chat make their peer
 * current first, because the lookups behind them are static and take no peer. Run advances the
 * service and the host together, which is how messages get through.
 */
#pragma once

#include <regex>

#include "backend/Register.h"
#include "engine/anim/Register.h"
#include "engine/chat/ChatAccess.h"
#include "engine/chat/ChatService.h"
#include "engine/editor/Register.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/video/Register.h"
#include "engine/xr/Register.h"
#include "presence/Register.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "presence/rig/RigInfo.h"
#include "rooms/Register.h"
#include "rooms/players/LocalPlayer.h"
#include "shell/Register.h"
#include "social/Register.h"
#include "social/chat/ChatController.h"
#include "social/voice/DynamicZones.h"
#include "social/voice/Zone.h"
#include "support/sync/TestHost.h"
#include "workspace/Register.h"

namespace Orvane {

/// Users in one room with the chat and the player list of scene 0, a chat service that lets anyone in under the name
/// they give, and a player object each.
inline void RegisterSocialRoom(Registry& types) {
    RegisterSharedContent(types);
    // The braced list needs one element type, so each function added here must have the same
    // signature.
    for (const auto add :
         {engine::RegisterAnim, engine::RegisterXr, engine::RegisterEditor, engine::RegisterVideo, RegisterBackend,
          RegisterRooms, RegisterShell, RegisterPresence, RegisterWorkspace, RegisterSocial})
        add(types);
}

// Serves as the gate of its own chat service, which is given this object to ask about admissions
// and subscriptions.
class SocialRoom : public testing::Test, public ChatGate {
protected:
    static constexpr const char* room = R"(
        { "name": "Local player", "LocalPlayer": {} },
        { "name": "Config", "GlobalEvents": {} },
        { "template": "rigs/desktop-player", "name": "Rig" },
        { "template": "ui/events" },
        { "template": "ui/keyboard", "active": false },
        { "template": "social/player-menu", "name": "Player menu" },
        { "template": "social/chat" },
        { "name": "Interface sounds", "children": [
          { "name": "Message", "AudioSource": { "clip": "sounds/message.wav", "output": "UX", "spatialBlend": 0 } } ] })";

    SocialRoom() {
        // Set here because derived fixtures enter their peers in member initialisers, which run
        // right after this constructor.
        host.provide = [this](Engine& engine) {
            engine.Provide<ChatAccess>(std::make_shared<ChatAccess>()).dialer = std::make_shared<SimulatedLink>(
                [clock = host.clock] { return clock->Now(); },
                [this](std::unique_ptr<Connection> connection) { chat.Accept(std::move(connection)); });
        };
    }

    ChatAdmission Admit(const ChatCredentials&) override { return {}; }
    bool MaySubscribe(const ChatCredentials&, const std::string&) override { return true; }

    /// A signed-in user whose display name is `name` and whose unique user name is its lower case.
    TestPeer& Enter(const std::string& name) {
        TestPeer& peer = host.Arrive();
        LocalPlayer::SetLocalUserEmail(name + "@example.org");
        std::string unique = name;
        // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
        // "Anna" gives "anna".
        std::ranges::transform(unique, unique.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        LocalPlayer::Instance()->localAppUser = LocalPlayer::AppUser{.username = name, .unique_username = unique};
        // Identity and voice managers are in place before the connection, so they exist by the
        // time the player object is spawned.
        AddVoiceZoneManagers(peer);
        host.Connect(peer);
        const auto user = peer.Spawn("scenes/scene-0/user", {.inputAuthority = peer.Id()});
        peer.Runner().SetPlayerObject(*user);
        Run(1);
        return peer;
    }

    /// What the first scene keeps below its runner for the voice bubbles of the user's player object.
    static void AddVoiceZoneManagers(TestPeer& peer) {
        peer.Use();
        const Ref<SceneObject> runner = &peer.Runner().Owner();
        const Ref<XR::Zone::ZoneManager> zones =
            SceneObject::Create("Zones", runner)->AddComponent<XR::Zone::ZoneManager>();
        SceneObject::Create("Rig info", runner)->AddComponent<XR::Shared::Rig::RigInfo>();
        const Ref<SceneObject> dynamic = SceneObject::Create("Dynamic zones", runner);
        const Ref<XR::DynamicZones::DynamicZonesPool> pool =
            dynamic->AddComponent<XR::DynamicZones::DynamicZonesPool>();
        pool->dynamiczonePrefab = LoadAsset<Template>("social/voice/dynamic-bubble");
        const Ref<XR::DynamicZones::Managers> managers = dynamic->AddComponent<XR::DynamicZones::Managers>();
        managers->zoneManager = zones;
        managers->dynamicZonespool = pool;
        managers->runner = &peer.Runner();
    }

    void Run(double seconds) {
        // The end is fixed once and whole steps are taken, so the clock can pass it by part of a
        // step. Zero seconds does nothing.
        for (const double end = host.clock->Now() + seconds; host.clock->Now() < end;) {
            chat.Update();
            host.Step();
        }
    }

    // Leaves the peer current for whatever the caller looks up next.
    static Ref<ChatController> Chat(TestPeer& peer) {
        peer.Use();
        return ChatController::Instance();
    }

    /// Types into the desktop field, as the keyboard would, and sends.
    void Say(TestPeer& peer, const std::string& text) {
        Type(peer, text);
        Chat(peer)->SubmitChat();
        Run(0.5);
    }
    static void Type(TestPeer& peer, const std::string& text) { Chat(peer)->desktop.newMessageField->SetText(text); }

    static std::string History(TestPeer& peer) { return Chat(peer)->History(); }
    /// Whether the history holds this line, with any time in place of "HH:mm".
    static bool Shown(TestPeer& peer, std::string_view line) {
        // Punctuation is escaped before the time is replaced, as the inserted \d would otherwise
        // be escaped too. "[HH:mm] Anna: Hi?" becomes "\[\d\d:\d\d\] Anna: Hi\?" and matches
        // "[09:41] Anna: Hi?".
        const std::string escaped =
            std::regex_replace(std::string(line), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
        // The line must follow a newline and run to the next one or to the end, so a mere part of
        // a longer line does not count.
        const std::regex pattern("\n" + std::regex_replace(escaped, std::regex("HH:mm"), R"(\d\d:\d\d)") + "(\n|$)");
        return std::regex_search(History(peer), pattern);
    }

    // Declared before the chat service, so it is built first and destroyed last.
    TestHost host{room, 1, RegisterSocialRoom};
    ChatService chat{*this};
};

}  // namespace Orvane
