/*
 * Mirrors the active objects below a canvas as nodes, finds what differs from the last look and
 * does only the work that calls for. An update polls the nodes for the strongest `Change`; a
 * `Layout` runs `Prepare`, `LayOut` and `Settle`, and either kind goes on to `Place` and a new
 * drawing order. Each stage reads what the one before left in the nodes. `Paint` replays the
 * recorded steps into a drawing that it keeps until something outdates it. Order and steps point
 * into the nodes, so they are emptied before the tree is replaced.
 */
#include "engine/ui/CanvasTree.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine::ui {
namespace {

using Node = CanvasTree::Node;

constexpr Rect everywhere{-1e6f, -1e6f, 2e6f, 2e6f};

template <class F>
void ForEachElement(const Node& node, F visit) {
    for (const Node::Part& part : node.parts) {
        if (part.enabled) visit(*part.element);
    }
}

template <class T>
bool Adopt(T& seen, const std::type_identity_t<T>& value) {
    if (seen == value) return false;
    seen = value;
    return true;
}

/// Whether they have changed.
bool AdoptSettings(Node& node) {
    static constexpr Arrangement none;
    Node::Settings& seen = node.settings;
    const Stack* stack = node.stack.Get();
    bool changed = Adopt(seen.arrangement, stack && stack->Enabled() ? static_cast<const Arrangement&>(*stack) : none);
    if (const Box* box = node.box.Get()) {
        // `|=` does not short-circuit, so the remaining settings are adopted even after a first
        // difference. With `||` they would turn up as new changes in later updates.
        changed |= Adopt(seen.rules, *box);
        changed |= Adopt(seen.pivot, box->pivot);
        changed |= Adopt(seen.clip, box->clip);
        changed |= Adopt(seen.popup, box->popup);
        changed |= Adopt(seen.coversView, box->coversView);
    }
    return changed;
}

}  // namespace

std::optional<Vec2> Node::Meet(const Ray& ray) const {
    const Ray local{toBox.TransformPoint(ray.origin), toBox.TransformVector(ray.direction)};
    const auto along = Plane{Vec3::back, 0}.Intersect(local);
    return along ? std::optional(local.PointAt(*along).XY()) : std::nullopt;
}

bool CanvasTree::Update(SceneObject& object, std::optional<Vec2> screen, float pixel,
                        const std::function<Vec2()>& view) {
    if (updating) return false;  // An element asks for its size in the middle of the update.
    updating = true;
    bool changed = true;
    Guarded(&object, [&] { changed = Refresh(object, screen, pixel, view); });
    updating = false;
    return changed;
}

bool CanvasTree::Refresh(SceneObject& object, std::optional<Vec2> screen, float pixel,
                         const std::function<Vec2()>& view) {
    Change change = std::exchange(screenSize, screen) == screen ? Change::None : Change::Layout;
    // `revision` is the previous number, since `exchange` returns the old value. The full walk of
    // `IsCurrent` is paid only when the number has moved, and `stale` is tested first because
    // there is no root yet on the first call.
    const std::uint64_t revision = std::exchange(seenRevision, object.TreeRevision());
    if (std::exchange(stale, false) || (revision != seenRevision && !IsCurrent(*root))) {
        order.clear();
        steps.clear();
        root = Build(object);
        change = Change::Layout;
    }
    root->pose = object.LocalPose();  // Moving the whole canvas changes nothing on it.
    root->scale = object.LocalScale();
    bool covers = false;
    // Needed after a rebuild too: new nodes hold default settings until `Poll` adopts the real
    // ones, and `Prepare` reads them.
    change = std::max(change, Poll(*root, covers));
    const std::optional<Vec2> cover = covers && view ? std::optional(view()) : std::nullopt;
    if (std::exchange(coverSize, cover) != cover) change = Change::Layout;
    if (change == Change::None) return false;

    if (change == Change::Layout) {
        Prepare(*root, cover);
        // Comes after `Prepare`, which would overwrite these rules with the box's own.
        if (screen) root->layout.rules = {.width = screen->x, .height = screen->y};
        LayOut(root->layout);
        Settle(*root, pixel);
    }
    Place(*root, nullptr);
    order.clear();
    steps.clear();
    std::vector<const Node*> layers{root.get()};
    // Indexed, because `Order` appends the popups it meets to `layers`. They are thus drawn after
    // the whole root layer, and a popup within a popup later still.
    for (size_t i = 0; i < layers.size(); ++i) Order(*layers[i], layers);
    painted = false;
    return true;
}

