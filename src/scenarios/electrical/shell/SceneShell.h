#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/pointer/Pointer.h"
#include "interaction/handles/Rotatable.h"
#include "scenarios/electrical/shell/OrvanePortHelper.h"

namespace engine {
class Collider;
class Camera;
}  // namespace engine
namespace engine::ui {
class Button;
class Graphic;
}  // namespace engine::ui
namespace Tavorin {
class MovementModeSelector;
class Outline;
class TOV_XR_Controller;
}  // namespace Tavorin

namespace Electrical {

/// What the workshop keeps across restarts of its scene, per engine.
struct ScenarioMemory {
    int selectedChapter = 0;         ///< The chapter to start after the next restart; 0 starts none.
    bool sceneLoadedBefore = false;  ///< A scene of this run was unloaded.
};

/// Raises `_XRMode` or `_DesktopMode` at creation, inside the host application only, and again once the room has
/// loaded and whenever the user changes between headset and desktop, so that desk-only overlays follow the mode.
class SetupDesktopOrXRMode : public Component {
public:
    static void Describe(Type<SetupDesktopOrXRMode>& type);

    Ref<OrvanePortHelper> _orvanePortHelper;
    SceneEvent<> _XRMode, _DesktopMode;

private:
    void OnCreate() override;
    void Apply(bool vr) const;
};

/// Inside the host, moves an object of the host into a scene of the workshop once that object is there, so that it
/// ends with that scene. It looks every 1 / `_checkFrequencyInSeconds` seconds and gives up never; on its own it does
/// nothing.
class MoveGameobjectToScene : public Component {
public:
    static void Describe(Type<MoveGameobjectToScene>& type);

    Ref<OrvanePortHelper> _orvanePortHelper;
    std::string _gameobjectName, _sceneName;
    float _checkFrequencyInSeconds = 0.5f;  ///< Searches per second; above 0.

private:
    void OnStart() override;
    Routine MoveWhenFound();
};

/// Restarts the workshop's scene: on its own by loading it again in place, inside the host beside the old copy,
/// which goes once the new one is active.
class ReloadScene : public Component {
public:
    static void Describe(Type<ReloadScene>& type);

    void reloadScene();

    Ref<OrvanePortHelper> _orvanePortHelper;

private:
    Routine ReloadBeside();
};

/// Tells whether a scene was unloaded before in this run.
class SceneLoadManager : public Component {
public:
    static void Describe(Type<SceneLoadManager>&) {}

    static bool SceneLoadBefore() { return Service<ScenarioMemory>().sceneLoadedBefore; }
};

/// After a restart, gives its object the active state `activate`.
class EnableOnReload : public Component {
public:
    static void Describe(Type<EnableOnReload>& type);

    bool activate = true;

private:
    void OnStart() override;
};

/// Chapter buttons choose a chapter; after the restart that follows, the chapter machine gets its event.
class ChapterSelection : public Component {
public:
    static void Describe(Type<ChapterSelection>& type);

    void SelectChapter(int chapter);
    static int SelectedChapter() { return Service<ScenarioMemory>().selectedChapter; }

    Ref<fsm::StateMachine> chapterSelectionFSM;
    std::vector<std::string> chapterLoadingEvents;  ///< By chapter number; entry 0 stays empty.

private:
    void OnStart() override;
    Routine StartChapter();
};

/// Flies the desktop camera to prepared viewpoints.
class CameraLocationController : public Component {
public:
    static void Describe(Type<CameraLocationController>& type);

    void MoveToPose(int poseIndex);
    bool IsFlying() const { return moveToPoseRoutine.IsRunning(); }

    Ref<OrvanePortHelper> orvanePortHelper;
    float animationTime = 1;  ///< Seconds.
    Curve animationProgressCurve = Curve::EaseInOut(0, 0, 1, 1);
    std::vector<Ref<SceneObject>> poses;
    Ref<SceneObject> camera;
    Ref<Tavorin::MovementModeSelector> modeSelector;

private:
    Routine Fly(int poseIndex);

