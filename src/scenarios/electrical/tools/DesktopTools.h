#pragma once

#include "engine/render/Texture.h"
#include "scenarios/electrical/Prelude.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine
namespace Tavorin {
class Grabbable;
class Snappable;
class ReturnToStartPosition;
class TOV_Controller;
class Interactable;
}  // namespace Tavorin

namespace Electrical {

class OrvanePortHelper;
class DesktopInteractionManager;

/// What a desktop click does with the active tool, and how a returned tool closes its jaws.
class ITool {
public:
    virtual ~ITool() = default;
    virtual void UseTool() = 0;
    virtual void FullyCloseTool() = 0;
};

/// A tool that the desktop mouse can pick: it then leaves physics where it lies, the cursor takes its picture, and
/// every later left click uses it at the point under the mouse.
class MouseTool : public Component {
public:
    static void Describe(Type<MouseTool>& type);

    /// The grab handler; only the desktop mouse picks.
    void PickTool(Tavorin::TOV_Controller& controller);
    /// Undoes the pick-up and puts the tool back at its start pose.
    void ReturnTool();
    /// Undoes the pick-up and leaves the tool where it is.
    void ResetCursor();
    /// The point under the mouse, or (0, 0, 0).
    static Vec3 GetInteractionPoint();
    static Ref<Collider> GetInteractedCollider();
    /// The tool behaviour on the same object.
    ITool* Tool() const;

    Ref<DesktopInteractionManager> desktopInteractionManager;
    std::vector<Ref<SceneObject>> objectsToDisable;
    /// The cursor while the tool is active; none keeps the arrow. Its tip is its top left corner.
    Shared<Texture> customCursor;
    Vec2 customCursorHotspot;  ///< Pixels from the picture's top left corner; (0, 0) from the start on.

private:
    void OnStart() override;
    void OnDestroy() override;
    Routine ReleaseGuard(Tavorin::TOV_Controller& controller);
    void Restore();
    void Subscribe();

    Ref<Tavorin::ReturnToStartPosition> returnToStart;
    Ref<RigidBody> rigidbody;
    Ref<Tavorin::Grabbable> grabbable;
    Ref<Tavorin::Snappable> snappable;
    std::vector<Ref<Collider>> colliders;
    bool hadGravity = true, subscribed = false;
    RoutineHandle releaseGuard;
};

/// Knows the one active desktop tool and forwards left clicks to it.
class DesktopInteractionManager : public Component {
public:
    static void Describe(Type<DesktopInteractionManager>& type);

    Ref<MouseTool> ActiveTool() const { return activeTool; }
    void SetActiveToolField(MouseTool* tool) { activeTool = tool; }
    Ref<SceneObject> ReturnToolButton() const;
    void SetActiveTool(MouseTool* tool);
    void ResetTool();
    void ResetCursor();

    Ref<OrvanePortHelper> _orvanePortHelper;
    Ref<SceneObject> _standaloneReturnToolButton, _orvaneReturnToolButton;

private:
    void OnFrame() override;

    Ref<MouseTool> activeTool;
    /// Whether a tool became active in this frame. Its click does not use it, whether the pick came before or after
    /// this manager's turn in the frame.
    bool justPickedUp() const;

    std::uint64_t pickedInFrame = 0;
};

}  // namespace Electrical
