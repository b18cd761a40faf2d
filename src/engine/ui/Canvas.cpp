/*
 * Lays out a panel, hands its triangles to a surface and finds what a pointer meets on it. Before
 * each picture `PrepareToDraw` leads through `UpdateSurface` and `Draw` to `UpdateLayout`, which
 * brings the shared `tree` up to date. Layout is flat and in the canvas's own units; a bend is
 * applied when painting and when giving world positions. Pointers take the opposite way:
 * `WorldRay` gives a ray in the world, `FlatRay` turns it into the flat canvas's units, and `Cast`
 * tests the nodes with it.
 */
#include "engine/ui/Canvas.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Search.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/draw/Surface.h"
#include "engine/ui/pointer/Sources.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine::ui {
namespace {

Ref<CurvedCanvas> CurveOf(const Canvas& canvas) {
    const auto curve = canvas.GetComponent<CurvedCanvas>();
    return curve && curve->Enabled() && !canvas.IsOnScreen() ? curve : nullptr;
}

// The width becomes an arc, so the radius is the width divided by the angle in radians: 1000 units
// over 90 degrees give about 637. Below one degree the canvas counts as flat, which also avoids
// dividing by zero. The tree must have been laid out, since its size is read.
Bend BendOf(const Canvas& canvas, const CanvasTree& tree) {
    const Ref<CurvedCanvas> curve = CurveOf(canvas);
    return curve && curve->angle >= 1 ? Bend{tree.Size().x / Radians(std::min(curve->angle, 360.f))} : Bend{};
}

/// Starts well before the canvas, so that it also meets parts that stand out of it.
Ray StraightAt(Vec2 point) {
    return {{point.x, point.y, -1000}, Vec3::forward};
}

}  // namespace

void Canvas::Describe(Type<Canvas>& type) {
    type.Requires<Box>();
    // A property rather than a field, so that loading and cloning go through `SetSpace` and mark
    // the canvas as moved.
    type.Property("space", &Canvas::GetSpace, &Canvas::SetSpace);
    type.Field("eventCamera", &Canvas::eventCamera);
    type.Field("sortOrder", &Canvas::sortOrder);
    type.Field("alwaysOnTop", &Canvas::alwaysOnTop);
    type.Field("blockedBy", &Canvas::blockedBy);
    type.Field("referenceSize", &Canvas::referenceSize);
}

Canvas::Canvas() : tree(std::make_unique<CanvasTree>()) {}
Canvas::~Canvas() = default;

void Canvas::SetSpace(Space value) {
    space = value;
    // `reach` is measured only in the world, so it has to be found again after a switch even if
    // the layout itself stays the same.
    moved = true;
    // Only a live canvas is in the pass; one that is being read from a file may have no engine around it.
    if (IsActiveAndEnabled()) Service<LayoutPass>().Moved(*this);
}

void Canvas::OnEnable() {
    WatchPose();
    Service<LayoutPass>().Add(*this);
    Service<Graphics>().OnBeforeDraw.Subscribe(this, &Canvas::PrepareToDraw);
}

void Canvas::OnDisable() {
    Service<LayoutPass>().Remove(*this);
    Service<Graphics>().OnBeforeDraw.UnsubscribeAll(this);
    // The member is cleared before the object is destroyed. `UpdateSurface` makes a new surface
    // when it next finds none.
    if (surface) std::exchange(surface, nullptr)->Owner().Destroy();
}

void Canvas::OnPoseChanged() {
    // `reach` includes the world scale, which may have changed with the pose.
    moved = true;
    Service<LayoutPass>().Moved(*this);
}

void Canvas::UpdateLayout() {
    // This asks about the object, not the component, so a disabled canvas on an active object can
    // still be measured.
    if (!Owner().ActiveInHierarchy()) return;
    if (!IsOnScreen()) {
        // A world canvas passes no screen size. The view is handed over as a function, so its cost
        // arises only if the tree calls it.
        const bool changed = tree->Update(Owner(), std::nullopt, 0, [this] { return ViewCover(); });
        if (changed || std::exchange(moved, false)) {
            const Vec3 scale = Owner().WorldScale();
            // The whole diagonal, not half of it, because the pivot may sit in a corner. A canvas
            // of 300 by 400 units at scale 0.01 reaches 5 metres. The largest absolute scale also
            // covers uneven and mirrored ones.
            reach = tree->Size().Length() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        }
    } else {
        // The window measured in canvas units: 1920 by 1080 pixels at 1.5 pixels per unit are 1280
        // by 720.
        const Vec2 screen = Graphics::ScreenSize() / PixelsPerUnit();
        tree->Update(Owner(), screen, 1 / PixelsPerUnit(), [screen] { return screen; });
    }
    Service<LayoutPass>().LaidOut(*this);
}

