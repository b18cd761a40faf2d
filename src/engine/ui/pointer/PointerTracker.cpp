/*
 * Turns the state of one pointer in each frame into enter, exit, press, click, drag and scroll
 * events. Update stores the pointing and hit in the shared event, settles hovering, then compares
 * each button with its Press to begin, continue or end it. Receivers are chosen when a press
 * begins and kept until it ends, wherever the pointer goes. Leave ends the same things without a
 * click.
 */
#include "engine/ui/pointer/PointerTracker.h"

#include "engine/ui/pointer/Sources.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine::ui {
namespace {

// How far a pointer may wander in a click. A hand shakes when it pulls a trigger.
constexpr float mousePixels = 8, rayDegrees = 2.5f, fingerMetres = 0.02f;
constexpr double doubleClickSeconds = 0.4;

template <class Handler>
bool IsLive(const Ref<Handler>& handler) {
    return handler && static_cast<Component*>(handler.AsObject())->IsActiveAndEnabled();
}

// The event is a copy, so all handlers get the same one even if the tracker's changes meanwhile.
// Liveness is checked just before each call, since an earlier handler may disable a later one.
template <class Handler>
void Send(Ref<SceneObject> object, void (Handler::*method)(const PointerEvent&), PointerEvent event) {
    if (!object) return;
    for (const Ref<Handler>& handler : object->GetComponents<Handler>()) {
        if (IsLive(handler)) Guarded(handler.AsObject(), [&] { (handler.Get()->*method)(event); });
    }
}

// Yields the object, not the handler: Send then calls all its live handlers of that kind,
// including those that did not want it.
template <class Handler>
Ref<SceneObject> Nearest(Ref<SceneObject> object, bool (Handler::*wants)() const) {
    for (; object; object = object->Parent()) {
        for (const Ref<Handler>& handler : object->GetComponents<Handler>()) {
            if (IsLive(handler) && (handler.Get()->*wants)()) return object;
        }
    }
    return {};
}

}  // namespace

void PointerTracker::Update(const Pointing& pointing, const Hit& hit, Buttons held, Vec2 scroll) {
    static_cast<Pointing&>(event) = pointing;
    event.hit = hit;
    event.scroll = scroll;
    if (pointing.kind != PointerKind::Mouse) Project();
    Hover();
    for (size_t i = 0; i < presses.size(); ++i) {
        Press& press = presses[i];
        event.button = MouseButton(i);
        // Comes before Begin, which sets held; the other way round, a new press would also
        // continue in its first frame.
        if (held[i] && press.held) Continue(press);
        if (held[i] && !press.held) Begin(press);
        if (!held[i] && press.held) End(press, true);
    }
    event.button = MouseButton::Left;
    if (scroll != Vec2{}) Send(Nearest(hit.object, &ScrollHandler::WantsScroll), &ScrollHandler::OnScroll, event);
}

void PointerTracker::Leave() {
    event.hit = {};
    for (size_t i = 0; i < presses.size(); ++i) {
        event.button = MouseButton(i);
        if (presses[i].pressed || presses[i].dragged) End(presses[i], false);
        // A trigger that is still held when the ray comes back must not click; a finger starts afresh.
        if (event.kind == PointerKind::Finger) presses[i].held = false;
    }
    event.button = MouseButton::Left;
    Hover();
}

void PointerTracker::Project() {
    // Frozen while the first button is held, so a dragging ray's tip stays at the depth where it
    // pressed. Begin runs after this, so the frame of the press still measures.
    if (event.hit && !IsHeld()) distance = event.hit.distance;
    const Ref<Camera> chosen = Service<PointerInput>().eventCamera, camera = chosen ? chosen : Camera::Main();
    const Vec3 tip = event.ray.PointAt(event.kind == PointerKind::Ray ? distance : 0);
    if (camera) event.screenPosition = camera->WorldToScreen(tip).XY();
}