    RoutineHandle moveToPoseRoutine;
    Vec3 startPosition;  ///< Metres, in the world.
    Quat startRotation;
};

/// A hand controller's model that shows which button to press next and hides once it was pressed.
class ControllerHintManagement : public Component {
public:
    static void Describe(Type<ControllerHintManagement>& type);

    void ToggleTriggerHighlight(bool highlight) { Toggle(triggerOutline, triggerButtonObj, highlight); }
    void ToggleGripHighlight(bool highlight) { Toggle(gripOutline, gripButtonObj, highlight); }
    void ToggleJoystickHighlight(bool highlight) { Toggle(joystickOutline, joystickObj, highlight); }
    void DisableHighlights();
    void ToggleController(bool setActive);
    bool triggerHighlightActive() const { return IsOn(triggerOutline); }
    bool gripHighlightActive() const { return IsOn(gripOutline); }
    bool joystickHighlightActive() const { return IsOn(joystickOutline); }

    Shared<Material> transparentMat, highlightMat;
    Ref<SceneObject> controllerObj, triggerButtonObj, gripButtonObj, joystickObj;

private:
    void OnCreate() override;
    void OnStart() override { DisableHighlights(); }
    void OnFrame() override;
    void Toggle(const Ref<Tavorin::Outline>& outline, const Ref<SceneObject>& part, bool highlight);
    void UpdateModel();
    static bool IsOn(const Ref<Tavorin::Outline>& outline);

    Ref<Tavorin::Outline> triggerOutline, gripOutline, joystickOutline;
    Ref<Tavorin::TOV_XR_Controller> controller;
};

/// Puts every descendant back to the local pose it had at start, except what sits in a snap field.
class ChildTransformResetter : public Component {
public:
    static void Describe(Type<ChildTransformResetter>& type);

    void ResetChildTransforms(SceneObject* parentTransform);

private:
    struct TransformData {
        Vec3 Position;  ///< Metres, in the parent's space.
        Quat Rotation;
        Vec3 Scale;  ///< Factors.
    };

    void OnStart() override;
    void Record(SceneObject& object);

    std::vector<std::pair<Ref<SceneObject>, TransformData>> originalTransforms;
};

/// Puts its object back to the local position, and the parent, that it had at creation.
class ObjectPositionReset : public Component {
public:
    static void Describe(Type<ObjectPositionReset>& type);

    void ResetPosition();
    void UnparentAndResetPosition();

private:
    void OnCreate() override;

    Vec3 localStartPosition;  ///< Metres, in the parent's space.
    Ref<SceneObject> originalParent;
};

/// Switches the interactable flag of every interactable at and below its object.
class ChildrenInteractabilityChanger : public Component {
public:
    static void Describe(Type<ChildrenInteractabilityChanger>& type);

    void SetInteractableStateForAllChildren(bool state);
};

/// Lets scene events write to the log.
class EventDebugger : public Component {
public:
    static void Describe(Type<EventDebugger>& type);

    void Log(const std::string& text);
};

class LogSomething : public Component {
public:
    static void Describe(Type<LogSomething>& type);

    void Log();
    void Log(const std::string& message);

    std::string logMessage = "Hello World!";
};

/// Raises `start` once, at start.
class StartEvent : public Component {
public:
    static void Describe(Type<StartEvent>& type);

    SceneEvent<> start;

private:
    void OnStart() override { start.Raise(); }
};

/// A magnifier: a camera whose picture shows in a panel beside the mouse, or beside a chosen object.
class ZoomCamera : public Component {
public:
    static void Describe(Type<ZoomCamera>& type);

    void SetZoomCamActive(bool active);
    void SetCustomAnchor(SceneObject* anchor) { customAnchor = anchor; }
    void FollowCursor() { customAnchor = nullptr; }
    bool IsActive() const { return isActive; }
    /// Where the panel goes for a reference point, in pixels from the bottom left.
    static Vec2 PanelPosition(Vec2 point, Vec2 screen);