Vec2 Canvas::ViewCover() const {
    // Beyond the camera's own picture by a quarter on each side, for eyes that see wider and a head that turns before
    // a panel follows it; in steps, so that small turns leave the layout alone.
    constexpr float margin = 0.25f, step = 128;
    constexpr float farMetres = 200;  // Where the view runs along the plane or away from it.
    const Vec3 scale = Owner().WorldScale();
    // Turns metres into units, so a scale of 0.01 gives 20000. The lower bound keeps a flattened
    // canvas from dividing by zero.
    const float far = farMetres / std::max({std::abs(scale.x), std::abs(scale.y), 1e-6f});
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return Vec2{far, far};
    const Mat4 toCanvas = ToWorld().Inverse();
    const std::optional<FieldOfView> eyes = Service<Graphics>().HeadsetField();
    const SceneObject& head = camera->Owner();
    // A headset's eyes see further up and down than the window that mirrors one of them.
    const auto cornerRay = [&](Vec2 corner) {
        if (!eyes) return camera->ViewportPointToRay(corner);
        // The headset's edges serve as tangents, that is, offsets on a plane one unit ahead of the
        // head, which is why z is 1 below.
        const Vec2 tangent{Lerp(eyes->left, eyes->right, corner.x), Lerp(eyes->down, eyes->up, corner.y)};
        return Ray{head.Position(), head.TransformDirection(Vec3{tangent.x, tangent.y, 1}.Normalized())};
    };
    Vec2 half;
    for (const Vec2 corner :
         {Vec2{-margin, -margin}, Vec2{1 + margin, -margin}, Vec2{-margin, 1 + margin}, Vec2{1 + margin, 1 + margin}}) {
        const Ray world = cornerRay(corner);
        const Ray ray{toCanvas.TransformPoint(world.origin), toCanvas.TransformVector(world.direction)};
        const std::optional<float> along = Plane{Vec3::back, 0}.Intersect(ray);
        // One corner that misses the plane means the view has no edge there, so the far size
        // stands for the whole.
        if (!along) return Vec2{far, far};
        const Vec3 point = ray.PointAt(*along);
        // Keeping the largest distance on either side makes a box centred on the origin.
        half = {std::max(half.x, std::abs(point.x)), std::max(half.y, std::abs(point.y))};
    }
    // Half a side is rounded up to a step and then doubled: 300 becomes 384 and gives 768.
    const auto cover = [&](float length) { return std::min(std::ceil(length / step) * step * 2, far); };
    return {cover(half.x), cover(half.y)};
}

void Canvas::UpdateAllLayouts() {
    for (const Ref<Canvas>& canvas : FindAll<Canvas>()) canvas->UpdateLayout();
}

void Canvas::Rebuild() {
    tree->Forget();
}

const Drawing& Canvas::Draw() {
    // The layout comes first because the bend is worked out from the tree's size.
    UpdateLayout();
    return tree->Paint(BendOf(*this, *tree));
}

void Canvas::PrepareToDraw() {
    // Painting may add glyphs and so rearrange the atlas; a changed generation reveals that.
    const int generation = Service<GlyphAtlas>().Generation();
    UpdateSurface();
    if (Service<GlyphAtlas>().Generation() == generation) return;
    // The glyphs have moved under the canvases that were ready for this picture.
    for (const Ref<Canvas>& canvas : FindAll<Canvas>()) {
        // Without this test, `UpdateSurface` would create a surface for a canvas that has none,
        // such as a disabled one.
        if (canvas->surface) canvas->UpdateSurface();
    }
}

void Canvas::UpdateSurface() {
    Guarded(this, [this] {
        if (!surface) surface = Surface::Create();
        // These settings are copied for each picture, so a change to the layer, space or sort
        // order shows without any further notice.
        surface->Owner().SetLayer(Owner().GetLayer());
        surface->screenOverlay = IsOnScreen();
        surface->sharp = true;
        surface->sortOrder = sortOrder;
        surface->Show(Draw(), ToWorld(), alwaysOnTop);
    });
}

float Canvas::PixelsPerUnit() const {
    const Vec2 fit = Graphics::ScreenSize() / referenceSize;
    // The smaller ratio wins, so the whole reference area fits: a window of 2560 by 1080 gives 2
    // and 1.5, hence 1.5. The lower bound keeps the scale above zero for a window without a size,
    // as `UpdateLayout` divides by it.
    return Clamp(std::min(fit.x, fit.y), 0.01f, 100);
}