void PointerTracker::Hover() {
    std::vector<Ref<SceneObject>> now;
    for (Ref<SceneObject> object = event.hit.object; object; object = object->Parent()) now.push_back(object);
    // Replaced before anything is sent. Ancestors common to both lists hear nothing: moving
    // between two buttons of one panel leaves the panel entered.
    const std::vector<Ref<SceneObject>> before = std::exchange(hovered, now);
    for (const Ref<SceneObject>& object : before) {
        if (std::ranges::count(now, object) == 0) Send(object, &HoverHandler::OnPointerExit, event);
    }
    for (const Ref<SceneObject>& object : now) {
        if (std::ranges::count(before, object) == 0) Send(object, &HoverHandler::OnPointerEnter, event);
    }
}

void PointerTracker::Begin(Press& press) {
    const Ref<SceneObject> target = event.hit.object;
    // Timed from press to press. The initial time of minus infinity keeps a first press from
    // counting as a repeat. A third quick press on the same spot gives a count of 3.
    const bool again = press.start.hit.object == target && Time::RealNow() - press.time < doubleClickSeconds;
    event.clickCount = again && !HasMoved(press.start) ? press.start.clickCount + 1 : 1;
    press = {.held = true, .start = event, .time = Time::RealNow()};
    press.pressed = Nearest(target, &PressHandler::WantsPress);
    if (event.button == MouseButton::Left) {
        press.dragged = Nearest(target, &DragHandler::WantsDrag);
        system.Focus(target ? target->GetComponentInParent<Selectable>() : nullptr, false);
    }
    Send(press.pressed, &PressHandler::OnPointerDown, event);
}

void PointerTracker::Continue(Press& press) {
    if (!press.dragged) return;
    if (!press.dragging) {
        // A slider follows at once; only a drag that takes a press away from something else has to prove itself.
        const bool own = press.dragged == press.pressed && press.dragged->GetComponent<Selectable>();
        if (!own && !HasMoved(press.start)) return;
        press.dragging = true;
        // The drag takes the press over: its receiver gets the up now, and with pressed empty no
        // click can follow.
        if (press.pressed != press.dragged)
            Send(std::exchange(press.pressed, nullptr), &PressHandler::OnPointerUp, event);
        // Starts from the event of the press, so the distance wandered before the drag was
        // recognised is not lost.
        Send(press.dragged, &DragHandler::OnBeginDrag, press.start);
    }
    Send(press.dragged, &DragHandler::OnDrag, event);
}

void PointerTracker::End(Press& press, bool mayClick) {
    // Cleared before sending, so that ending again from within a handler finds nothing left to
    // send.
    const Ref<SceneObject> pressed = std::exchange(press.pressed, nullptr),
                           dragged = std::exchange(press.dragged, nullptr);
    if (mayClick) press.held = false;
    Send(pressed, &PressHandler::OnPointerUp, event);
    // A click needs the release to resolve to the object that got the down; releasing over a child
    // that wants no press still counts.
    if (mayClick && Nearest(event.hit.object, &PressHandler::WantsPress) == pressed)
        Send(pressed, &PressHandler::OnPointerClick, event);
    if (std::exchange(press.dragging, false)) Send(dragged, &DragHandler::OnEndDrag, event);
}

bool PointerTracker::HasMoved(const Pointing& from) const {
    if (event.kind == PointerKind::Mouse) return Distance(from.screenPosition, event.screenPosition) > mousePixels;
    // Only movement across the old direction counts, so pushing a finger deeper is not a drag.
    const float slid = ProjectOnPlane(event.ray.origin - from.ray.origin, from.ray.direction).Length();
    if (event.kind == PointerKind::Finger) return slid > fingerMetres;
    // Measures the point now aimed at from the old origin, so turning and shifting the hand both
    // count. At 2 m, 2.5 degrees is about 9 cm.
    return Angle(from.ray.direction, event.ray.PointAt(distance) - from.ray.origin) > rayDegrees;
}

}  // namespace engine::ui