const Node* CanvasTree::Find(const SceneObject& object) const {
    const auto found = std::ranges::find(order, &object, [](const Node* node) { return node->object.Get(); });
    return found == order.end() ? nullptr : *found;
}

// Leaves out inactive children and those with a canvas of their own, but notes them in
// `childList`, so that activating one is noticed. Nodes live on the heap and stay where they are,
// which the pointers in `layout.children` and the reference held by `measure` rely on.
std::unique_ptr<Node> CanvasTree::Build(SceneObject& object) {
    auto node = std::make_unique<Node>();
    node->object = object;
    node->box = object.GetComponent<Box>();
    node->stack = object.GetComponent<Stack>();
    node->hasUi = bool(node->box);
    node->componentCount = object.Components().size();
    for (const Ref<Element>& element : object.GetComponents<Element>()) {
        node->parts.push_back({element, element->IsActiveAndEnabled()});
    }
    for (const Ref<SceneObject>& child : object.Children()) {
        node->childList.push_back({child->Id(), child->ActiveInHierarchy()});
        if (!child->ActiveInHierarchy() || child->GetComponent<Canvas>()) continue;
        Node& added = *node->children.emplace_back(Build(*child));
        if (added.hasUi) node->layout.children.push_back(&added.layout);
        node->hasUi |= added.hasUi;
    }
    node->layout.measure = [&self = *node](int axis, float width) {
        float length = 0;
        ForEachElement(self, [&](Element& element) { length = std::max(length, element.Measure(axis, width)); });
        return length;
    };
    return node;
}

bool CanvasTree::IsCurrent(const Node& node) {
    const SceneObject* object = node.object.Get();
    if (!object || object->Components().size() != node.componentCount) return false;
    if (size_t(object->ChildCount()) != node.childList.size()) return false;
    for (const Node::Part& part : node.parts) {
        if (!part.element || part.element->IsActiveAndEnabled() != part.enabled) return false;
    }
    for (int i = 0; const Node::Child& seen : node.childList) {
        const SceneObject& child = object->Child(i++);
        if (child.Id() != seen.id || child.ActiveInHierarchy() != seen.active) return false;
    }
    return std::ranges::all_of(node.children, [](const auto& child) { return IsCurrent(*child); });
}

Change CanvasTree::Poll(Node& node, bool& covers) {
    Change change = Change::None;
    const SceneObject& object = *node.object;
    if (AdoptSettings(node)) {
        change = Change::Layout;
    } else if (object.LocalPose() != node.pose || object.LocalScale() != node.scale) {
        // A box placed by its anchor has to be put back when something shifts it in the plane.
        // Depth, rotation and scale, or a move of a `Free` box, alter only how it looks.
        const bool displaced = object.LocalPosition().XY() != node.pose.position.XY();
        change = displaced && node.settings.rules.anchor != Anchor::Free ? Change::Layout : Change::Look;
    }
    ForEachElement(node, [&](Element& element) {
        element.Poll();
        // Taken after `element.Poll()`, which may raise it, and reset so that a change is counted
        // once.
        change = std::max(change, std::exchange(element.pending, Change::None));
    });
    covers |= node.settings.coversView;
    for (const auto& child : node.children) {
        if (child->hasUi) change = std::max(change, Poll(*child, covers));
    }
    return change;
}

void CanvasTree::Prepare(Node& node, std::optional<Vec2> cover) {
    // The overrides below go to this copy. Altering `settings` would make the next `Poll` see a
    // difference and lay out again.
    node.layout.rules = node.settings.rules;
    if (node.settings.coversView && cover) {
        BoxRules& rules = node.layout.rules;
        rules.floating = true;
        rules.anchor = Anchor::Center;
        rules.width = rules.minWidth = rules.maxWidth = cover->x;
        rules.height = rules.minHeight = rules.maxHeight = cover->y;
        rules.aspect = 0;
        rules.margin = {};
        rules.offset = {};
    }
    node.layout.arrangement = node.settings.arrangement;
    ForEachElement(node, [&](Element& element) { element.BeforeLayout(node.layout); });
    for (const auto& child : node.children) {
        if (child->hasUi) Prepare(*child, cover);
    }
}

