/*
 * Holds the networked state of a placed object and turns changes of it into visible effects: name,
 * scale, medium, lock and colour. The change callbacks named in `Describe` do this work, while
 * `OnSpawned` applies the name, scale and lock that were written before spawning and registers the
 * object with the `WorkspaceController`. Colour runs both ways between this class and
 * `OrvaneColorProperty`: setting either reaches the other, and the exchange ends once both hold
 * the same value. `isSpawned` keeps the colour setters from touching networked values too early or
 * too late.
 */
#include "workspace/objects/WorkspaceObject.h"

#include "engine/core/Text.h"
#include "sdk/identity/OrvaneNetworkIdentity.h"
#include "workspace/media/MediaController.h"
#include "workspace/notes/StickyNote.h"
#include "workspace/objects/Collaborators.h"
#include "workspace/objects/OrvaneColorProperty.h"
#include "workspace/persistence/WorkspaceController.h"

namespace Orvane {

namespace {

// Compares squared lengths, which needs no square root; points count as apart from a distance of
// 0.00001 on.
bool AreApart(Vec3 a, Vec3 b) {
    return (a - b).LengthSquared() >= 1e-5f * 1e-5f;
}

}  // namespace

void WorkspaceObject::Describe(Type<WorkspaceObject>& type) {
    type.Field("isPersisted", &WorkspaceObject::isPersisted);
    type.Field("workspaceObjectName", &WorkspaceObject::workspaceObjectName)
        .OnChange(&WorkspaceObject::WorkspaceObjectNameChanged);
    type.Field("workspaceObjectId", &WorkspaceObject::workspaceObjectId)
        .OnChange(&WorkspaceObject::WorkspaceObjectIdChanged);
    type.Field("mediaObjectId", &WorkspaceObject::mediaObjectId).OnChange(&WorkspaceObject::MediaObjectIdChanged);
    type.Field("mediaObjectType", &WorkspaceObject::mediaObjectType).OnChange(&WorkspaceObject::MediumTypeChanged);
    type.Field("mediaObjectScale", &WorkspaceObject::mediaObjectScale).OnChange(&WorkspaceObject::ApplyScale);
    type.Field("color", &WorkspaceObject::color).OnChange(&WorkspaceObject::ColorChanged);
    type.Field("hasColorProperty", &WorkspaceObject::hasColorProperty)
        .OnChange(&WorkspaceObject::HasColorPropertyChanged);
    type.Field("mediumIsInteractable", &WorkspaceObject::mediumIsInteractable)
        .OnChange(&WorkspaceObject::InteractabilityChanged);
    type.Field("workspaceObjectType", &WorkspaceObject::workspaceObjectType)
        .OnChange(&WorkspaceObject::WorkspaceObjectTypeChanged);
    type.Field("loadingIndicator", &WorkspaceObject::loadingIndicator);
    type.Operation("DisplayColorChanges", &WorkspaceObject::DisplayColorChanges);
}

WorkspaceObjectProperties WorkspaceObject::GetProperties() const {
    WorkspaceObjectProperties props;
    props.name = GetWorkspaceObjectName();
    props.id = workspaceObjectId;
    props.type = workspaceObjectType;
    props.identifier = mediaObjectId.Get();
    props.mediumType = mediaObjectType;
    props.position = Owner().Position();
    props.rotation = Owner().Rotation();
    props.scale = Owner().LocalScale();
    props.color = color;
    props.hasColorProperty = hasColorProperty;
    props.isInteractable = mediumIsInteractable;
    if (props.type == WorkspaceObjectType::DrawLine2D || props.type == WorkspaceObjectType::DrawLine3D)
        props.drawProperties = GetDrawProperties(*this);
    if (props.type == WorkspaceObjectType::StickyNote) props.noteProperties = GetStickyNoteProperties(*this);
    // With a network identity on the object, its `netId` replaces `workspaceObjectId` in the
    // record. The record's id can therefore differ from the key under which the controller keeps
    // the object.
    if (const auto identity = GetComponent<OrvaneNetworkIdentity>()) props.id = identity->netId;
    return props;
}

std::string WorkspaceObject::GetWorkspaceObjectName() const {
    const std::string& name = workspaceObjectName;
    // An unnamed object falls back to its scene name without the suffix of instantiated copies:
    // "Chair(Clone)" gives "Chair".
    return name.empty() ? ReplaceAll(Owner().Name(), "(Clone)", "") : name;
}

DrawProperties WorkspaceObject::GetDrawProperties(const WorkspaceObject& workspaceObject) {
    const auto drawing = workspaceObject.GetComponent<IDrawing>();
    return drawing ? drawing->GetDrawProperties() : DrawProperties{};
}

StickyNoteProperties WorkspaceObject::GetStickyNoteProperties(const WorkspaceObject& workspaceObject) {
    // Inactive children are searched too, so a hidden note still gives its text, colour and size.
    const auto note = workspaceObject.GetComponentInChildren<Quendral::Orvane::StickyNote>(Inactive::Include);
    if (!note) return {};
    return {note->ShownText(), note->color, note->size};
}

// `OrvaneColorProperty::SetColor` calls this, and the routine started here may call that method in
// turn. It does not go round for ever, because the property stores its colour before it calls, and
// the routine leaves a property alone that already has the networked colour.
void WorkspaceObject::SetColor(Color value) {
    if (!isSpawned) return;
    color = value;
    hasColorProperty = true;
    DisplayColorChanges();
}

void WorkspaceObject::OnColorPropertyAdded(const OrvaneColorProperty& colorProperty) {
    // If the flag is already on, the networked colour stands. This matters when
    // `ColorDisplayRoutine` adds the property itself: the original colour must not overwrite the
    // one about to be shown.
    if (!isSpawned || hasColorProperty) return;
    hasColorProperty = true;
    color = colorProperty.mainOriginalColor();
}

void WorkspaceObject::OnColorPropertyRemoved() {
    if (isSpawned) hasColorProperty = false;
}

void WorkspaceObject::DisplayColorChanges() {
    // Only one display routine may wait at a time; the new one reads the networked colour when its
    // wait is over, so it shows the latest value.
    colorDisplay.Stop();
    colorDisplay = StartRoutine(ColorDisplayRoutine());
}

void WorkspaceObject::OnSpawned() {
    isSpawned = true;
    const std::string& name = workspaceObjectName;
    if (!name.empty()) Owner().SetName(name);
    ApplyScale();
    if (const auto modifiable = GetComponent<IModifiable>()) modifiable->InteractabilityChanged(mediumIsInteractable);
    // An object whose id is still 0 is not registered here; `WorkspaceObjectIdChanged` does it
    // when the id comes. `GetNewUniqueId` draws from 1 upwards, so 0 can stand for no id.
    if (workspaceObjectId != 0) Register();
}

void WorkspaceObject::OnDespawned() {
    if (const auto controller = WorkspaceController::Instance()) controller->UnregisterWorkspaceObject(*this);
    isSpawned = false;
}

void WorkspaceObject::OnStateAuthorityChanged() {
    if (const auto modifiable = GetComponent<IModifiable>()) modifiable->StateAuthorityChanged();
}

void WorkspaceObject::WorkspaceObjectNameChanged() {
    const std::string& name = workspaceObjectName;
    Log::Info(this, "WorkspaceObjectNameChanged to: {}", name);
    Owner().SetName(name);
}

void WorkspaceObject::WorkspaceObjectIdChanged() {
    Log::Info(this, "WorkspaceObjectIdChanged");
    Register();
}

void WorkspaceObject::MediaObjectIdChanged() {
    // The indicator goes on before loading starts, since `OnMediumLoaded` destroys it and clears
    // the reference. `ColorDisplayRoutine` waits for exactly that.
    if (loadingIndicator) loadingIndicator->SetActive(true);
    if (const auto media = Quendral::Orvane::MediaController::Instance())
        media->LoadMediaContentForWorkspaceObject(*this, {this, &WorkspaceObject::OnMediumLoaded});
}

void WorkspaceObject::MediumTypeChanged() {
    Log::Info(this, "MediumTypeChanged to: {}", EnumName(mediaObjectType.Get()));
}

void WorkspaceObject::ColorChanged() {
    // A colour that comes while the flag is off is not shown yet. When the flag turns on,
    // `HasColorPropertyChanged` shows it, so the two values may arrive in either order.
    if (hasColorProperty) DisplayColorChanges();
}

void WorkspaceObject::HasColorPropertyChanged() {
    if (hasColorProperty) {
        DisplayColorChanges();
    } else if (const auto property = GetComponent<OrvaneColorProperty>()) {
        property->Remove();
    }
}

void WorkspaceObject::InteractabilityChanged() {
    if (const auto modifiable = GetComponent<IModifiable>()) modifiable->InteractabilityChanged(mediumIsInteractable);
    OnInteractabilityChanged.Raise(mediumIsInteractable);
}

void WorkspaceObject::WorkspaceObjectTypeChanged() {
    Log::Info(this, "WorkspaceObjectTypeChanged");
}

void WorkspaceObject::ApplyScale() {
    const Vec3 scale = mediaObjectScale;
    // A scale that is already in place is not written again.
    if (AreApart(Owner().LocalScale(), scale)) Owner().SetLocalScale(scale);
}

void WorkspaceObject::Register() {
    if (const auto controller = WorkspaceController::Instance()) controller->RegisterWorkspaceObject(*this);
}

void WorkspaceObject::OnMediumLoaded() {
    if (loadingIndicator) loadingIndicator->Destroy();
    loadingIndicator = {};
}

// Waits for the medium, because the property records materials when it is created and would miss
// those that load later. The wait ends after 10 seconds at most, about 500 frames at 0.02 seconds
// each; the colour is then shown on what is there.
Routine WorkspaceObject::ColorDisplayRoutine() {
    double timeLeft = 10;
    while (loadingIndicator && timeLeft > 0) {
        co_await NextFrame();
        timeLeft -= Time::Delta();
    }
    if (timeLeft <= 0) {
        loadingIndicator = {};
        Log::Warning(this, "Loading Indicator did not disappear after 10 seconds. Aborting.");
    }
    const WorkspaceObjectType kind = workspaceObjectType;
    // For other kinds, such as sticky notes and drawings, the networked colour is not applied to
    // materials here.
    if (kind != WorkspaceObjectType::MediaObject && kind != WorkspaceObjectType::BuiltIn) co_return;
    Ref<OrvaneColorProperty> property = GetComponent<OrvaneColorProperty>();
    // The flag is read after the wait, as it may have been turned off meanwhile; then no property
    // is added.
    if (!property && hasColorProperty) property = Owner().AddComponent<OrvaneColorProperty>();
    if (!property) co_return;
    if (property->GetColor() != color.Get()) property->SetColor(color);
}

}  // namespace Orvane
