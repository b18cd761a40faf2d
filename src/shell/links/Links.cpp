#include "shell/links/Links.h"

#include "rooms/InfoPopup.h"

#include "common/RoomEvents.h"

#include "engine/input/Computer.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Renderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/shapes/Shapes.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/xr/Xr.h"
#include "shell/dialogs/ConfirmDialog.h"
#include "shell/input/HotkeyManager.h"

namespace Quendral::Orvane {

void OpenLink::Describe(Type<OpenLink>& type) {
    type.Field("confirmText", &OpenLink::confirmText);
    type.Field("url", &OpenLink::url);
    type.Operation("OpenConfirmDialog", &OpenLink::OpenConfirmDialog);
    type.Operation("OpenUrl", &OpenLink::OpenUrl);
}

void OpenLink::OpenConfirmDialog() {
    const auto dialog = FindFirst<ConfirmDialog>(Inactive::Include);
    if (!dialog) return;
    const std::string question = ::Orvane::Common::InfoPopup::Localized(confirmText).Resolve();
    dialog->OpenPlayerConfirmDialog(question + url, "Abbrechen", "Öffnen", {this, &OpenLink::OpenUrl}, {}, false);
}

void OpenLink::OpenUrl() {
    if (url.empty()) {
        Log::Error("No url was assigned to open");
        return;
    }
    Service<Computer>().OpenInBrowser(url);
}

void UILinkButton::Describe(Type<UILinkButton>& type) {
    type.Base<OpenLink>();
    type.Field("buttonImage", &UILinkButton::buttonImage);
    type.Field("label", &UILinkButton::label);
}

void UILinkButton::InitValues(const LinkButton& marker) {
    url = marker.url;
    if (buttonImage) {
        buttonImage->SetColor(marker.backgroundColor);
        buttonImage->SetEnabled(marker.useBackground);
    }
    if (label) {
        label->SetText(marker.label);
        label->SetColor(marker.labelColor);
        label->SetEnabled(marker.useLabel);
    }
}

void VRLinkButton::Describe(Type<VRLinkButton>& type) {
    type.Base<OpenLink>();
    type.Field("icon", &VRLinkButton::icon);
    type.Field("label", &VRLinkButton::label);
}

void VRLinkButton::InitValues(const LinkButton& marker) {
    url = marker.url;
    if (Owner().ChildCount() > 0) {
        if (const auto face = Owner().Child(0).GetComponent<SpriteRenderer>()) face->color = marker.backgroundColor;
    }
    if (label) {
        label->SetText(marker.label);
        label->SetColor(marker.labelColor);
    }
}

void CurvedCanvasSpawner::OnStart() {
    ::Orvane::RoomEvents::OnRoomLoaded().Subscribe(this, &CurvedCanvasSpawner::AddCurvedCanvasToCanvases);
}

void CurvedCanvasSpawner::AddCurvedCanvasToCanvases(const std::string& /*roomName*/) {
    const auto uiLayer = Layer::Find("UI");
    if (!uiLayer) return;
    for (const auto& canvas : FindAll<ui::Canvas>()) {
        SceneObject& object = canvas->Owner();
        if (canvas->IsOnScreen() || object.GetLayer() != *uiLayer) continue;
        if (canvas->GetComponentInParent<ui::CurvedCanvas>(Inactive::Include)) continue;
        Log::Info("Adding curved canvas settings to {}", object.Name());
        object.SetActive(false);
        object.AddComponent<ui::CurvedCanvas>()->angle = 0;
        object.SetActive(true);
    }
}

void HeightController::Describe(Type<HeightController>& type) {
    type.Field("step", &HeightController::step);
    type.Operation("MoveUp", &HeightController::MoveUp);
    type.Operation("MoveDown", &HeightController::MoveDown);
}

void HeightController::OnStart() {
    controller = GetComponent<CharacterController>();
    if (const auto hotkeys = ::Orvane::HotkeyManager::Instance()) hotkeys->InitHeightController(this);
}

void HeightController::MoveUp() {
    if (controller) controller->SetHeight(controller->Height() + step);
}

void HeightController::MoveDown() {
    if (controller && controller->Height() > 0) controller->SetHeight(controller->Height() - step);
}

}  // namespace Quendral::Orvane