    Ref<SceneObject> customAnchor;
    float speed = 5;  ///< Factor per second.
    Ref<SceneObject> renderTextureObject;
    /// Boxes on canvases, on the screen or in the world, that the panel must not cover while they show. Where its
    /// place beside the point would cover one, it goes to the point's other side, above or below it instead.
    std::vector<Ref<SceneObject>> keepClear;

private:
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    Vec2 ReferencePoint() const;
    /// Where the centre of a panel of `half` its size goes, in pixels, for the point it magnifies.
    Vec2 PanelCentre(Vec2 point, Vec2 screen, Vec2 half) const;

    Ref<Camera> zoomCamera;
    bool isActive = false;
};

/// The workshop's own menu, opened and closed with Escape. Inside the host the host's menu keeps Escape.
class MenueController : public Component {
public:
    static void Describe(Type<MenueController>& type);

    void ToggleMainMenue();
    void CloseMainMenue();
    bool IsOpen() const { return mainMenue && mainMenue->ActiveSelf(); }

    /// Opens and closes it inside the host, whose menu keeps Escape.
    static constexpr Key hostedMenuKey = Key::K;

    Ref<SceneObject> mainMenue;
    Ref<ZoomCamera> zoomController;
    Ref<OrvanePortHelper> orvanePortHelper;
    SceneEvent<> OnOpened;

private:
    void OnStart() override;
    void OnFrame() override;

    bool isZoomActive = false;
};

/// Colours its texts and images by state and plays its hover and click sounds.
class CustomUIButton : public Component, public ui::HoverHandler, public ui::PressHandler {
public:
    enum class ButtonStatus : std::int32_t { Normal, Disabled, Highlighted, Pressed };

    static void Describe(Type<CustomUIButton>& type);

    void OnPointerEnter(const ui::PointerEvent& event) override;
    void OnPointerExit(const ui::PointerEvent& event) override;
    void OnPointerDown(const ui::PointerEvent& event) override;
    void OnPointerUp(const ui::PointerEvent& event) override;
    void UpdateButtonStatusIfNeeded(ButtonStatus desiredButtonStatus);
    ButtonStatus Status() const { return lastButtonStatus; }

    Color normalColor = Color::white, disabledColor = Color::grey, pressedColor = Color::white,
          highlightedColor = Color::white;
    Ref<AudioSource> audioSource;
    Shared<AudioClip> hoverSound, clickSound;

private:
    void OnEnable() override;
    void OnLateFrame() override;
    void Apply(ButtonStatus status);
    bool Interactable() const;

    std::vector<Ref<ui::Graphic>> graphics;
    Ref<ui::Button> btn;
    bool needsStatusUpdate = false, isPointerOver = false, initialized = false;
    bool isHighlightDesired = false, isPressedDesired = false;
    ButtonStatus lastButtonStatus = ButtonStatus::Normal;
};

/// Forwards its button's clicks to `onClick`.
class SyncButton : public Component {
public:
    static void Describe(Type<SyncButton>& type);

    std::string uniqueID;
    SceneEvent<> onClick;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Holds two canvases for the scenes' state machines.
class SyncButtonManager : public Component {
public:
    static void Describe(Type<SyncButtonManager>& type);

    Ref<SceneObject> mainCanvas, copyCanvas;
    bool debug = false;
};

/// A door, lid or cover that a mouse click swings open or shut; in VR it turns by hand.
class ClickRotatable : public Tavorin::Rotatable {
public:
    static void Describe(Type<ClickRotatable>& type);

    void ToggleOpenClosedState();
    void PlayOpenAnimation() { Swing(UpperLimit()); }
    void PlayCloseAnimation() { Swing(LowerLimit()); }
    void OnGrab(Tavorin::TOV_Controller& controller) override;
    bool IsOpened() const { return opened; }

    Curve curve = Curve::EaseInOut(0, 0, 1, 1);
    float duration = 1;  ///< Seconds for a full swing.
    SceneEvent<> OnOpened, OnClosed;

private:
    void OnStart() override;
    void Swing(float end);
    Routine Animate(float start, float end, float length);

    bool opened = false;
};

}  // namespace Electrical
