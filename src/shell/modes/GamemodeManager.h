#pragma once

#include "common/Singleton.h"
#include "shell/Collaborators.h"

namespace engine {
class NetworkRunner;
}

namespace Orvane {

/// The interaction mode the local user is in. Every change is announced, also one to the same mode.
class GamemodeManager : public Singleton<GamemodeManager> {
public:
    enum class Gamemode { Default, Edit, Draw };

    static void Describe(Type<GamemodeManager>& type);

    /// For on-screen controls, and the only way into `Draw`.
    void ChangeGamemode(Gamemode newMode);
    /// Between `Edit` and the others, for a connected user who may edit; otherwise it does nothing.
    void ToggleEditMode();
    /// Back to `Default` while connected, whatever the mode was.
    void DisableEditMode();

    Gamemode gameMode = Gamemode::Default;
    Event<Gamemode> OnGamemodeChanged;

private:
    bool IsConnected() const;
    static bool MayEdit();
};

}  // namespace Orvane
