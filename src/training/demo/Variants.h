#pragma once

#include "interaction/buttons/VRButton.h"
#include "interaction/highlighting/Outline.h"
#include "sync/Prelude.h"

namespace Orvane::Demo {

/// The outline, with a switch that leaves the renderers below its object out. Its setters only store: the colour,
/// width and mode reach the materials at the next `UpdatePropertiesAndActivateOutline` or pulse.
class OutlineWithoutChildrenFix : public Tavorin::Outline {
public:
    static void Describe(Type<OutlineWithoutChildrenFix>& type);

    OutlineWithoutChildrenFix() {
        applySettersAtOnce = false;
        useSmoothNormals = true;
    }

    bool outlineChildren = true;

private:
    std::vector<Ref<Renderer>> FindRenderers() const override;
};

/// A push button whose front sprite shows one picture at rest and another once clicked, springing back when the
/// finger leaves. A mouse click fires `OnClick` alone.
class VRButtonFixForSpriteChanging : public Tavorin::VRButton {
public:
    static void Describe(Type<VRButtonFixForSpriteChanging>& type);

    using VRButton::HandleClick;

private:
    void OnCreate() override;
    void SetupCollider() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnBackedOff() override;
    void HandleClick(Collider& fingerColl) override;
    void HandleClick() override;
    void OnMouseDown() override;
    void OnMouseOver() override {}
    void OnMouseExit() override {}
};

}  // namespace Orvane::Demo
