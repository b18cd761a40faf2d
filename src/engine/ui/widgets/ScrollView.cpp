/*
 * Scrolls content inside a clipped view, with bars that both show and set the position. `scrolled`
 * counts units from the left and the top, up to `range`, the hidden length found by the last
 * layout. Wheel, drag, glide and `Reveal` change it through `ScrollTo`; positions from 0 to 1 wait
 * in `askedPosition` for the next layout. `AfterLayout` settles range and offset, updates the bars
 * and shifts the children.
 */
#include "engine/ui/widgets/ScrollView.h"

#include "engine/ui/draw/Painter.h"
#include "engine/ui/layout/Box.h"

namespace engine::ui {
namespace {

constexpr float shortestHandle = 32, handleWidth = 6;
constexpr float slowest = 0.5f;  // Units per second.

}  // namespace

void Scrollbar::Describe(Type<Scrollbar>& type) {
    type.Base<Selectable>();
    type.Field("vertical", &Scrollbar::vertical);
    type.Field("handleSize", &Scrollbar::handleSize);
    type.Field("value", &Scrollbar::value);
    type.Field("OnValueChanged", &Scrollbar::OnValueChanged);
    type.Operation("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::SetValue(float newValue) {
    // NaN equals nothing, so without its own test it would pass as a change.
    if (std::isnan(newValue) || Clamp01(newValue) == value) return;
    value = Clamp01(newValue);
    OnValueChanged.Raise(value);
}

Rect Scrollbar::Handle(Vec2 size) const {
    // `vertical` serves as the index, picking y when true and x when false. The track's length is
    // applied last, so on a track shorter than `shortestHandle` the handle fills it.
    const float room = size[vertical], length = std::min(std::max(room * handleSize, shortestHandle), room);
    // Here y points down, so value 1 is at offset 0. On a track of 200 with a `handleSize` of 0.25
    // the handle is 50 long, and value 0 puts it at 150.
    if (vertical) return {(size.x - handleWidth) / 2, (room - length) * (1 - value), handleWidth, length};
    return {(room - length) * value, (size.y - handleWidth) / 2, length, handleWidth};
}

void Scrollbar::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    const std::optional<Vec2> point = PointUnder(event);
    if (!point || event.button != MouseButton::Left) return;
    const Rect handle = Handle(Size());
    grip = (*point - handle.Min())[vertical];
    // `grip` is the distance in units from the handle's start to the pointer. A press beside the
    // handle takes it by the middle, so the `OnDrag` below brings it under the pointer at once.
    if (grip < 0 || grip > handle.Size()[vertical]) grip = handle.Size()[vertical] / 2;
    OnDrag(event);
}

void Scrollbar::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> point = PointUnder(event);
    if (!point || !IsInteractable()) return;
    // The handle travels the track less its own length: with 200 and 50, a pointer at 85 and a
    // grip of 10 give 75 / 150 = 0.5.
    const float along = InverseLerp(0, (Size() - Handle(Size()).Size())[vertical], (*point)[vertical] - grip);
    SetValue(vertical ? 1 - along : along);
}

void Scrollbar::Poll() {
    Selectable::Poll();
    // The layout sets both numbers without an event, so they are compared here to have the bar
    // redrawn.
    Watch(seen, {value, handleSize}, Change::Look);
}

void Scrollbar::Paint(Painter& painter, Vec2 size) {
    const float opacity = State() == SelectionState::Highlighted || State() == SelectionState::Pressed ? 0.9f : 0.45f;
    if (handleSize < 1) painter.DrawPlate(Handle(size), {Ink(Role::Muted, opacity).Resolve(), handleWidth});
}

void ScrollView::Describe(Type<ScrollView>& type) {
    type.Base<Element>();
    type.Field("horizontal", &ScrollView::horizontal);
    type.Field("vertical", &ScrollView::vertical);
    type.Field("deceleration", &ScrollView::deceleration);
    type.Field("wheelStep", &ScrollView::wheelStep);
    type.Field("followsEnd", &ScrollView::followsEnd);
    type.Field("verticalScrollbar", &ScrollView::verticalScrollbar);
    type.Field("horizontalScrollbar", &ScrollView::horizontalScrollbar);
    type.Operation("SetVerticalPosition", &ScrollView::SetVerticalPosition);
    type.Operation("SetHorizontalPosition", &ScrollView::SetHorizontalPosition);
}

void ScrollView::OnStart() {
    if (verticalScrollbar) verticalScrollbar->OnValueChanged.Subscribe(this, &ScrollView::SetVerticalPosition);
    if (horizontalScrollbar) horizontalScrollbar->OnValueChanged.Subscribe(this, &ScrollView::SetHorizontalPosition);
}

void ScrollView::OnDisable() {
    velocity = {};
    // A drag point left behind would keep `OnLateFrame` from gliding later.
    dragPoint.reset();
}

