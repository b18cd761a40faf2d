#pragma once

#include "engine/net/NetworkRunner.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "workspace/drawing/focus/DesktopFocusManager.h"

namespace Quendral::Orvane {

class ColorSelection;
class Drawer;
class ScreenDrawing;
class WhiteboardController;

/// Highlights a whiteboard under the mouse and gives it focus when the button is let go over it.
class WhiteboardFocusManager : public FocusManager {
public:
    static void Describe(Type<WhiteboardFocusManager>& type);

    void OnHover(Tavorin::TOV_Controller& hovering, Tavorin::Interactable& hovered) override;
    void OnNoHover(Tavorin::TOV_Controller& hovering, Tavorin::Interactable& hovered) override;
    void DisableHover() override;
    void ActivateFocus() override;
    void ResetFocus() override;

    Ref<Renderer> meshRenderer;
    Ref<WhiteboardController> whiteboardController;
    Ref<ScreenDrawing> screenDrawing;
    Ref<ui::Canvas> actionButtonCanvas;
    Ref<ui::Button> closeFocusButton;
    Ref<Tavorin::Interactable> grabHandle;
    bool objectHovered = false;
    bool allowHover = false;
    bool hotkeysEnabled = true;  ///< Whether the hotkeys were on when focus began.

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void SetEventCamera(const Ref<Camera>& camera);

    Ref<ui::Canvas> dialogCanvas;
    Ref<NetworkRunner> runner;
};

/// In focus mode: one colour toggle per whiteboard pen, which sets the colour of the pen the user draws with.
class ChangePenColorInFocusMode : public Component {
public:
    static void Describe(Type<ChangePenColorInFocusMode>& type);

    void CreateColorTogglesForPens();
    Ref<ui::Toggle> AddColorToggle(Drawer& pen);
    void SetUserPenColor(int colorIndex, bool isActive);
    void SetColorSelection();

    Ref<ColorSelection> colorSelection;
    Ref<ui::Image> colorDisplay;
    Ref<WhiteboardController> whiteboardController;
    Shared<Template> buttonPrefab;

private:
    void OnStart() override;
    Routine FindColorSelection();
    Ref<ColorSelection> LocalColorSelection() const;

    Ref<ui::ToggleGroup> toggleGroup;
    bool togglesCreated = false;
};

}  // namespace Quendral::Orvane
