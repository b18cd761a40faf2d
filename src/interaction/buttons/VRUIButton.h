#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/pointer/Pointer.h"
#include "interaction/buttons/VRButton.h"

namespace Tavorin {

/// A `VRButton` made of canvas images, which the UI pointer can press too.
class VRUIButton : public VRButton, public ui::HoverHandler, public ui::PressHandler {
public:
    static void Describe(Type<VRUIButton>& type);

    void OnPointerDown(const ui::PointerEvent& event) override;
    void OnPointerEnter(const ui::PointerEvent& event) override;
    void OnPointerExit(const ui::PointerEvent& event) override;

    Ref<ui::Image> bgImage;  ///< By default the one on this object.
    Ref<ui::Image> touchSpriteImage;
    SceneEvent<> onPointerEnter, onPointerExit;

protected:
    void OnEnable() override;
    void OnStart() override { StartRoutine(FitColliderToLayout()); }
    void OnFrame() override;

    void SetupCollider() override;
    void Show(Color color, const Shared<Texture>& sprite) override;
    void InteractabilityChanged(bool value) override;

private:
    Routine FitColliderToLayout();

    bool isPointerOver = false;
};

}  // namespace Tavorin