Mat4 Canvas::ToWorld() const {
    if (!IsOnScreen()) return Owner().LocalToWorld();
    const Vec2 pivot = GetComponent<Box>()->pivot, screen = Graphics::ScreenSize();
    // Pixels count from the bottom but the pivot's y from the top: a pivot of (0.5, 0.25) in 1920
    // by 1080 puts the origin at (960, 810).
    return Mat4::Compose({screen.x * pivot.x, screen.y * (1 - pivot.y), 0}, {}, Vec3::one * PixelsPerUnit());
}

Ref<Camera> Canvas::MouseCamera() const {
    return eventCamera && eventCamera->IsActiveAndEnabled() ? eventCamera : Camera::Main();
}

std::optional<Ray> Canvas::WorldRay(const Pointing& pointing) const {
    if (pointing.kind == PointerKind::Ray) return pointing.ray;
    if (pointing.kind == PointerKind::Finger)
        return Ray{pointing.ray.origin - Owner().Forward() * FingerTip::reach, Owner().Forward()};
    const Ref<Camera> camera = MouseCamera();
    // A canvas on a layer that this camera does not draw cannot be met with the mouse.
    if (!camera || !camera->cullingMask.Contains(Owner().GetLayer())) return std::nullopt;
    return camera->ScreenPointToRay(pointing.screenPosition);
}

bool Canvas::PassesNear(const Pointing& pointing) const {
    // Not measured in the world yet, so nothing can be ruled out.
    if (reach == 0) return true;
    const std::optional<Ray> ray = WorldRay(pointing);
    if (!ray) return false;
    const Vec3 center = Owner().Position(), direction = ray->direction.Normalized();
    // The ray's nearest point to the canvas's position, never behind its start. From the origin
    // along +z, a centre at (3, 0, 4) gives 4, and so a distance of 3.
    const float along = std::max(0.f, Dot(center - ray->origin, direction));
    return Distance(ray->origin + direction * along, center) <= reach + FingerTip::reach;
}

std::optional<Ray> Canvas::FlatRay(const Pointing& pointing) const {
    const Mat4 toCanvas = ToWorld().Inverse();
    if (IsOnScreen()) {
        if (pointing.kind != PointerKind::Mouse) return std::nullopt;
        return StraightAt(toCanvas.TransformPoint({pointing.screenPosition.x, pointing.screenPosition.y, 0}).XY());
    }
    const std::optional<Ray> world = WorldRay(pointing);
    if (!world) return std::nullopt;
    const Ray ray{toCanvas.TransformPoint(world->origin), toCanvas.TransformVector(world->direction).Normalized()};
    // On a bent canvas the ray is met with the curve itself and replaced by a straight one through
    // the matching flat point, so nodes need to know nothing of bending.
    if (const Bend bend = BendOf(*this, *tree); bend.radius > 0) {
        const std::optional<Vec3> point = bend.Meet(ray);
        return point ? std::optional(StraightAt(point->XY())) : std::nullopt;
    }
    const Ref<CurvedCanvas> curve = CurveOf(*this);
    // A flat canvas is met only from its reading side, unless an enabled `CurvedCanvas` lets
    // reversed rays in.
    return ray.direction.z > 0 || (curve && !curve->ignoreReversed) ? std::optional(ray) : std::nullopt;
}

std::vector<Hit> Canvas::Cast(const Pointing& pointing) {
    std::vector<Hit> hits;
    if (!IsActiveAndEnabled()) return hits;
    if (Service<LayoutPass>().Missed(*this)) {
        // The rough test against the old `reach` spares a layout for panels that the pointer is
        // nowhere near.
        if (!PassesNear(pointing)) return hits;
        UpdateLayout();
    }
    if (std::ranges::none_of(tree->Nodes(), &CanvasTree::Node::catches)) return hits;
    const std::optional<Ray> ray = FlatRay(pointing);
    if (!ray) return hits;

    for (const CanvasTree::Node* node : tree->Nodes()) {
        const std::optional<Vec2> point = node->catches ? node->Meet(*ray) : std::nullopt;
        // The area is tested in the node's own units, the clip below in the canvas's.
        if (!point || !node->Area().Contains(*point)) continue;
        const Vec3 flat = node->toCanvas.TransformPoint({point->x, point->y, 0});
        // The layout may be older than the objects, so one may since have been destroyed or
        // switched off.
        if (!node->clip.Contains(flat.XY()) || !node->object || !node->object->ActiveInHierarchy()) continue;
        // Nodes come in drawing order, so inserting at the front puts the topmost first.
        hits.insert(hits.begin(), {node->object, this, ToWorld().TransformPoint(BendOf(*this, *tree).Apply(flat))});
    }
    if (hits.empty() || IsOnScreen()) return hits;

    // There is a ray here, because `FlatRay` needed the same one to succeed for a world canvas.
    const Ray world = *WorldRay(pointing);
    const bool finger = pointing.kind == PointerKind::Finger;
    // A finger's ray began one reach early, so that is taken off again. The distance counts from
    // the fingertip and is negative once it has pushed through.
    for (Hit& hit : hits) hit.distance = Distance(hit.position, world.origin) - (finger ? FingerTip::reach : 0);
    // The topmost hit decides for the whole panel. A finger must be within reach, while other
    // pointers are stopped by a blocking collider in front of that hit.
    if (finger ? hits[0].distance > FingerTip::reach
               : blockedBy && Physics::CastRay(world, hits[0].distance, blockedBy))
        hits.clear();
    return hits;
}