float ScrollView::Position(int axis) {
    Size();  // Lays the canvas out.
    // A request that no layout has applied yet counts as the position already.
    const float along = askedPosition[axis].value_or(InverseLerp(0, range[axis], scrolled[axis]));
    return axis == 1 ? 1 - along : along;
}

void ScrollView::SetPosition(int axis, float position) {
    // Kept as a fraction because content may just have changed and `range` be out of date. A
    // vertical 0.25 is stored as 0.75, which a range of 400 turns into 300 from the top.
    askedPosition[axis] = Clamp01(axis == 1 ? 1 - position : position);
    velocity[axis] = 0;
    Invalidate(Change::Layout);
}

void ScrollView::ScrollTo(Vec2 target) {
    Watch(scrolled, {Clamp(target.x, 0, range.x), Clamp(target.y, 0, range.y)}, Change::Layout);
}

void ScrollView::Reveal(const SceneObject& object) {
    const Rect area = object.GetComponent<Box>()->LocalRect();
    const Rect item = Enclose(Owner().LocalToWorld().Inverse() * object.LocalToWorld(), area);
    const Rect view = GetComponent<Box>()->LocalRect();
    Vec2 beyond;
    for (int axis : {0, 1}) {
        // Zero while the item is inside, positive past the upper edge and negative past the lower.
        // An item reaching 30 below the view gives -30, and the flipped sign below scrolls 30
        // further down.
        beyond[axis] =
            std::max(item.Max()[axis] - view.Max()[axis], 0.f) + std::min(item.Min()[axis] - view.Min()[axis], 0.f);
    }
    ScrollTo(scrolled + Vec2{beyond.x, -beyond.y});
}

void ScrollView::OnLateFrame() {
    if (dragPoint || velocity == Vec2{}) return;
    const Vec2 target = scrolled + Vec2{-velocity.x, velocity.y} * Time::RealDelta();
    ScrollTo(target);
    // A power of the elapsed time leaves the same share after a second at any frame rate.
    velocity *= std::pow(deceleration, Time::RealDelta());
    for (int axis : {0, 1}) {
        // A difference means that `ScrollTo` clamped the target: the content has reached its end.
        if (scrolled[axis] != target[axis] || std::abs(velocity[axis]) < slowest) velocity[axis] = 0;
    }
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    dragPoint = PointUnder(event);
    velocity = {};
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const std::optional<Vec2> point = PointUnder(event);
    if (!point || !dragPoint) return;
    const Vec2 moved = *point - *std::exchange(dragPoint, point);
    ScrollTo(scrolled - moved);
    const float delta = Time::RealDelta();
    // Blends in the newest speed by the frame's length, with a weight of 0.2 for 0.01 seconds, so
    // one uneven frame does not decide the glide.
    if (delta > 0) velocity = Lerp(velocity, Vec2{moved.x, -moved.y} / delta, delta * 20);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    dragPoint.reset();
}

void ScrollView::OnScroll(const PointerEvent& event) {
    velocity = {};
    // A view that only scrolls sideways takes the ordinary wheel as well. A `scroll.y` of -1 moves
    // one `wheelStep` towards the end.
    const Vec2 notches = vertical ? Vec2{event.scroll.x, -event.scroll.y} : Vec2{event.scroll.x - event.scroll.y, 0};
    ScrollTo(scrolled + notches * wheelStep);
}

void ScrollView::AfterLayout(LayoutNode& node) {
    for (int axis : {0, 1}) {
        // Compared with the old range, before the new content enlarges it. Before the first layout
        // both are 0, so a view that follows the end also starts there.
        const bool staysAtEnd = followsEnd && scrolled[axis] >= range[axis] - 1;
        const float hidden = node.content[axis] - node.size[axis];
        // An excess of up to a thousandth of the view does not count, so rounding does not make it
        // scrollable.
        range[axis] = node.scrolls[axis] && hidden > node.size[axis] * 1e-3f ? hidden : 0;
        if (staysAtEnd) scrolled[axis] = range[axis];
        // Comes after following the end, so an explicit request wins.
        if (const auto asked = std::exchange(askedPosition[axis], std::nullopt)) scrolled[axis] = *asked * range[axis];
        scrolled[axis] = std::min(scrolled[axis], range[axis]);

        const Ref<Scrollbar>& bar = axis == 0 ? horizontalScrollbar : verticalScrollbar;
        if (!bar) continue;
        const float along = InverseLerp(0, range[axis], scrolled[axis]);
        bar->handleSize = range[axis] > 0 ? node.size[axis] / node.content[axis] : 1;
        // Silent, because the bar's event leads to `SetPosition`, which would ask for another
        // layout.
        bar->SetValueWithoutNotify(axis == 1 ? 1 - along : along);
    }
    for (LayoutNode* child : node.children) {
        if (!child->rules.floating) child->position -= scrolled;
    }
}

}  // namespace engine::ui
