#pragma once

#include "engine/ui/follow/Solver.h"
#include "menus/Prelude.h"
#include "rooms/Collaborators.h"
#include "shell/Collaborators.h"

namespace Orvane {

/// The root of the menus in the start room. After every load of the start room it finishes a registration handed in
/// at start, signs the stored user in, and opens the welcome screen, follows the start parameters to a place, or opens
/// the main menu. The welcome screen and the main menu are never shown together.
class StartMenuUI : public Component, public IStartMenu, public IStartMenuPage {
public:
    static void Describe(Type<StartMenuUI>& type);

    Routine ShowStartOrMainMenu() override;
    Routine AutoLoginRoutine();
    /// Hides both screens and runs the start-up again, as a fresh start room does.
    void Restart();

    void OnSwitchToDesktop();
    void OnSwitchToVR();
    void SwitchToMainMenu();
    void SwitchToWelcomeRegister();
    bool IsMainMenuOpen() const override { return MainMenu && MainMenu->ActiveInHierarchy(); }
    void OpenMainMenu() override;
    void CloseMainMenu() override;
    void ToggleMainMenu();

    Ref<SceneObject> StartWelcomeRegister, MainMenu;
    /// Carries the menus on the desktop; without it they stay where they are.
    Ref<SceneObject> desktopPlayer;
    /// Keeps the menus in front of the head in VR.
    Ref<ui::BodyLock> bodyLock;
    Vec3 desktopOffset{0, 1.7f, 1.25f};                ///< Metres, from the camera.
    float registrationTimeout = 10, loginTimeout = 5;  ///< Seconds.
    /// Seconds between the sign-in attempts while the server cannot be reached: the first pause, doubled each time up
    /// to the longest.
    float firstRetryPause = 2, longestRetryPause = 16;
    static constexpr std::string_view unreachableText = "The server cannot be reached. Trying again...";
    /// Runs the start-up at its start, where no room lifecycle does.
    bool startOnItsOwn = false;

private:
    void OnCreate() override;
    void OnStart() override;
    /// Follows `next` to a place; false if it names none.
    bool FollowStartParameters();

    RoutineHandle startUp, autoLogin;
};

/// Lets the main loop aim at the refresh rate of the screen, from the start of the start room on.
class SetApplicationTargetFrameRate : public Component {
public:
    static void Describe(Type<SetApplicationTargetFrameRate>& type);

private:
    void OnStart() override;
};

}  // namespace Orvane
