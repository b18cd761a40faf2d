#pragma once

#include <array>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/pointer/Pointer.h"

namespace engine::ui {

class CanvasTree;
class Element;
class Surface;
struct Drawing;

/// The root of a panel. It is as large as its `Box` or its content, and is read looking along its +z. In the world one
/// unit is as long as the object's scale says. Disabling it hides the panel and leaves the objects active.
/// A canvas below another one stands on its own.
class Canvas final : public Component {
public:
    enum class Space { World, Screen };

    static void Describe(Type<Canvas>& type);

    Canvas();
    ~Canvas() override;

    bool IsOnScreen() const { return space == Space::Screen; }
    Space GetSpace() const { return space; }
    void SetSpace(Space value);

    /// Brings the layout up to date. That happens by itself before each picture and each question about a size.
    void UpdateLayout();
    static void UpdateAllLayouts();
    /// Forgets the layout and the triangles.
    void Rebuild();

    /// Everything that catches the pointer there as it was last laid out, the topmost first. A panel that was out of
    /// sight is laid out first.
    std::vector<Hit> Cast(const Pointing& pointing);
    /// The enabled elements that are not faded out, in drawing order.
    std::vector<Ref<Element>> ShownElements();
    /// The middle of what clipping leaves of an object's box: in the world, or for a screen canvas in pixels.
    std::optional<Vec3> VisibleCenter(const SceneObject& object);
    /// The corners of what clipping leaves of an object's box, in the same space as `VisibleCenter`; none if nothing.
    std::optional<std::array<Vec3, 4>> VisibleCorners(const SceneObject& object);
    /// Where what clipping leaves of an object's box lies in the window, in pixels from the bottom left; none while
    /// the canvas is off or nothing of the box shows. A canvas in the world is seen through its `MouseCamera`.
    std::optional<Rect> ScreenRect(const SceneObject& object);
    /// From the canvas's units to the world, or to pixels.
    Mat4 ToWorld() const;
    /// The camera that carries the mouse to it: `eventCamera` while that is enabled, else the main one.
    Ref<Camera> MouseCamera() const;

    /// Its triangles, painted afresh only if something has changed.
    const Drawing& Draw();

    Ref<Camera> eventCamera;
    int sortOrder = 0;  ///< Higher ones are drawn later and get the pointer first.
    /// Drawn over walls and furniture that stand in front of it.
    bool alwaysOnTop = false;
    /// Colliders on these layers shield it from the pointer.
    LayerMask blockedBy;
    /// A screen canvas is scaled evenly until it is at least this many units wide and high.
    Vec2 referenceSize{1280, 720};

private:
    friend class Element;
    friend class LayoutPass;

    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override;

    void PrepareToDraw();
    void UpdateSurface();
    float PixelsPerUnit() const;
    /// The size, in its units, of a box round its origin that reaches past the edges of the picture.
    Vec2 ViewCover() const;
    /// Whether the pointer comes near enough to meet what the canvas showed when it was last laid out in the world.
    bool PassesNear(const Pointing& pointing) const;
    /// The pointer's ray in the canvas's units, as if the canvas were flat.
    std::optional<Ray> FlatRay(const Pointing& pointing) const;
    std::optional<Ray> WorldRay(const Pointing& pointing) const;
    std::optional<Vec2> PointIn(const SceneObject& object, const Pointing& pointing);

    Space space = Space::World;
    std::unique_ptr<CanvasTree> tree;
    Ref<Surface> surface;
    float reach = 0;    ///< The diagonal in metres, when last laid out in the world.
    int slot = -1;      ///< Its place in the layout pass while enabled.
    bool moved = true;  ///< Since `reach` was found.
};

/// Bends the world canvas on its object round the viewer.
class CurvedCanvas final : public Component {
public:
    static void Describe(Type<CurvedCanvas>& type);

    float angle = 0;             ///< Degrees that the canvas's width spans; 0 is flat.
    bool ignoreReversed = true;  ///< The pointer passes through it from behind, as through any other canvas.
};

}  // namespace engine::ui