// Unlike `Cast`, this tests neither area, clip nor blocking colliders, so the point may lie
// outside the object.
std::optional<Vec2> Canvas::PointIn(const SceneObject& object, const Pointing& pointing) {
    UpdateLayout();
    const CanvasTree::Node* node = tree->Find(object);
    const std::optional<Ray> ray = FlatRay(pointing);
    return node && ray ? node->Meet(*ray) : std::nullopt;
}

std::vector<Ref<Element>> Canvas::ShownElements() {
    std::vector<Ref<Element>> elements;
    if (!IsActiveAndEnabled()) return elements;
    UpdateLayout();
    for (const CanvasTree::Node* node : tree->Nodes()) {
        for (const auto& part : node->parts) {
            if (part.enabled) elements.push_back(part.element);
        }
    }
    return elements;
}

std::optional<Vec3> Canvas::VisibleCenter(const SceneObject& object) {
    UpdateLayout();
    const CanvasTree::Node* node = tree->Find(object);
    const Rect shown = node ? Overlap(Enclose(node->toCanvas, node->Area()), node->clip) : Rect{};
    // An object without a node has an empty rectangle and leaves here too. Otherwise, a box from x
    // 0 to 100 clipped at 60 keeps 60 to 100, with its middle at 80.
    if (shown.width <= 0) return std::nullopt;
    const Vec3 flat{shown.Center().x, shown.Center().y, node->toCanvas.Translation().z};
    return ToWorld().TransformPoint(BendOf(*this, *tree).Apply(flat));
}

std::optional<std::array<Vec3, 4>> Canvas::VisibleCorners(const SceneObject& object) {
    UpdateLayout();
    const CanvasTree::Node* node = tree->Find(object);
    const Rect shown = node ? Overlap(Enclose(node->toCanvas, node->Area()), node->clip) : Rect{};
    if (shown.width <= 0 || shown.height <= 0) return std::nullopt;
    const float z = node->toCanvas.Translation().z;
    std::array<Vec3, 4> corners;
    // The corners go round the rectangle, starting at its minimum.
    const std::array<Vec2, 4> flat{shown.Min(), Vec2{shown.Max().x, shown.y}, shown.Max(),
                                   Vec2{shown.x, shown.Max().y}};
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = ToWorld().TransformPoint(BendOf(*this, *tree).Apply({flat[i].x, flat[i].y, z}));
    return corners;
}

std::optional<Rect> Canvas::ScreenRect(const SceneObject& object) {
    if (!IsActiveAndEnabled()) return std::nullopt;
    const auto corners = VisibleCorners(object);
    // `ToWorld` already gives pixels for a screen canvas, so it needs no camera.
    const Ref<Camera> camera = IsOnScreen() ? nullptr : MouseCamera();
    if (!corners || (!IsOnScreen() && !camera)) return std::nullopt;
    const float far = std::numeric_limits<float>::max();
    // The limits start inside out, so the first corner sets both.
    Vec2 low{far, far}, high{-far, -far};
    for (const Vec3& corner : *corners) {
        const Vec3 seen = camera ? camera->WorldToScreen(corner) : corner;
        if (camera && seen.z <= 0) return std::nullopt;  // Behind the viewer.
        low = {std::min(low.x, seen.x), std::min(low.y, seen.y)};
        high = {std::max(high.x, seen.x), std::max(high.y, seen.y)};
    }
    return Rect::Between(low, high);
}

void CurvedCanvas::Describe(Type<CurvedCanvas>& type) {
    type.Field("angle", &CurvedCanvas::angle);
    type.Field("ignoreReversed", &CurvedCanvas::ignoreReversed);
}

}  // namespace engine::ui
