/*
 * Carries a pen's colour from the stick to the pen's meshes, the drawer and the line in progress.
 * The peer with state authority reads the stick in the network tick and writes PenColor. The
 * change callback on PenColor recolours the meshes and calls UpdateDrawColor, which ChangePenColor
 * also calls directly; previousColor makes a repeated call with the same colour do nothing.
 */
#include "workspace/drawing/ColorSelection.h"

#include "engine/core/time/Time.h"
#include "workspace/drawing/Draw.h"
#include "workspace/drawing/Drawer.h"
#include "workspace/drawing/InteractiveMenu.h"

namespace Quendral::Orvane {
namespace {

// Compares the squared distance over all four channels, so 1e-10 stands for a distance of 0.00001.
bool SameColor(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void ColorSelection::Describe(Type<ColorSelection>& type) {
    type.Base<NetworkComponent>();
    type.Field("PenColor", &ColorSelection::PenColor).OnChange(&ColorSelection::OnColorChanged);
    type.Field("colorList", &ColorSelection::colorList);
    type.Field("meshList", &ColorSelection::meshList);
    type.Field("changeColorCoolDown", &ColorSelection::changeColorCoolDown);
    type.Field("grabbable", &ColorSelection::grabbable);
    type.Field("changeColorInputThreshold", &ColorSelection::changeColorInputThreshold);
    type.Field("nbOfColorModificationBeforeDisablingInteractiveMenu",
               &ColorSelection::nbOfColorModificationBeforeDisablingInteractiveMenu);
    type.Field("interactiveMenu", &ColorSelection::interactiveMenu);
    type.Field("drawer", &ColorSelection::drawer);
    type.Operation("ChangePenColor", static_cast<void (ColorSelection::*)(int)>(&ColorSelection::ChangePenColor));
}

void ColorSelection::OnCreate() {
    // Keeps the list non-empty, which the front() calls here and in OnSpawned rely on.
    if (colorList.empty()) colorList.push_back(Color::black);
    ColorMeshes(colorList.front());
    if (!grabbable) grabbable = GetComponent<Tavorin::Grabbable>();
    if (!interactiveMenu) interactiveMenu = GetComponent<InteractiveMenu>();
    feedback = GetComponent<Feedback>();
    if (!drawer) drawer = GetComponent<Drawer>();
    if (drawer) {
        drawer->color = colorList.front();
    } else {
        Log::Error(this, "Drawer not found !");
    }
}

void ColorSelection::OnSpawned() {
    if (HasStateAuthority()) PenColor = colorList.front();
}

Vec2 ColorSelection::ChangeColorAction() const {
    // Without a grabbable or a holding hand the stick reads as centred, so no colour change
    // follows.
    const Ref<Tavorin::TOV_Controller> hand = grabbable ? grabbable->interactor : nullptr;
    return hand ? hand->GetAxis() : Vec2{};
}

bool ColorSelection::IsGrabbedByLocalPLayer() const {
    return grabbable && grabbable->IsGrabbed() && HasStateAuthority();
}

void ColorSelection::OnNetworkTick() {
    if (HasStateAuthority()) CheckColorModification();
}

void ColorSelection::CheckColorModification() {
    // lastColorChangedTime starts far in the past, so the first push counts at once.
    if (!IsGrabbedByLocalPLayer() || Time::Now() - lastColorChangedTime <= changeColorCoolDown) return;
    const float vertical = ChangeColorAction().y;
    if (std::abs(vertical) <= changeColorInputThreshold) return;
    lastColorChangedTime = Time::Now();
    colorIndex += vertical < 0 ? -1 : 1;
    ChangePenColor();
    // Starting from 2, the counter reads 1, 0 and -1 after three changes, so the third one
    // disables the menu.
    if (--nbOfColorModificationBeforeDisablingInteractiveMenu < 0 && interactiveMenu)
        interactiveMenu->isMenuEnable = false;
    if (feedback) feedback->PlaySound(ColorChanged);
}

void ColorSelection::ChangePenColor() {
    const int count = int(colorList.size());
    if (count == 0) return;
    // Wraps at both ends: with three colours, 3 becomes 0 and -1 becomes 2.
    if (colorIndex >= count) colorIndex = 0;
    if (colorIndex < 0) colorIndex = count - 1;
    PenColor = colorList[colorIndex];
    UpdateDrawColor();
}

void ColorSelection::ChangePenColor(int index) {
    if (index < 0 || index >= int(colorList.size())) {
        Log::Error(this, "Index color out of range");
        return;
    }
    colorIndex = index;
    ChangePenColor();
}

void ColorSelection::UpdatePenMaterials() {
    ColorMeshes(PenColor);
    UpdateDrawColor();
}

void ColorSelection::ColorMeshes(Color color) {
    for (const Ref<Renderer>& mesh : meshList)
        if (mesh) mesh->OwnMaterial()->SetColor(color);
}

void ColorSelection::UpdateDrawColor() {
    const Color color = PenColor;
    if (SameColor(color, previousColor)) return;
    if (drawer) {
        if (const Ref<Draw> draw = drawer->currentDraw) {
            // On the peer with authority the line end comes first: it stores the old CurrentColor
            // and closes the line, so ChangeLineColor doesn't repaint what is already drawn.
            if (draw->HasStateAuthority()) draw->AddLineEnd();
            draw->ChangeLineColor(color);
        }
        drawer->color = color;
    }
    previousColor = color;
}

}  // namespace Quendral::Orvane