// Runs from the top down: `AfterLayout` may move the children's layouts before they are read here,
// and each child is snapped before its own children are placed against its size.
void CanvasTree::Settle(Node& node, float pixel) {
    if (node.box) node.box->size = node.layout.size;
    ForEachElement(node, [&](Element& element) { element.AfterLayout(node.layout); });
    for (const auto& child : node.children) {
        if (!child->hasUi) continue;
        LayoutNode& layout = child->layout;
        for (int axis = 0; pixel > 0 && axis < 2; ++axis) {
            layout.position[axis] = std::round(layout.position[axis] / pixel) * pixel;
            // Rounds up, so a box keeps the room it was given, and the 0.001 absorbs float error.
            // With a pixel of 0.5, 10.2 becomes 10.5, while 10.0001 becomes 10 instead of growing
            // by a pixel.
            layout.size[axis] = std::ceil(layout.size[axis] / pixel - 0.001f) * pixel;
        }
        // Goes from a corner measured with y down to the offset between the two pivots. A 20 by 10
        // child at (10, 5) in a 100 by 50 parent, both pivots central, gives (-30, -15) and so the
        // local position (-30, 15).
        const Vec2 origin =
            layout.position + layout.size * child->settings.pivot - node.layout.size * node.settings.pivot;
        const Vec3 position{origin.x, -origin.y, child->object->LocalPosition().z};
        const bool moves = layout.rules.anchor != Anchor::Free && position != child->object->LocalPosition();
        if (moves && position.IsFinite()) child->object->SetLocalPosition(position);
        Settle(*child, pixel);
    }
}

void CanvasTree::Place(Node& node, const Node* parent) {
    // Read again after `Settle` has moved the objects, so that the next `Poll` does not take the
    // layout's own moves for changes.
    node.pose = node.object->LocalPose();
    node.scale = node.object->LocalScale();
    node.clip = everywhere;
    node.opacity = parent ? parent->opacity : 1;
    node.reachable = !parent || parent->reachable;
    if (parent) {
        node.objectToCanvas =
            parent->objectToCanvas * Mat4::Compose(node.pose.position, node.pose.rotation, node.scale);
        bool clips = parent->settings.clip;
        ForEachElement(*parent, [&](Element& element) { clips |= element.ClipsChildren(); });
        if (!node.settings.popup) {
            node.clip = clips ? Overlap(parent->clip, Enclose(parent->toCanvas, parent->Area())) : parent->clip;
        }
    }
    const Vec2 origin = node.layout.size * node.settings.pivot;
    // Moves the origin from the pivot to the top left corner and flips y: in a 100 by 50 box with
    // a central pivot, (0, 0) becomes (-50, 25) in the object's space.
    node.toCanvas = node.objectToCanvas * Mat4::Compose({-origin.x, origin.y, 0}, {}, {1, -1, 1});
    node.toBox = node.toCanvas.Inverse();

    node.catches = false;
    ForEachElement(node, [&](Element& element) {
        node.opacity *= element.Opacity();
        node.catches |= element.CatchesPointer();
        if (const auto* group = dynamic_cast<Group*>(&element)) node.reachable &= group->catchesPointer;
    });
    node.catches &= node.reachable;
    for (const auto& child : node.children) {
        if (child->hasUi) Place(*child, &node);
    }
}

void CanvasTree::Order(const Node& node, std::vector<const Node*>& popups) {
    // Drops the whole subtree, popups included, so a faded-out branch is neither drawn nor found
    // by `Find`.
    if (!node.hasUi || node.opacity <= 0) return;
    order.push_back(&node);
    steps.push_back({&node, false});
    for (const auto& child : node.children) {
        if (child->settings.popup) {
            popups.push_back(child.get());
        } else {
            Order(*child, popups);
        }
    }
    steps.push_back({&node, true});
}

const Drawing& CanvasTree::Paint(Bend bend) {
    const GlyphAtlas& atlas = Service<GlyphAtlas>();
    if (std::exchange(paintedBend, bend) != bend) painted = false;
    if (std::exchange(themeRevision, Service<Theme>().Revision()) != Service<Theme>().Revision()) painted = false;
    // An atlas that fills up while the canvas is painted voids the glyphs painted before; it can grow twice.
    for (int attempt = 0; attempt < 3 && (!painted || atlasGeneration != atlas.Generation()); ++attempt) {
        // Noted before painting, so that growth during it shows as a mismatch and starts another
        // round.
        atlasGeneration = atlas.Generation();
        painted = true;
        PaintSteps();
    }
    return drawing;
}

void CanvasTree::PaintSteps() {
    Painter painter(drawing, paintedBend);
    for (const auto& [node, onTop] : steps) {
        if (node->clip.width <= 0) continue;
        ForEachElement(*node, [&](Element& element) {
            painter.state = {node->toCanvas, node->clip, node->opacity, nullptr};
            if (onTop) return element.PaintOnTop(painter, node->layout.size);
            element.Paint(painter, node->layout.size);
        });
    }
    drawing.mesh.Commit();
}

}  // namespace engine::ui
