#pragma once

#include "shell/Prelude.h"

namespace engine::ui {
class Button;
}

// What changes with the platform or the mode: objects meant only for VR or only for the desktop, features that only
// some systems offer, and world canvases that the controller ray must reach.

namespace Quendral::Orvane {

/// Turns the room's flat world canvases into ones that the controller ray reaches.
class CurvedCanvasSpawner : public Component {
public:
    static void Describe(Type<CurvedCanvasSpawner>&) {}

    void AddCurvedCanvasToCanvases(const std::string& roomName);

private:
    void OnStart() override;
};

}  // namespace Quendral::Orvane

namespace Orvane {

/// Switches its object off at the start unless VR is on.
class StartDisableIfDesktop : public Component {
    void OnStart() override;
};

/// Switches its object off at the start if VR is on.
class StartDisableIfXR : public Component {
    void OnStart() override;
};

/// Offers screen sharing only where it is available.
class ActionButtonManager : public Component {
public:
    static void Describe(Type<ActionButtonManager>& type);

    Ref<ui::Button> screenshareButton;
    bool isWindows = false;

private:
    void OnStart() override;
};

class ShowHideMallets : public Component {
public:
    static void Describe(Type<ShowHideMallets>& type);

    Ref<SceneObject> malletLeft, malletRight;

private:
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }
    void Show(bool shown);
};

}  // namespace Orvane
