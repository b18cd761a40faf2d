#pragma once

#include "shell/Collaborators.h"
#include "shell/modes/GamemodeManager.h"

namespace engine::ui {
class Text;
}

namespace Tavorin {
class TOV_Mouse_Controller;
}

namespace Orvane {

/// The help screen shown after entering a room, once per run of the program.
class FirstTimeUserHelpUI : public Component, public IFirstTimeHelp {
public:
    static void Describe(Type<FirstTimeUserHelpUI>& type);

    void Open() override;
    void Close() override;
    void SetupHelpScreenForDesktop();
    void SetupPlayerMenuForXR();

    Ref<SceneObject> helpScreenVR, helpScreenDesktop;
    static inline const Static<bool> wasShownThisSession;

private:
    void OnStart() override;
};

/// One help panel per situation, which the help key shows and hides.
class OnScreenHelp : public Component, public IOnScreenHelp {
public:
    enum class HelpType { Start, Default, EditMode };

    static void Describe(Type<OnScreenHelp>& type);

    void HideHelp() override;
    void PeersChanged() override { UpdateOnscreenHelp(); }
    void UpdateOnscreenHelp();
    void UpdateOnscreenHelp(HelpType value);
    void OnRoomLoaded(const std::string& roomName);
    void OnToggleHelpDown();
    void GamemodeChanged(GamemodeManager::Gamemode mode);
    /// Shows the hints on throwing while the mouse holds something that flies on release.
    void CheckThrowInfoShow();

    Ref<SceneObject> startRoomInfo, singleUserInfo, multiUserInfo, editModeInfo;
    std::vector<Ref<SceneObject>> throwInfos;
    HelpType currentHelpType = HelpType::Default;
    bool helpVisible = true;

private:
    void OnStart() override;
    void OnFrame() override { CheckThrowInfoShow(); }
    void OnDestroy() override;

    Ref<Tavorin::TOV_Mouse_Controller> mouseController;
};

/// Shows the desktop or the VR wording of a text.
class HelpText : public Component {
public:
    static void Describe(Type<HelpText>& type);

    Ref<ui::Text> standaloneText, xrText;

private:
    void OnCreate() override;
};

}  // namespace Orvane
