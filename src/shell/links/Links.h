#pragma once

#include "engine/ui/Values.h"
#include "rooms/Collaborators.h"
#include "shell/Prelude.h"

namespace engine {
class CharacterController;
class Material;
class Renderer;
namespace ui {
class Button;
class Image;
class Text;
class Text3D;
class TextField;
}  // namespace ui
}  // namespace engine

namespace Quendral::Orvane {

/// Opens a web address in the user's browser once they have agreed to it.
class OpenLink : public Component {
public:
    static void Describe(Type<OpenLink>& type);

    void OpenConfirmDialog();
    /// Only http and https addresses are opened, as one argument to the system's opener.
    void OpenUrl();

    std::string confirmText = "Möchten Sie den folgenden Link extern öffnen?\n";
    std::string url;
};

/// A link on a canvas that lies on a wall or a board.
class UILinkButton : public OpenLink, public ::Orvane::ILinkButton {
public:
    static void Describe(Type<UILinkButton>& type);

    /// The marker's use flags switch the background and the label off.
    void InitValues(const LinkButton& marker) override;
    bool IsFlat() const override { return true; }

    Ref<ui::Image> buttonImage;
    Ref<ui::Text> label;
};

/// A link that stands in the world, pressed by a finger or the mouse. The sprite of its first child is its face.
class VRLinkButton : public OpenLink, public ::Orvane::ILinkButton {
public:
    static void Describe(Type<VRLinkButton>& type);

    /// Face and label always show, whatever the marker's use flags say.
    void InitValues(const LinkButton& marker) override;
    bool IsFlat() const override { return false; }

    ui::Sprite icon;
    Ref<ui::Text3D> label;
};

/// Turns the room's flat world canvases into ones that the controller ray reaches.
class CurvedCanvasSpawner : public Component {
public:
    static void Describe(Type<CurvedCanvasSpawner>&) {}

    void AddCurvedCanvasToCanvases(const std::string& roomName);

private:
    void OnStart() override;
};

/// Raises and lowers the desktop character from on-screen buttons.
class HeightController : public Component {
public:
    static void Describe(Type<HeightController>& type);

    void MoveUp();
    /// Not below 0.
    void MoveDown();

    float step = 0.01f;  ///< Metres.

private:
    void OnStart() override;

    Ref<CharacterController> controller;
};

}  // namespace Quendral::Orvane

namespace Orvane {

/// Opens one of a list of addresses; an index outside the list opens nothing.
class ExternalLinks : public Component {
public:
    static void Describe(Type<ExternalLinks>& type);

    void OpenLink(int listPos);

    std::vector<std::string> links;
};

/// Switches its object off at the start unless VR is on.
class StartDisableIfDesktop : public Component {
    void OnStart() override;
};

/// Switches its object off at the start if VR is on.
class StartDisableIfXR : public Component {
    void OnStart() override;
};

/// Offers screen sharing only where it is available.
class ActionButtonManager : public Component {
public:
    static void Describe(Type<ActionButtonManager>& type);

    Ref<ui::Button> screenshareButton;
    bool isWindows = false;

private:
    void OnStart() override;
};

class ShowHideMallets : public Component {
public:
    static void Describe(Type<ShowHideMallets>& type);

    Ref<SceneObject> malletLeft, malletRight;

private:
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }
    void Show(bool shown);
};

/// Tells whether any camera sees its object's renderer.
class RendererVisible : public Component {
public:
    static void Describe(Type<RendererVisible>& type);

    bool isVisible = false;
    SceneEvent<bool> onVisibleChange;
    bool forceVisibleInEditor = true;  ///< For the scene editor only.

private:
    void OnCreate() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

/// Greets someone by name on the first text below it.
class HelloCanvasBehaviour : public Component {
public:
    static void Describe(Type<HelloCanvasBehaviour>& type);

    void SetName(std::string name);
};

class CopyToClipboardHelper : public Component {
public:
    static void Describe(Type<CopyToClipboardHelper>& type);

    void CopyToClipboard(const std::string& text);
    void CopyToClipboard();

    Ref<ui::TextField> textToCopy;
};

/// Where an object goes back to; content reads it.
struct ObjectRespawner : Component {
    static void Describe(Type<ObjectRespawner>& type);

    Ref<SceneObject> spawnPoint, _object;
};

/// Marks an object whose model is loaded at run time.
struct GLTFHandler : Component {};

/// Small marks in the world for finding one's way while developing.
struct DebugExtension {
    enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

    /// A 1 cm shape without a collider; null for a kind that it cannot make.
    static Ref<SceneObject> DebugPrimitive(Vec3 position, const Shared<Material>& material, PrimitiveType primitiveType,
                                           std::string name = {});
};

struct VelocityExtension {
    /// Radians per second about the turn's axis, taking the shorter way round.
    static Vec3 AngularVelocityChange(Quat previousRotation, Quat newRotation, float elapsedTime);
};

}  // namespace Orvane
