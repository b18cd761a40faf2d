/*
 * Takes the user through panoramas that stand in for the room's sky. The viewpoints share a list
 * of themselves, the current one and the room's look from before the tour. Entering the first
 * viewpoint saves that look, moving on to another leaves the saved look alone, and a full stop
 * puts it back. A viewpoint can be entered once its setup routine has finished. The names of those
 * present travel as one string in a network variable, whose change event redraws the visible list.
 */
#include "sdk/tour/Orvane360ViewPoint.h"

#include "engine/core/Text.h"
#include "engine/render/Environment.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/pointer/PointerEvents.h"
#include "engine/ui/text/RichText.h"

namespace Quendral::Orvane {
namespace {

// Used both to disable and to enable movement, so that what was taken is what comes back.
constexpr auto walkingAndBackStep = static_cast<OrvaneInputReceiver::MovementOptions>(5);

void Show(Ref<SceneObject> object, bool shown) {
    if (object) object->SetActive(shown);
}

std::vector<std::string> Names(std::string_view list) {
    auto names = Split(list, ';');
    // Empty pieces are dropped, so an empty list gives no names and "Ann;;Bo" gives two.
    std::erase(names, "");
    return names;
}

}  // namespace

void Orvane360ViewPoint::Describe(Type<Orvane360ViewPoint>& type) {
    using Self = Orvane360ViewPoint;
    type.Field("panoramicTexture", &Self::panoramicTexture).Tooltip("The 360° panoramic texture to use as the skybox.");
    type.Field("skyboxRotation", &Self::skyboxRotation)
        .Unit("°")
        .Tooltip("The rotation of the skybox in degrees around the Y axis.");
    type.Field("inputReceiver", &Self::inputReceiver);
    type.Field("teleportHelper", &Self::teleportHelper);
    type.Field("scaleAnimation", &Self::scaleAnimation);
    type.Field("tourFinishPosition", &Self::tourFinishPosition);
    type.Field("onViewPointActivated", &Self::onViewPointActivated);
    type.Field("onViewPointDeactivated", &Self::onViewPointDeactivated);
    type.Field("onTourStarted", &Self::onTourStarted);
    type.Field("onTourStopped", &Self::onTourStopped);
    type.Field("jumpCanvas", &Self::jumpCanvas);
    type.Field("exitCanvas", &Self::exitCanvas);
    type.Field("playerList", &Self::playerList);
    type.Field("nameObjectPrefab", &Self::nameObjectPrefab);
    type.Field("playerListCanvas", &Self::playerListCanvas);
    type.Field("playerListOnSpotCanvas", &Self::playerListOnSpotCanvas);
    type.Field("playerListSync", &Self::playerListSync);
    type.Operation("ActivateViewPoint", &Self::ActivateViewPoint);
    type.Operation("StopTour", &Self::StopTour);
}

void Orvane360ViewPoint::OnCreate() {
    viewPoints().emplace_back(this);
    OrvaneHelper::OnRoomFullyLoaded().Subscribe(this, &Orvane360ViewPoint::Setup);
}

void Orvane360ViewPoint::OnStart() {
    if (!jumpCanvas) return Log::Error(this, "Jump canvas not assigned.");
    eventTrigger = jumpCanvas->GetComponentInChildren<ui::PointerEvents>(Inactive::Include);
    // The canvas needs at least one child here, because the event component goes on the first one.
    if (!eventTrigger) eventTrigger = jumpCanvas->Child(0).AddComponent<ui::PointerEvents>();
    if (scaleAnimation) {
        eventTrigger->OnEnter.Subscribe(scaleAnimation.Get(), &OrvaneScaleAnimation::ScaleUp);
        eventTrigger->OnExit.Subscribe(scaleAnimation.Get(), &OrvaneScaleAnimation::ScaleDown);
    }
    eventTrigger->OnClick.Subscribe(this, &Orvane360ViewPoint::ActivateViewPoint);
    if (playerListSync) playerListSync->onValueChanged.Subscribe(this, &Orvane360ViewPoint::UpdatePlayerListRender);
}

void Orvane360ViewPoint::OnDestroy() {
    std::erase(viewPoints(), this);
}

void Orvane360ViewPoint::Setup() {
    StartRoutine(SetupRoutine());
}

Routine Orvane360ViewPoint::SetupRoutine() {
    co_await RealSeconds(1);
    ShowInRoom(false);
    Show(exitCanvas, false);
    // Set last, so that activation is ignored until the markers have been hidden.
    isSetup = true;
}

void Orvane360ViewPoint::ShowInRoom(bool shown) {
    Owner().Child(0).SetActive(shown);
    Show(jumpCanvas, shown);
}

void Orvane360ViewPoint::ActivateViewPoint() {
    // Entering the current viewpoint again would add the user's name a second time.
    if (!isSetup || currentViewPoint() == this) return;
    // These checks come before the first change, so a failed activation leaves the room and the
    // controls as they were.
    if (!panoramicTexture) return Log::Error(this, "Panoramic texture not assigned.");
    if (!inputReceiver) return Log::Error(this, "Input receiver not assigned.");
    if (!Service<ShaderLibrary>().Find(shaders::PanoramicSky))
        return Log::Error(this, "Skybox/Panoramic shader not found.");

    AddToPlayerList();
    MovePlayerList(playerListOnSpotCanvas);
    TakeControls();
    const Ref<Camera> camera = Camera::Main();
    if (currentViewPoint()) {
        // Not a full stop: the controls just taken stay taken, and the saved look of the room is
        // kept.
        DeactivateViewPoint(false);
    } else {
        // Saved only when no viewpoint is current. Between two viewpoints the camera already shows
        // a panorama, which would be saved as the room's look.
        roomView() = {Environment::Sky(), camera->cullingMask, camera->clear, true};
    }
    ShowPanorama();
    for (const auto& viewPoint : viewPoints()) viewPoint->ShowInRoom(true);
    onTourStarted.Raise();

    // The viewpoint takes on the camera's heading before it serves as the teleport target. A
    // camera at (20, 135, 5) turns it to (0, 135, 0).
    Owner().SetEulerAngles({0, camera->Owner().EulerAngles().y, 0});
    if (teleportHelper) teleportHelper->TeleportPlayerTo(Owner());
    if (scaleAnimation) scaleAnimation->ScaleDown();
    // Has to follow the loop above, which shows this viewpoint's jump canvas along with the
    // others.
    Show(jumpCanvas, false);
    Show(exitCanvas, true);
    onViewPointActivated.Raise();
    // Has to follow DeactivateViewPoint, which clears it.
    currentViewPoint() = this;
}

void Orvane360ViewPoint::ShowPanorama() {
    panoramicTexture->SetWrap(Texture::Wrap::Clamp);
    // A fresh material is built on each entry, so a texture or rotation changed in the meantime
    // shows up the next time the user enters.
    skyboxMaterial = std::make_shared<Material>(shaders::PanoramicSky);
    skyboxMaterial->SetTexture("_MainTex", panoramicTexture);
    skyboxMaterial->SetFloat("_Rotation", skyboxRotation);
    Environment::SetSky(skyboxMaterial);
    Camera::Main()->cullingMask = Layer::Named("360-Visible");
    Camera::Main()->clear = Camera::Clear::Sky;
}

void Orvane360ViewPoint::TakeControls() {
    inputReceiver->DisableMenuHotkey();
    inputReceiver->DisableEditHotkey();
    inputReceiver->DisablePlayerMovement(walkingAndBackStep);
    inputReceiver->EnableForcedFirstPerson();
    inputReceiver->EnableForcedNoFlight();
    inputReceiver->SwitchTo3DOF();
    inputReceiver->SwitchToMonoscopicRendering();
    inputReceiver->SwitchOn360Cursor();
    inputReceiver->provideInputEvents = true;
    // The subscription belongs to one viewpoint, whereas the controls stay taken across moves.
    // DeactivateViewPoint therefore drops it on a move as well as on a full stop.
    inputReceiver->OnExitButtonPressed.Subscribe(this, &Orvane360ViewPoint::StopTour);
}

void Orvane360ViewPoint::ReturnControls() {
    inputReceiver->EnableMenuHotkey();
    inputReceiver->EnableEditHotkey();
    inputReceiver->EnablePlayerMovement(walkingAndBackStep);
    inputReceiver->DisableForcedFirstPerson();
    inputReceiver->DisableForcedNoFlight();
    inputReceiver->SwitchTo6DOF();
    inputReceiver->SwitchToStereoscopicRendering();
    inputReceiver->SwitchOff360Cursor();
}

void Orvane360ViewPoint::DeactivateViewPoint(bool fullStop) {
    // Works on the current viewpoint, whichever one the call came through. The local copy stays
    // usable after the shared reference is cleared at the end.
    const Ref<Orvane360ViewPoint> current = currentViewPoint();
    if (!roomView().defaultsSaved || !current || !current->isSetup) return;
    current->inputReceiver->OnExitButtonPressed.Unsubscribe(current.Get(), &Orvane360ViewPoint::StopTour);
    if (fullStop) {
        current->ReturnControls();
        Environment::SetSky(roomView().defaultSkybox);
        Camera::Main()->cullingMask = roomView().defaultCullingMask;
        Camera::Main()->clear = roomView().defaultClearFlags;
    }
    // On a move this lets the user jump back to the place just left. On a full stop the loop below
    // hides it again.
    Show(current->jumpCanvas, true);
    current->RemoveFromPlayerList();
    current->MovePlayerList(current->playerListCanvas);
    for (const auto& viewPoint : viewPoints()) {
        if (fullStop) viewPoint->ShowInRoom(false);
        Show(viewPoint->exitCanvas, false);
    }
    if (current->scaleAnimation) current->scaleAnimation->ScaleDown();
    current->onViewPointDeactivated.Raise();
    currentViewPoint() = nullptr;
}

void Orvane360ViewPoint::StopTour() {
    if (!currentViewPoint()) return;
    DeactivateViewPoint(true);
    // The finish position, the teleport helper and the stop event are those of the viewpoint this
    // was called on. For the exit button that is the current one, since it made the subscription.
    if (tourFinishPosition && teleportHelper) teleportHelper->TeleportPlayerTo(tourFinishPosition);
    onTourStopped.Raise();
}

void Orvane360ViewPoint::MovePlayerList(Ref<SceneObject> canvas) {
    if (!playerList || !canvas) return;
    playerList->SetParent(canvas, Keep::LocalPose);
    // Puts the list at the origin of its new canvas, whatever offset it had on the previous one.
    playerList->SetLocalPose({});
}

std::string Orvane360ViewPoint::LocalName() {
    // The separator is taken out, so that a player called "A;B" appears as "AB" and not as two
    // entries. Callers check inputReceiver first, through HasPlayerList.
    return ReplaceAll(inputReceiver->GetPlayerName(), ";", "");
}

void Orvane360ViewPoint::AddToPlayerList() {
    if (!HasPlayerList() || !nameObjectPrefab) return;
    const std::string& list = playerListSync->Value();
    playerListSync->SetValue(list.empty() ? LocalName() : list + ";" + LocalName());
}

void Orvane360ViewPoint::RemoveFromPlayerList() {
    if (!HasPlayerList()) return;
    auto names = Names(playerListSync->Value());
    // Removes a single occurrence, so another visitor of the same name stays listed: "Ann;Bo;Ann"
    // becomes "Bo;Ann".
    if (const auto own = std::ranges::find(names, LocalName()); own != names.end()) names.erase(own);
    playerListSync->SetValue(Join(names, ";"));
}

void Orvane360ViewPoint::UpdatePlayerListRender(std::string playerListString) {
    if (!HasPlayerList()) return;
    const auto names = Names(playerListString);
    // Entries are reused and not destroyed. With two entries and three names one more is made; if
    // one name is left later, the other two entries are just switched off.
    for (int i = playerList->ChildCount(); i < std::ssize(names); ++i) {
        // A new entry takes the list's layer, because the camera draws a single layer during a
        // tour.
        Instantiate(nameObjectPrefab, {.parent = playerList})->SetLayerRecursively(playerList->GetLayer());
    }
    for (int i = 0; i < playerList->ChildCount(); ++i) {
        SceneObject& entry = playerList->Child(i);
        entry.SetActive(i < std::ssize(names));
        if (i < std::ssize(names))
            entry.GetComponentInChildren<ui::Text>(Inactive::Include)->SetText(ui::Literal(names[i]));
    }
}

}  // namespace Quendral::Orvane
