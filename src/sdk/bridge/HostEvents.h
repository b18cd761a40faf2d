#pragma once

#include "sdk/Prelude.h"

namespace Quendral::Orvane {

class OrvaneHelper : public Component {
public:
    static void Describe(Type<OrvaneHelper>& type) {
        type.Operation("ReloadRoom", +[](OrvaneHelper&) { ReloadRoom(); });
    }

    static void ReloadRoom() { OnReloadRoomCallback().Raise(); }

    static inline const Static<Event<>> OnReloadRoomCallback;
    /// Raised by the host last in the entry of a shared room, and never for a single-user one.
    static inline const Static<Event<>> OnRoomFullyLoaded;
};

/// Asks the host to move the local player.
class TeleportHelper : public Component {
public:
    static void Describe(Type<TeleportHelper>& type) {
        type.Operation("TeleportPlayerTo", &TeleportHelper::TeleportPlayerTo);
    }

    void TeleportPlayerTo(Ref<SceneObject> target) {
        Log::Info("TeleportPlayerTo: {}", target ? target->Name() : "");
        OnTeleportPlayerTo().Raise(target);
    }

    static inline const Static<Event<Ref<SceneObject>>> OnTeleportPlayerTo;
};

}  // namespace Quendral::Orvane
