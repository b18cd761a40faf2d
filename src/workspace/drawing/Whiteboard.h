#pragma once

#include "engine/net/NetworkObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/widgets/Toggle.h"
#include "workspace/drawing/ConfirmPanel.h"

namespace Quendral::Orvane {

class Board;
class Drawer;
class ScreenDrawing;

/// A whiteboard: a board, its own pens and their resting places, background and lighting switches, and the erase and
/// move modes of its drawings. Background, lighting and the modes are local to each peer.
class WhiteboardController : public Component {
public:
    enum class BackgroundColor { White, Dark };
    enum class LightingType { Lit, Unlit };

    static void Describe(Type<WhiteboardController>& type);

    void InitPens();
    /// Back to their resting places, except those being held.
    void ResetPens();
    void SwapBackgroundColor();
    void SetLightingType(bool isLit);
    void SwapLightingType();
    /// Shows the stored background and lighting, without raising the toggles' events.
    void EditorUpdateBoard();
    /// Asks first.
    void OnDeleteButton();
    void DestroyBoard();
    void ToggleEraseMode();
    void ToggleMoveMode();

    bool isErasingMode() const;
    void isErasingMode(bool value);
    bool isMovingMode() const;
    void isMovingMode(bool value);

    Ref<Board> board;
    Ref<Renderer> boardBackground;
    std::vector<Ref<Drawer>> drawerList;
    Shared<Material> colorMaterial;
    Ref<Camera> recordCamera;
    Ref<NetworkObject> rootObject;
    Ref<ConfirmPanel> confirmDialog;
    Ref<ScreenDrawing> screenDrawing;
    Ref<ui::Toggle> backgroundToggle, lightingToggle;
    Shared<Material> whiteBackground, darkBackground;
    std::string lit = "Lit", unlit = "Unlit";  ///< Shaders.
    std::vector<std::pair<Ref<Drawer>, Ref<SceneObject>>> drawerSpawnPoints;
    std::string deleteConfirmationMessage = "Delete this whiteboard and everything on it?";
    std::string noButtonText = "Keep", yesButtonText = "Delete";
    BackgroundColor backgroundColor = BackgroundColor::White;
    LightingType lightingType = LightingType::Unlit;

    /// Copies `original`, or makes a lit one, in the colour of a pen.
    static Shared<Material> PenMaterial(const Shared<Material>& original, Color color);
    /// Puts `material` into every slot named "Pen" of the renderers below `pen`.
    static void ColorPen(SceneObject& pen, const Shared<Material>& material);

private:
    void OnStart() override;
    Task<> ResetPen(Ref<Drawer> pen, Ref<SceneObject> restingPlace);
    Task<> DestroyBoardAsync();
    void ApplyShader();
    Shared<Material> BackgroundMaterial() const;
};

/// Where a room's author wants a whiteboard. Never seen itself.
class Whiteboard : public Component {
public:
    enum class Size { Small, Large };
    static void Describe(Type<Whiteboard>& type);
    Size size = Size::Small;

private:
    void OnCreate() override;
};

/// Where a room's author wants a free pen.
class DrawingPen : public Component {
public:
    enum class Mode { _2D, _3D };
    static void Describe(Type<DrawingPen>& type);
    Mode mode = Mode::_2D;
    Color color = Color::black;
    bool allowColorChange = false;
};

/// Replaces the whiteboard placeholders once the first user has loaded the room.
class WhiteboardSpawner : public Component {
public:
    static void Describe(Type<WhiteboardSpawner>& type);
    void SpawnWhiteboards();
    void SpawnManually();

    Shared<Template> WhiteboardPrefab, WhiteboardLargePrefab;

private:
    void OnStart() override;
};

/// Replaces the pen placeholders once the first user has loaded the room.
class DrawingPenSpawner : public Component {
public:
    static void Describe(Type<DrawingPenSpawner>& type);
    void SpawnDrawingPens();
    void SpawnManually();
    /// The spawning peer colours the pen.
    void InitPen(Drawer& pen, const DrawingPen& placeholder);

    Shared<Template> _2DPenPrefab, _3DPenPrefab, _2DPenColorChangeablePrefab, _3DPenColorChangeablePrefab;
    Shared<Material> colorMaterial;

private:
    void OnStart() override;
    Shared<Template> TemplateFor(const DrawingPen& placeholder) const;
};

}  // namespace Quendral::Orvane
