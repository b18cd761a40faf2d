/*
 * Small scene components that restart the electrical workshop, switch it between headset and
 * desktop, move its camera, magnifier, menu and doors, and put objects back in place. Several of
 * them ask the shared OrvanePortHelper whether the scene runs inside the host and take another
 * path there. State that has to survive a restart lives in the ScenarioMemory service:
 * SelectChapter and reloadScene write it before the scene goes, and the start methods in the new
 * copy read it. Work that spans several frames runs as routines, and a new camera flight or door
 * swing stops the one before it.
 */
#include "scenarios/electrical/shell/SceneShell.h"

#include "common/RoomEvents.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Library.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/widgets/Button.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "interaction/highlighting/Outline.h"
#include "interaction/movement/MovementModeSelector.h"
#include "interaction/movement/XRDesktopSwitcher.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"

namespace Electrical {

void SetupDesktopOrXRMode::Describe(Type<SetupDesktopOrXRMode>& type) {
    type.Field("_orvanePortHelper", &SetupDesktopOrXRMode::_orvanePortHelper);
    type.Field("_XRMode", &SetupDesktopOrXRMode::_XRMode);
    type.Field("_DesktopMode", &SetupDesktopOrXRMode::_DesktopMode);
}

// A stand-alone scene returns before anything is raised or subscribed. Inside the host the mode is
// applied at once and then again on each later signal, so listeners of either event have to cope
// with being raised more than once for the same mode.
void SetupDesktopOrXRMode::OnCreate() {
    FindIfUnset(_orvanePortHelper, LookIn::Scenes, Inactive::Include);
    if (!_orvanePortHelper || !_orvanePortHelper->IsOrvaneScene()) return;
    // The helper is checked again on each call because the room event runs this long after
    // creation. Without a helper the answer is desktop.
    const auto inVr = [this] { return _orvanePortHelper && _orvanePortHelper->IsVRModeActive(); };
    Apply(inVr());
    // The host's input bridge answers only once the room has loaded, and the entry itself switches overlays back on.
    Orvane::RoomEvents::OnRoomLoaded().Subscribe(this, [this, inVr](const std::string&) { Apply(inVr()); });
    if (const auto switcher = Tavorin::XRDesktopSwitcher::Instance()) {
        // The switcher's events say which mode is coming, so it is passed on directly instead of
        // asking the helper.
        switcher->OnSwitchToVR.Subscribe(this, [this] { Apply(true); });
        switcher->OnSwitchToDesktop.Subscribe(this, [this] { Apply(false); });
    }
}

void SetupDesktopOrXRMode::Apply(bool vr) const {
    (vr ? _XRMode : _DesktopMode).Raise();
}

void MoveGameobjectToScene::Describe(Type<MoveGameobjectToScene>& type) {
    type.Field("_orvanePortHelper", &MoveGameobjectToScene::_orvanePortHelper);
    type.Field("_gameobjectName", &MoveGameobjectToScene::_gameobjectName).Required();
    type.Field("_sceneName", &MoveGameobjectToScene::_sceneName).Required();
    type.Field("_checkFrequencyInSeconds", &MoveGameobjectToScene::_checkFrequencyInSeconds);
}

void MoveGameobjectToScene::OnStart() {
    FindIfUnset(_orvanePortHelper, LookIn::Scenes, Inactive::Include);
    if (!_orvanePortHelper || !_orvanePortHelper->IsOrvaneScene()) return;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values; the routine divides by this number.
    if (!(_checkFrequencyInSeconds > 0)) {
        Log::Error(this, "{} searches {} times a second, which is never", Owner().Name(), _checkFrequencyInSeconds);
        return;
    }
    StartRoutine(MoveWhenFound());
}

// Polls until both the object and the target scene are found, moves the object once and ends.
Routine MoveGameobjectToScene::MoveWhenFound() {
    while (true) {
        // The wait comes first, so even an object that is already there moves only after one
        // interval: the default 0.5 searches a second gives 1 / 0.5 = 2 seconds. It also gives
        // each `continue` below a pause; without it the loop would spin without ever yielding.
        co_await Seconds(1 / _checkFrequencyInSeconds);
        const Ref<SceneObject> found = FindByName(_gameobjectName);
        if (!found) continue;
        const Ref<Scene> scene = Scenes::Find(_sceneName);
        // The scene may not be loaded yet: the search goes on until both are there.
        if (!scene) continue;
        Log::Info(this, "Found GO {}! Moving to scene: {}", found->Name(), _sceneName);
        found->MoveToScene(*scene);
        co_return;
    }
}

namespace {

/// The file the scene came from, or else the content file of its name.
Shared<Template> FileOf(const Scene& scene) {
    return scene.File() ? scene.File() : LoadAsset<Template>(scene.Name());
}

}  // namespace

void ReloadScene::Describe(Type<ReloadScene>& type) {
    type.Field("_orvanePortHelper", &ReloadScene::_orvanePortHelper);
    type.Operation("reloadScene", &ReloadScene::reloadScene);
}

// Restarts the scene this component's object belongs to. SelectChapter only stores a number, so a
// chosen chapter takes effect through a restart such as this one.
void ReloadScene::reloadScene() {
    FindIfUnset(_orvanePortHelper, LookIn::Scenes, Inactive::Include);
    const Ref<Scene> active = Owner().GetScene();
    if (!active) return;
    // Set before any loading begins, so that EnableOnReload in the new copy already reads true
    // when it starts.
    Service<ScenarioMemory>().sceneLoadedBefore = true;
    if (_orvanePortHelper && _orvanePortHelper->IsOrvaneScene()) {
        // The routine must outlive this scene: it runs on the scene's manager object in the kept scene.
        StartRoutine(ReloadBeside());
        return;
    }
    Scenes::Load(FileOf(*active), SceneMode::Replace);
}

// Loads the second copy next to the running one and swaps them only when it is complete.
Routine ReloadScene::ReloadBeside() {
    const Ref<Scene> old = Owner().GetScene();
    Log::Info(this, "Active Scene {}", old->Name());
    const auto load = Scenes::Load(FileOf(*old), SceneMode::Additive);
    while (!load->isDone) co_await NextFrame();
    // If the load produced no scene, the old one stays loaded and active.
    if (!load->scene) co_return;
    Log::Info(this, "New Scene Found {}", load->scene->Name());
    // The new copy becomes active before the old one is unloaded, so there is an active scene
    // throughout the change.
    Scenes::SetActive(*load->scene);
    Log::Info(this, "New Scene Activated. Unloading old scene.");
    Scenes::Unload(*old);
}

void EnableOnReload::Describe(Type<EnableOnReload>& type) {
    type.Field("activate", &EnableOnReload::activate);
}

// On the first run the flag is still false and the object keeps the state the scene gave it;
// `activate` counts only after a restart.
void EnableOnReload::OnStart() {
    const bool before = SceneLoadManager::SceneLoadBefore();
    Log::Info(this, "SceneLoadedBefore is: {}", ToText(before));
    if (before) Owner().SetActive(activate);
}

void ChapterSelection::Describe(Type<ChapterSelection>& type) {
    type.Field("chapterSelectionFSM", &ChapterSelection::chapterSelectionFSM).Required();
    type.Field("chapterLoadingEvents", &ChapterSelection::chapterLoadingEvents);
    type.Operation("SelectChapter", &ChapterSelection::SelectChapter);
}

// Stores the number without checking it; StartChapter checks the range when it uses it.
void ChapterSelection::SelectChapter(int chapter) {
    Log::Info(this, "SELECTING CHAPTER: {}", chapter);
    Service<ScenarioMemory>().selectedChapter = chapter;
}

void ChapterSelection::OnStart() {
    StartRoutine(StartChapter());
}

// Runs at every start of the scene, half a second in, and consumes the stored chapter.
Routine ChapterSelection::StartChapter() {
    co_await RealSeconds(0.5);
    // A reference, not a copy, because the reset at the end has to reach the stored value.
    int& chapter = Service<ScenarioMemory>().selectedChapter;
    // With four entries the numbers 0 to 3 send an event, while -1 or 4 send nothing and are still
    // reset below.
    if (chapter >= 0 && chapter < std::ssize(chapterLoadingEvents)) {
        chapterSelectionFSM->SendEvent(chapterLoadingEvents[static_cast<std::size_t>(chapter)]);
    }
    Log::Info(this, "STARTING CHAPTER: {}", chapter);
    // Cleared once used, so that a later restart without a new choice does not start the same
    // chapter again.
    chapter = 0;
}

void CameraLocationController::Describe(Type<CameraLocationController>& type) {
    type.Field("orvanePortHelper", &CameraLocationController::orvanePortHelper);
    type.Field("animationTime", &CameraLocationController::animationTime);
    type.Field("animationProgressCurve", &CameraLocationController::animationProgressCurve);
    type.Field("poses", &CameraLocationController::poses);
    type.Field("camera", &CameraLocationController::camera);
    type.Field("modeSelector", &CameraLocationController::modeSelector);
    type.Operation("MoveToPose", &CameraLocationController::MoveToPose);
}

// Checks everything first and only then touches a running flight, so a call with a bad index, or
// one made in VR, leaves the current flight going.
void CameraLocationController::MoveToPose(int poseIndex) {
    if (orvanePortHelper && orvanePortHelper->IsVRModeActive()) return;
    // Without one of its own, it moves whatever camera the player looks through.
    if (!camera) {
        // The main camera found here is stored in the field, so later calls keep moving this same
        // object even if another camera becomes the main one.
        if (const Ref<Camera> main = Camera::Main()) camera = &main->Owner();
    }
    if (!camera) return Log::Warning(this, "There is no camera to move");
    if (poseIndex < 0 || poseIndex >= std::ssize(poses) || !poses[static_cast<std::size_t>(poseIndex)]) {
        return Log::Warning(this, "There is no viewpoint {}", poseIndex);
    }
    // Two flights would both write the camera's pose each frame, so the old one ends first.
    // Stopping it skips the end of Fly, which is where the collider and the mode selector are
    // switched back on.
    moveToPoseRoutine.Stop();
    const SceneObject& pose = *poses[static_cast<std::size_t>(poseIndex)];
    const Quat a = camera->Rotation(), b = pose.Rotation();
    // A quaternion and its negative describe the same rotation, hence the absolute value. Above
    // 0.999999 the two differ by less than about 0.16 degrees and count as equal, which keeps
    // rounding near 1 out of the angle calculation.
    const float angle = std::abs(Dot(a, b)) > 0.999999f ? 0 : Angle(a, b);
    if (Distance(camera->Position(), pose.Position()) <= 0.1f && angle <= 0.1f) {
        // An interrupted flight may have left these off.
        if (const auto collider = camera->GetComponent<Collider>()) collider->SetEnabled(true);
        if (modeSelector) modeSelector->SetEnabled(true);
        return;
    }
    moveToPoseRoutine = StartRoutine(Fly(poseIndex));
}

// Takes the collider and the mode selector out of play, moves the camera along the progress curve
// and then switches both back on. MoveToPose has already checked the index and the camera.
Routine CameraLocationController::Fly(int poseIndex) {
    // A copy of the reference, since `poses` may change while the routine is suspended.
    const Ref<SceneObject> pose = poses[static_cast<std::size_t>(poseIndex)];
    using Mode = Tavorin::MovementModeSelector::MovementMode;
    if (modeSelector) {
        if (modeSelector->CurrentMode() != Mode::Flight) modeSelector->SetMovementMode(Mode::Flight);
        modeSelector->SetEnabled(false);
    }
    if (const auto collider = camera->GetComponent<Collider>()) collider->SetEnabled(false);
    // Read at the start of each flight, so one that replaces another goes on from where the camera
    // hangs at that moment, without a jump.
    startPosition = camera->Position();
    startRotation = camera->Rotation();
    const double start = Time::Now();
    float progress = 0;
    // The loop ends when the curve's value reaches 1, not when the time is up, so
    // `animationProgressCurve` has to reach 1. Until it does, the collider and the selector stay
    // off.
    do {
        // The share of the flight time that has passed: 0.5 seconds into a flight of 2 seconds
        // gives 0.25, which the curve turns into progress. The viewpoint is read anew each frame,
        // so the flight also follows one that moves.
        const float fraction = static_cast<float>((Time::Now() - start) / animationTime);
        progress = animationProgressCurve.Evaluate(fraction);
        camera->SetPosition(Lerp(startPosition, pose->Position(), std::clamp(progress, 0.f, 1.f)));
        camera->SetRotation(Slerp(startRotation, pose->Rotation(), progress));
        co_await NextFrame();
    } while (progress < 1);
    // A frame has passed since the last step, so the viewpoint's pose is taken once more and the
    // flight ends exactly on it.
    camera->SetPosition(pose->Position());
    camera->SetRotation(pose->Rotation());
    if (const auto collider = camera->GetComponent<Collider>()) collider->SetEnabled(true);
    if (modeSelector) {
        modeSelector->SetEnabled(true);
        modeSelector->SetMovementMode(Mode::Flight);
    }
}

void ControllerHintManagement::Describe(Type<ControllerHintManagement>& type) {
    type.Field("transparentMat", &ControllerHintManagement::transparentMat);
    type.Field("highlightMat", &ControllerHintManagement::highlightMat);
    // UpdateModel and ToggleController use the model without a null check, so it has to be set.
    // The three button parts may be missing.
    type.Field("controllerObj", &ControllerHintManagement::controllerObj).Required();
    type.Field("triggerButtonObj", &ControllerHintManagement::triggerButtonObj);
    type.Field("gripButtonObj", &ControllerHintManagement::gripButtonObj);
    type.Field("joystickObj", &ControllerHintManagement::joystickObj);
    type.Operation("ToggleTriggerHighlight", &ControllerHintManagement::ToggleTriggerHighlight);
    type.Operation("ToggleGripHighlight", &ControllerHintManagement::ToggleGripHighlight);
    type.Operation("ToggleJoystickHighlight", &ControllerHintManagement::ToggleJoystickHighlight);
    type.Operation("DisableHighlights", &ControllerHintManagement::DisableHighlights);
    type.Operation("ToggleController", &ControllerHintManagement::ToggleController);
}

// Looks the outlines up once and keeps them. A part that is missing or has no outline leaves an
// empty reference, and its highlight then counts as off.
void ControllerHintManagement::OnCreate() {
    const auto outlineOf = [](const Ref<SceneObject>& part) {
        return part ? part->GetComponent<Tavorin::Outline>() : nullptr;
    };
    triggerOutline = outlineOf(triggerButtonObj);
    gripOutline = outlineOf(gripButtonObj);
    joystickOutline = outlineOf(joystickObj);
    controller = GetComponentInParent<Tavorin::TOV_XR_Controller>();
}

// Sets the outline before calling UpdateModel, because the outline's enabled flag is the only
// record of which highlights are on. Without a material for the wanted state the part keeps the
// one it has.
void ControllerHintManagement::Toggle(const Ref<Tavorin::Outline>& outline, const Ref<SceneObject>& part,
                                      bool highlight) {
    if (outline) outline->SetEnabled(highlight);
    if (const auto renderer = part ? part->GetComponent<MeshRenderer>() : nullptr) {
        const auto& material = highlight ? highlightMat : transparentMat;
        if (material) renderer->SetSharedMaterial(material);
    }
    UpdateModel();
}

bool ControllerHintManagement::IsOn(const Ref<Tavorin::Outline>& outline) {
    return outline && outline->Enabled();
}

// The model shows while at least one highlight is on. With trigger and grip both lit, pressing the
// trigger leaves it visible for the grip, and pressing the grip then hides it.
void ControllerHintManagement::UpdateModel() {
    controllerObj->SetActive(triggerHighlightActive() || gripHighlightActive() || joystickHighlightActive());
}

void ControllerHintManagement::DisableHighlights() {
    ToggleTriggerHighlight(false);
    ToggleGripHighlight(false);
    ToggleJoystickHighlight(false);
}

// Overrides the model's visibility only until the next highlight change, when UpdateModel decides
// it again.
void ControllerHintManagement::ToggleController(bool setActive) {
    controllerObj->SetActive(setActive);
}

// Each lit hint goes out by its own input; other inputs leave it lit. Without a controller above
// this object, hints stay until a caller switches them off.
void ControllerHintManagement::OnFrame() {
    if (!controller) return;
    if (triggerHighlightActive() && controller->TriggerDown()) ToggleTriggerHighlight(false);
    if (gripHighlightActive() && controller->GripDown()) ToggleGripHighlight(false);
    if (joystickHighlightActive() && controller->GetJoystickForward()) ToggleJoystickHighlight(false);
}

void ChildTransformResetter::Describe(Type<ChildTransformResetter>& type) {
    type.Operation(
        "ResetChildTransforms",
        +[](ChildTransformResetter& self, Ref<SceneObject> parent) { self.ResetChildTransforms(parent.Get()); });
}

// Records everything below this object but not the object itself. Objects added later have no
// record, and a reset leaves their pose alone.
void ChildTransformResetter::OnStart() {
    for (int i = 0; i < Owner().ChildCount(); ++i) Record(Owner().Child(i));
}

void ChildTransformResetter::Record(SceneObject& object) {
    originalTransforms.push_back({&object, {object.LocalPosition(), object.LocalRotation(), object.LocalScale()}});
    for (int i = 0; i < object.ChildCount(); ++i) Record(object.Child(i));
}

// Walks the hierarchy as it is now, not as it was at start: an object that has been moved out from
// under the given parent is not reached, and parents are not restored. A null parent does nothing.
void ChildTransformResetter::ResetChildTransforms(SceneObject* parentTransform) {
    if (!parentTransform) return;
    for (int i = 0; i < parentTransform->ChildCount(); ++i) {
        SceneObject& child = parentTransform->Child(i);
        const auto snappable = child.GetComponent<Tavorin::Snappable>();
        // A snapped part keeps its pose, since resetting it would pull it out of its field.
        if (!snappable || !snappable->CurrentSnapField()) {
            const auto record =
                std::ranges::find_if(originalTransforms, [&](const auto& each) { return each.first.Get() == &child; });
            if (record != originalTransforms.end()) {
                child.SetLocalPosition(record->second.Position);
                child.SetLocalRotation(record->second.Rotation);
                child.SetLocalScale(record->second.Scale);
            }
        }
        // Outside the condition on purpose of the walk: the children of a snapped or unrecorded
        // object are still visited and reset.
        ResetChildTransforms(&child);
    }
}

void ObjectPositionReset::Describe(Type<ObjectPositionReset>& type) {
    type.Operation("ResetPosition", &ObjectPositionReset::ResetPosition);
    type.Operation("UnparentAndResetPosition", &ObjectPositionReset::UnparentAndResetPosition);
}

// Only the position and the parent are remembered, so neither reset changes rotation or scale
// back.
void ObjectPositionReset::OnCreate() {
    localStartPosition = Owner().LocalPosition();
    originalParent = Owner().Parent();
}

void ObjectPositionReset::ResetPosition() {
    Owner().SetLocalPosition(localStartPosition);
}

void ObjectPositionReset::UnparentAndResetPosition() {
    // The parent comes first, because the stored position is relative to it; set under another
    // parent, the same numbers would mean a different place. Despite the method's name, the object
    // ends up attached to its original parent.
    Owner().SetParent(originalParent, Keep::LocalPose);
    ResetPosition();
}

void ChildrenInteractabilityChanger::Describe(Type<ChildrenInteractabilityChanger>& type) {
    type.Operation("SetInteractableStateForAllChildren",
                   &ChildrenInteractabilityChanger::SetInteractableStateForAllChildren);
}

void ChildrenInteractabilityChanger::SetInteractableStateForAllChildren(bool state) {
    for (const auto& interactable : Owner().GetComponentsInChildren<Tavorin::Interactable>()) {
        interactable->SetIsInteractable(state);
    }
}

void EventDebugger::Describe(Type<EventDebugger>& type) {
    type.Operation("Log", &EventDebugger::Log);
}

void EventDebugger::Log(const std::string& text) {
    // The text is passed as an argument rather than as the format, so braces in it are printed as
    // they are.
    Log::Info(this, "{}", text);
}

void LogSomething::Describe(Type<LogSomething>& type) {
    type.Field("logMessage", &LogSomething::logMessage);
    // Log has two overloads, so each lambda names the one it calls, and scene events get them
    // under two different names.
    type.Operation("Log", +[](LogSomething& self) { self.Log(); });
    type.Operation("LogMessage", +[](LogSomething& self, std::string message) { self.Log(message); });
}

void LogSomething::Log() {
    Log(logMessage);
}

void LogSomething::Log(const std::string& message) {
    engine::Log::Info(this, "{}", message);
}

void StartEvent::Describe(Type<StartEvent>& type) {
    type.Field("start", &StartEvent::start);
}

void ZoomCamera::Describe(Type<ZoomCamera>& type) {
    type.Field("customAnchor", &ZoomCamera::customAnchor);
    type.Field("speed", &ZoomCamera::speed);
    // Used without a null check from the first frame on, so it has to be set.
    type.Field("renderTextureObject", &ZoomCamera::renderTextureObject).Required();
    type.Field("keepClear", &ZoomCamera::keepClear);
    type.Operation("SetZoomCamActive", &ZoomCamera::SetZoomCamActive);
    type.Operation(
        "SetCustomAnchor", +[](ZoomCamera& self, Ref<SceneObject> anchor) { self.SetCustomAnchor(anchor.Get()); });
    type.Operation("FollowCursor", &ZoomCamera::FollowCursor);
}

// Wires the camera's target into the panel and then hides both. Without a camera or a target the
// picture is left as the scene set it.
void ZoomCamera::OnStart() {
    // The camera on this object draws into its own texture, which the panel's picture shows.
    zoomCamera = GetComponent<Camera>();
    if (zoomCamera && zoomCamera->target) {
        // Found by name, so the panel's image object has to keep the name "Picture".
        const Ref<SceneObject> holder = renderTextureObject->FindDescendant("Picture");
        if (const Ref<ui::Image> picture = holder ? holder->GetComponent<ui::Image>() : nullptr) {
            picture->sprite = zoomCamera->target;
        } else {
            Log::Error(this, "The zoom panel {} has no \"Picture\" image to show the zoom in",
                       renderTextureObject->Name());
        }
    }
    SetZoomCamActive(false);
}

// Keeps the flag, the panel and the camera in step. The zoom key and MenueController both go
// through here, and setting `isActive` alone would leave the other two behind.
void ZoomCamera::SetZoomCamActive(bool active) {
    isActive = active;
    renderTextureObject->SetActive(active);
    // A hidden panel costs no drawing.
    if (zoomCamera) zoomCamera->SetEnabled(active);
}

// The offset is about a tenth of the window's width, to the right of the point and, in the last
// fifth of the window, to its left. At 1920 pixels the offset is about 200 and the change comes at
// 1536: x = 1000 gives 1200, x = 1600 gives 1400.
Vec2 ZoomCamera::PanelPosition(Vec2 point, Vec2 screen) {
    const float side = 0.1042f * screen.x;
    return {point.x < 0.8f * screen.x ? point.x + side : point.x - side, point.y};
}

// The anchor's place on the screen while there are an anchor and a main camera, otherwise the
// mouse. OnFrame places the panel by it and OnPhysicsStep aims by it, so both refer to the same
// thing.
Vec2 ZoomCamera::ReferencePoint() const {
    const Ref<Camera> main = Camera::Main();
    if (customAnchor && main) {
        const Vec3 p = main->WorldToScreen(customAnchor->Position());
        return {p.x, p.y};
    }
    return Input::MousePosition();
}

void ZoomCamera::OnFrame() {
    // Handled before the active check, so that the key can also open the zoom and the panel is
    // placed in the same frame.
    if (Input::ButtonDown("Zoom")) SetZoomCamActive(!isActive);
    if (!isActive) return;
    // The zoom looks from the viewer's eye.
    if (const Ref<Camera> main = Camera::Main(); main && main != zoomCamera) {
        // Only the position is copied; the rotation belongs to OnPhysicsStep.
        Owner().SetPosition(main->Owner().Position());
    }
    const Vec2 screen = Input::ScreenSize(), point = ReferencePoint();
    // The panel floats on an overlay canvas, placed by its centre from the canvas's centre with y up, in the
    // canvas's units, which a large window scales up.
    const Ref<ui::Canvas> canvas = renderTextureObject->GetComponentInParent<ui::Canvas>();
    // Each direct child is placed by itself, with its own size and scale.
    for (const Ref<SceneObject>& panel : renderTextureObject->Children()) {
        const Ref<ui::Box> box = panel->GetComponent<ui::Box>();
        const Vec2 size = box ? box->Size() : Vec2{};
        const auto shown = canvas && size.x > 0 ? canvas->ScreenRect(*panel) : std::nullopt;
        // Screen pixels per canvas unit, or 1 if the panel's size or rectangle is unknown. A panel
        // 200 units wide that covers 300 pixels gives 1.5, so a centre at x = 1110 in a window of
        // 1920 becomes (1110 - 960) / 1.5 = 100 units.
        const float scale = shown ? shown->width / size.x : 1;
        const Vec2 centre = PanelCentre(point, screen, size * scale / 2);
        panel->SetLocalPosition({(centre.x - screen.x / 2) / scale, (centre.y - screen.y / 2) / scale, 0});
    }
}

// Tries four places in order of preference and takes the first that covers nothing, or else the
// one that covers least. All values are in pixels.
Vec2 ZoomCamera::PanelCentre(Vec2 point, Vec2 screen, Vec2 half) const {
    // Beside the point, its centre twice the offset aside, so that the panel leaves the point it magnifies in sight;
    // else on the other side, above or below it.
    const float aside = 2 * (PanelPosition(point, screen).x - point.x), upward = half.y + 24;
    // For the point (1000, 500) in a window 1920 wide and a half size of (200, 150), the centres
    // are about (1400, 500), (600, 500), (1000, 674) and (1000, 326).
    const std::array<Vec2, 4> places{Vec2{point.x + aside, point.y}, Vec2{point.x - aside, point.y},
                                     Vec2{point.x, point.y + upward}, Vec2{point.x, point.y - upward}};
    // The first area to keep clear is a square of 48 pixels around the point itself, so an empty
    // `keepClear` still protects the point.
    std::vector<Rect> clear{Rect::Between(point - Vec2{24, 24}, point + Vec2{24, 24})};
    for (const Ref<SceneObject>& object : keepClear) {
        const Ref<ui::Canvas> canvas = object ? object->GetComponentInParent<ui::Canvas>() : nullptr;
        if (!canvas || !object->ActiveInHierarchy()) continue;
        if (const auto rect = canvas->ScreenRect(*object)) clear.push_back(*rect);
    }
    Vec2 best = places[0];
    float least = std::numeric_limits<float>::max();
    for (const Vec2 place : places) {
        // Near an edge of the window the panel is moved back inside it, so that none of the picture is cut off.
        const Vec2 inside = Vec2{8, 8} + half;
        // The lower bound wins if the panel does not fit: with a half width of 200 in a window of
        // 300 the bounds would be 208 and 92, and std::clamp requires the lower one not to exceed
        // the upper.
        const Vec2 kept{std::clamp(place.x, inside.x, std::max(inside.x, screen.x - inside.x)),
                        std::clamp(place.y, inside.y, std::max(inside.y, screen.y - inside.y))};
        const Rect panel = Rect::Between(kept - half, kept + half);
        // The sum of the overlaps with each area, so a spot where two areas lie over each other
        // counts twice. Areas that only touch at an edge count nothing.
        float covered = 0;
        for (const Rect& other : clear) {
            const Vec2 low{std::max(panel.x, other.x), std::max(panel.y, other.y)};
            const Vec2 high{std::min(panel.Max().x, other.Max().x), std::min(panel.Max().y, other.Max().y)};
            if (high.x > low.x && high.y > low.y) covered += (high.x - low.x) * (high.y - low.y);
        }
        // Strictly less, so that of two equally covered places the earlier, preferred one stays.
        if (covered < least) {
            least = covered;
            best = kept;
        }
        if (covered == 0) break;
    }
    return best;
}

// Turns the zoom camera towards the reference point a little each physics step, which makes the
// picture glide after the mouse instead of jumping.
void ZoomCamera::OnPhysicsStep() {
    if (!isActive) return;
    const Ref<Camera> main = Camera::Main();
    if (!main) return;
    const Vec2 point = ReferencePoint();
    // A point far in front of the main camera, at depth 1000, gives the direction of the line of
    // sight through the reference point.
    const Vec3 toward = main->ScreenToWorld({point.x, point.y, 1000}) - Owner().Position();
    const Vec3 direction = toward.Length() <= 1e-5f ? Vec3{} : toward.Normalized();
    // A zero direction has no rotation to look along, so the camera keeps its aim.
    if (direction == Vec3{}) return;
    const Quat aim = Quat::Look(direction, Owner().Up());
    // The share of the remaining turn made in this step: a step of 0.02 seconds at speed 5 covers
    // a tenth of it.
    Vec3 euler = Lerp(Owner().Rotation(), aim, Time::PhysicsStep() * speed).EulerAngles();
    // Roll is removed so that the magnified picture stays level.
    euler.z = 0;
    Owner().SetRotation(Quat::Euler(euler));
}

void MenueController::Describe(Type<MenueController>& type) {
    type.Field("mainMenue", &MenueController::mainMenue).Required();
    type.Field("zoomController", &MenueController::zoomController);
    type.Field("orvanePortHelper", &MenueController::orvanePortHelper);
    type.Field("OnOpened", &MenueController::OnOpened);
    type.Operation("ToggleMainMenue", &MenueController::ToggleMainMenue);
    type.Operation("CloseMainMenue", &MenueController::CloseMainMenue);
}

void MenueController::OnStart() {
    FindIfUnset(orvanePortHelper, LookIn::Scenes, Inactive::Include);
    mainMenue->SetActive(false);
}

void MenueController::OnFrame() {
    // Inside the host Escape opens the host's menu, so that only one menu opens at a time; this one has a key of
    // its own there.
    const bool hosted = orvanePortHelper && orvanePortHelper->IsOrvaneScene();
    if (Input::KeyDown(hosted ? hostedMenuKey : Key::Escape)) ToggleMainMenue();
}

// The menu object's own active flag is the state, so the toggle stays right when something else
// has shown or hidden the menu. Listeners of OnOpened run before the zoom is remembered and
// switched off.
void MenueController::ToggleMainMenue() {
    const bool open = !mainMenue->ActiveSelf();
    mainMenue->SetActive(open);
    if (open) OnOpened.Raise();
    if (!zoomController) return;
    if (open) {
        // Has to be read before the next line switches the zoom off, or closing the menu would
        // never bring it back.
        isZoomActive = zoomController->IsActive();
        zoomController->SetZoomCamActive(false);
    } else {
        zoomController->SetZoomCamActive(isZoomActive);
    }
}

void MenueController::CloseMainMenue() {
    // Checked while the menu is still marked open. On a closed menu, `isZoomActive` is left over
    // from an earlier opening and must not change the zoom.
    if (zoomController && mainMenue->ActiveSelf()) zoomController->SetZoomCamActive(isZoomActive);
    mainMenue->SetActive(false);
}

void CustomUIButton::Describe(Type<CustomUIButton>& type) {
    type.Field("normalColor", &CustomUIButton::normalColor);
    type.Field("disabledColor", &CustomUIButton::disabledColor);
    type.Field("pressedColor", &CustomUIButton::pressedColor);
    type.Field("highlightedColor", &CustomUIButton::highlightedColor);
    type.Field("audioSource", &CustomUIButton::audioSource);
    type.Field("hoverSound", &CustomUIButton::hoverSound);
    type.Field("clickSound", &CustomUIButton::clickSound);
}

// Without a button component the object counts as interactable.
bool CustomUIButton::Interactable() const {
    return !btn || btn->Interactable();
}

// Collects the graphics on the first enabling only, and returns to the normal look on each one.
void CustomUIButton::OnEnable() {
    if (!initialized) {
        initialized = true;
        btn = GetComponent<ui::Button>();
        const auto own = GetComponent<ui::Graphic>();
        for (const auto& graphic : Owner().GetComponentsInChildren<ui::Graphic>(Inactive::Include)) {
            // The graphic on this object itself is left out, so the colours reach only those below
            // it.
            if (graphic != own) graphics.push_back(graphic);
        }
        FindIfUnset(audioSource, LookIn::Object);
    }
    isHighlightDesired = isPressedDesired = false;
    lastButtonStatus = ButtonStatus::Normal;
    // Called directly, because UpdateButtonStatusIfNeeded would see the status already at Normal
    // and skip the colouring.
    Apply(ButtonStatus::Normal);
}

// The pointer handlers only note what is wanted, and OnLateFrame turns that into one status per
// frame. A press and release within one frame therefore end as Highlighted, without the pressed
// colour or the click sound.
void CustomUIButton::OnPointerEnter(const ui::PointerEvent&) {
    if (!Interactable()) return;
    isHighlightDesired = true;
    isPressedDesired = false;
    isPointerOver = true;
    needsStatusUpdate = true;
}

void CustomUIButton::OnPointerDown(const ui::PointerEvent&) {
    if (!Interactable()) return;
    isPressedDesired = true;
    isHighlightDesired = false;
    needsStatusUpdate = true;
}

void CustomUIButton::OnPointerUp(const ui::PointerEvent&) {
    if (!Interactable()) return;
    isHighlightDesired = true;
    isPressedDesired = false;
    needsStatusUpdate = true;
}

void CustomUIButton::OnPointerExit(const ui::PointerEvent&) {
    if (!Interactable()) return;
    isHighlightDesired = isPressedDesired = false;
    isPointerOver = false;
    needsStatusUpdate = true;
}

void CustomUIButton::OnLateFrame() {
    // While the pointer is over it the status is worked out every frame, so a button disabled
    // under the pointer changes colour without a new pointer event.
    if (!needsStatusUpdate && !isPointerOver) return;
    // Disabled outranks what the pointer asks for. The two wishes are never both set, since each
    // handler that sets one clears the other.
    const ButtonStatus wanted = !Interactable()      ? ButtonStatus::Disabled
                                : isHighlightDesired ? ButtonStatus::Highlighted
                                : isPressedDesired   ? ButtonStatus::Pressed
                                                     : ButtonStatus::Normal;
    UpdateButtonStatusIfNeeded(wanted);
    needsStatusUpdate = false;
}

void CustomUIButton::UpdateButtonStatusIfNeeded(ButtonStatus desiredButtonStatus) {
    // Keeps the sounds to changes of status; otherwise the hover sound would start again every
    // frame under a resting pointer.
    if (desiredButtonStatus == lastButtonStatus) return;
    lastButtonStatus = desiredButtonStatus;
    Apply(desiredButtonStatus);
}

// Plays the sound and sets the colour of a status. Going from Pressed back to Highlighted on
// release counts as a change too, so the hover sound follows the click sound.
void CustomUIButton::Apply(ButtonStatus status) {
    const auto play = [&](const Shared<AudioClip>& clip) {
        if (audioSource && clip) audioSource->PlayOnce(clip);
    };
    Color color = normalColor;
    switch (status) {
    case ButtonStatus::Normal: break;
    case ButtonStatus::Disabled: color = disabledColor; break;
    case ButtonStatus::Highlighted:
        play(hoverSound);
        color = highlightedColor;
        break;
    case ButtonStatus::Pressed:
        play(clickSound);
        color = pressedColor;
        break;
    }
    for (const auto& graphic : graphics) {
        if (graphic) graphic->SetColor(color);
    }
}

void SyncButton::Describe(Type<SyncButton>& type) {
    type.Field("uniqueID", &SyncButton::uniqueID);
    type.Field("onClick", &SyncButton::onClick);
}

void SyncButton::OnEnable() {
    // Paired with the removal in OnDisable, so that switching the object off and on does not make
    // one click raise `onClick` twice.
    if (const auto button = GetComponent<ui::Button>()) button->OnClick.Subscribe(this, [this] { onClick.Raise(); });
}

void SyncButton::OnDisable() {
    if (const auto button = GetComponent<ui::Button>()) button->OnClick.UnsubscribeAll(this);
}

void SyncButtonManager::Describe(Type<SyncButtonManager>& type) {
    type.Field("mainCanvas", &SyncButtonManager::mainCanvas);
    type.Field("copyCanvas", &SyncButtonManager::copyCanvas);
    type.Field("debug", &SyncButtonManager::debug);
}

void ClickRotatable::Describe(Type<ClickRotatable>& type) {
    type.Base<Tavorin::Rotatable>();
    type.Field("curve", &ClickRotatable::curve);
    type.Field("duration", &ClickRotatable::duration);
    type.Field("OnOpened", &ClickRotatable::OnOpened);
    type.Field("OnClosed", &ClickRotatable::OnClosed);
    type.Operation("ToggleOpenClosedState", &ClickRotatable::ToggleOpenClosedState);
    type.Operation("PlayOpenAnimation", &ClickRotatable::PlayOpenAnimation);
    type.Operation("PlayCloseAnimation", &ClickRotatable::PlayCloseAnimation);
}

// The base class starts first, then `opened` is taken from where the part stands, so a door placed
// open in the scene closes on its first click.
void ClickRotatable::OnStart() {
    Rotatable::OnStart();
    opened = IsAboveLowerThreshold();
}

// Any controller but the mouse gets the normal turning by hand. A mouse click bypasses the base
// method, so the interactable check and the grab event are done here.
void ClickRotatable::OnGrab(Tavorin::TOV_Controller& controller) {
    if (!dynamic_cast<Tavorin::TOV_Mouse_Controller*>(&controller)) return Rotatable::OnGrab(controller);
    if (!IsInteractable()) return;
    OnGrabbedEvent.Raise();
    controller.ClearTouchedInteractable();
    ToggleOpenClosedState();
}

// Flips the state before the swing starts, so a click in mid-swing turns the part back. The events
// are raised as the movement begins, not when it is finished.
void ClickRotatable::ToggleOpenClosedState() {
    opened = !opened;
    opened ? PlayOpenAnimation() : PlayCloseAnimation();
    (opened ? OnOpened : OnClosed).Raise();
}

// Starts from the current angle, so a swing can take over from an interrupted one without a jump.
// It stops every routine of this component, including any added later for another purpose.
void ClickRotatable::Swing(float end) {
    StopAllRoutines();
    const float start = TotalTurnedAngle();
    const float range = std::abs(UpperLimit() - LowerLimit());
    // The time shrinks with the distance left: with limits 0 and 90 and a duration of 1, closing
    // from 30 takes 30 / 90, a third of a second. Equal limits give 0 rather than a division by
    // zero.
    const float length = range == 0 ? 0 : duration * std::abs(end - start) / range;
    StartRoutine(Animate(start, end, length));
}

Routine ClickRotatable::Animate(float start, float end, float length) {
    // A length of 0 skips the loop, and with it the division by `length`.
    for (float elapsed = 0; elapsed < length; elapsed += Time::Delta()) {
        SetTotalturnangle(start + curve.Evaluate(elapsed / length) * (end - start));
        co_await NextFrame();
    }
    // The last frame rarely falls exactly on the end of the time, so the final angle is set
    // outright.
    SetTotalturnangle(end);
}

}  // namespace Electrical
