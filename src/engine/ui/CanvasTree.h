#pragma once

#include "engine/ui/Element.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/layout/Box.h"

namespace engine::ui {

/// A canvas's picture of the active objects below it. It finds changes by comparing them with what it saw last, so
/// nothing has to report to it. Only engine/ui uses it.
class CanvasTree {
public:
    struct Node {
        struct Part {
            Ref<Element> element;
            bool enabled;
        };
        struct Child {
            std::uint64_t id;
            bool active;
        };
        struct Settings {
            BoxRules rules;
            Arrangement arrangement;
            Vec2 pivot{0.5f, 0.5f};  ///< Fractions of the box, from its top left.
            bool clip = false, popup = false, coversView = false;
        };

        /// Where a ray in the canvas's units meets the plane of the box.
        std::optional<Vec2> Meet(const Ray& ray) const;
        Rect Area() const { return Rect::Between({}, layout.size); }

        Ref<SceneObject> object;
        Ref<Box> box;
        Ref<Stack> stack;
        std::vector<Part> parts;
        std::vector<std::unique_ptr<Node>> children;
        bool hasUi = false;  ///< It or a descendant has a box; otherwise it is only watched.

        // As last seen.
        size_t componentCount = 0;
        std::vector<Child> childList;
        Settings settings;
        Pose pose;
        Vec3 scale;

        LayoutNode layout;
        Mat4 objectToCanvas, toCanvas;  ///< From the object's space and from the box's.
        Mat4 toBox;
        Rect clip;
        float opacity = 1;      ///< Factor, 0..1.
        bool reachable = true;  ///< No group keeps the pointer from it.
        bool catches = false;
    };

    /// `screen` is the size that a screen canvas must have, and `pixel` the length that its edges snap to. `view` gives
    /// the size of the boxes that cover the view; it is asked only while there are such boxes. Says whether anything
    /// changed.
    bool Update(SceneObject& root, std::optional<Vec2> screen, float pixel, const std::function<Vec2()>& view = {});
    /// Has the next `Update` start from nothing.
    void Forget() { stale = true; }
    /// Paints afresh if anything has changed since the last time. Call `Update` first.
    const Drawing& Paint(Bend bend);

    /// In drawing order.
    std::span<const Node* const> Nodes() const { return order; }
    const Node* Find(const SceneObject& object) const;
    Vec2 Size() const { return root ? root->layout.size : Vec2{}; }

private:
    struct Step {
        const Node* node;
        bool onTop;
    };

    bool Refresh(SceneObject& object, std::optional<Vec2> screen, float pixel, const std::function<Vec2()>& view);
    static std::unique_ptr<Node> Build(SceneObject& object);
    static bool IsCurrent(const Node& node);
    /// `covers` is set when a box of it covers the view.
    static Change Poll(Node& node, bool& covers);
    static void Prepare(Node& node, std::optional<Vec2> cover);
    static void Settle(Node& node, float pixel);
    static void Place(Node& node, const Node* parent);
    void Order(const Node& node, std::vector<const Node*>& popups);
    void PaintSteps();

    std::unique_ptr<Node> root;
    std::vector<const Node*> order;
    std::vector<Step> steps;
    std::optional<Vec2> screenSize, coverSize;
    std::uint64_t seenRevision = 0;  ///< Of the root's tree, when it was last found current.
    bool updating = false, stale = true;

    Drawing drawing;
    Bend paintedBend;
    bool painted = false;
    int themeRevision = 0, atlasGeneration = 0;
};

}  // namespace engine::ui