namespace Orvane {

void ExternalLinks::Describe(Type<ExternalLinks>& type) {
    type.Field("links", &ExternalLinks::links);
    type.Operation("OpenLink", &ExternalLinks::OpenLink);
}

void ExternalLinks::OpenLink(int listPos) {
    if (listPos < 0 || listPos >= std::ssize(links)) return;
    Service<Computer>().OpenInBrowser(links[listPos]);
}

void StartDisableIfDesktop::OnStart() {
    if (!Xr::IsActive()) Owner().SetActive(false);
}

void StartDisableIfXR::OnStart() {
    if (Xr::IsActive()) Owner().SetActive(false);
}

void ActionButtonManager::Describe(Type<ActionButtonManager>& type) {
    type.Field("screenshareButton", &ActionButtonManager::screenshareButton);
    type.Field("isWindows", &ActionButtonManager::isWindows);
}

void ActionButtonManager::OnStart() {
    if (screenshareButton) screenshareButton->Owner().SetActive(isWindows);
}

void ShowHideMallets::Describe(Type<ShowHideMallets>& type) {
    type.Field("malletLeft", &ShowHideMallets::malletLeft);
    type.Field("malletRight", &ShowHideMallets::malletRight);
}

void ShowHideMallets::Show(bool shown) {
    if (malletLeft) malletLeft->SetActive(shown);
    if (malletRight) malletRight->SetActive(shown);
}

void RendererVisible::Describe(Type<RendererVisible>& type) {
    type.Field("onVisibleChange", &RendererVisible::onVisibleChange);
    type.Field("forceVisibleInEditor", &RendererVisible::forceVisibleInEditor);
}

// The renderer reports changes of its visibility only to those who ask for them.
void RendererVisible::OnCreate() {
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) renderer->WatchVisibility();
}

void RendererVisible::OnBecameVisible() {
    isVisible = true;
    onVisibleChange.Raise(true);
}

void RendererVisible::OnBecameInvisible() {
    isVisible = false;
    onVisibleChange.Raise(false);
}

void HelloCanvasBehaviour::Describe(Type<HelloCanvasBehaviour>& type) {
    type.Operation("SetName", &HelloCanvasBehaviour::SetName);
}

void HelloCanvasBehaviour::SetName(std::string name) {
    if (name.empty()) name = "<blank>";
    const auto text = GetComponentInChildren<ui::Text>(Inactive::Include);
    if (!text) return;
    text->richText = false;  // A name is what someone typed.
    text->SetText(fmt::format("Hello, {}!", name));
}

void CopyToClipboardHelper::Describe(Type<CopyToClipboardHelper>& type) {
    type.Field("textToCopy", &CopyToClipboardHelper::textToCopy);
    type.Operation("CopyToClipboard", +[](CopyToClipboardHelper& self) { self.CopyToClipboard(); });
}

void CopyToClipboardHelper::CopyToClipboard(const std::string& text) {
    Input::SetClipboard(text);
}

void CopyToClipboardHelper::CopyToClipboard() {
    if (textToCopy) CopyToClipboard(textToCopy->GetText());
}

void ObjectRespawner::Describe(Type<ObjectRespawner>& type) {
    type.Field("spawnPoint", &ObjectRespawner::spawnPoint);
    type.Field("_object", &ObjectRespawner::_object);
}

Ref<SceneObject> DebugExtension::DebugPrimitive(Vec3 position, const Shared<Material>& material,
                                                PrimitiveType primitiveType, std::string name) {
    Shared<Mesh> mesh;
    switch (primitiveType) {
    case PrimitiveType::Sphere: mesh = std::make_shared<SphereMesh>(); break;
    case PrimitiveType::Cube: mesh = std::make_shared<BoxMesh>(); break;
    case PrimitiveType::Cylinder: mesh = std::make_shared<CylinderMesh>(); break;
    default: Log::Error("Unsupported type"); return nullptr;
    }
    if (name.empty()) name = fmt::format("{}-{}", EnumName(primitiveType), Time::Now());
    const Ref<SceneObject> object = SceneObject::Create(name);
    object->SetPosition(position);
    object->SetLocalScale(Vec3::one * 0.01f);
    const auto renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->SetSharedMaterial(material);
    return object;
}

Vec3 VelocityExtension::AngularVelocityChange(Quat previousRotation, Quat newRotation, float elapsedTime) {
    const Quat delta = (newRotation * previousRotation.Inverse()).Normalized();
    const float half = std::acos(Clamp(delta.w, -1.f, 1.f));
    float angle = Degrees(2 * half);
    if (angle > 180) angle -= 360;
    if (std::abs(angle) <= std::numeric_limits<float>::min()) return Vec3::zero;
    const float sine = std::sin(half);
    const Vec3 axis = Vec3{delta.x, delta.y, delta.z} / sine;
    const Vec3 result = axis * Radians(angle) / elapsedTime;
    return std::isnan(result.x) ? Vec3::zero : result;
}

}  // namespace Orvane
