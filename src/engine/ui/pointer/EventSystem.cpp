/*
 * Feeds the keyboard and all pointers to the UI once per UiInput phase. For each pointer, Process
 * finds what lies under it and hands that, with the button state, to the pointer's tracker, which
 * sends the events. Trackers are kept by id and made on first use: mouse and ray keep theirs, a
 * finger's is dropped when the finger goes. Focus also passes through here, from trackers, Tab and
 * SetSelected, so that one control at most is selected.
 */
#include "engine/ui/pointer/EventSystem.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/pointer/PointerTracker.h"
#include "engine/ui/pointer/Sources.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/xr/SteeredHeadset.h"

namespace engine::ui {
namespace {

constexpr int mouseId = -1, rayId = 0;
constexpr float fingerRelease = 0.005f;  // Metres. Keeps a trembling finger from clicking twice.

// The first picker that hits anything wins, even if a later one would hit something nearer.
// Fingers get no colliders. The hit has no canvas, which RankOf takes as order 0 in the world
// layer.
std::optional<Hit> PickObject(const Pointing& pointing) {
    for (const Ref<ObjectPicker>& picker : FindAll<ObjectPicker>()) {
        const Ref<Camera> camera = picker->GetComponent<Camera>();
        if (!picker->Enabled() || !camera->Enabled() || pointing.kind == PointerKind::Finger) continue;
        const Ray ray =
            pointing.kind == PointerKind::Ray ? pointing.ray : camera->ScreenPointToRay(pointing.screenPosition);
        if (const auto hit = Physics::CastRay(ray, camera->farClip, picker->layers)) {
            return Hit{hit->collider->Owner(), {}, hit->point, hit->distance};
        }
    }
    return std::nullopt;
}

/// Lower comes first. What is drawn over the scene is also pointed at through it.
auto RankOf(const std::vector<Hit>& hits) {
    // Needs a group with at least one hit. The sort order is negated so that higher orders come
    // first, and distance only settles ties: a world canvas of order 1 at 9 m beats a collider at
    // 2 m, as (2, -1, 9) is less than (2, 0, 2).
    const Ref<Canvas>& canvas = hits[0].canvas;
    const int layer = !canvas ? 2 : canvas->IsOnScreen() ? 0 : canvas->alwaysOnTop ? 1 : 2;
    return std::tuple(layer, canvas ? -canvas->sortOrder : 0, hits[0].distance);
}

/// A person points at the last picture, so the layouts need not be brought up to date.
std::vector<Hit> CastAtShown(const Pointing& pointing) {
    std::vector<std::vector<Hit>> groups;
    for (const Ref<Canvas>& canvas : FindAll<Canvas>()) {
        // Of two equal canvases the newer one is drawn last.
        if (std::vector<Hit> hits = canvas->Cast(pointing); !hits.empty())
            groups.insert(groups.begin(), std::move(hits));
    }
    if (const auto hit = PickObject(pointing)) groups.push_back({*hit});
    // Whole groups are sorted, so the hits of one canvas stay together. The sort must be stable to
    // keep the newest-first order built above among equals.
    std::ranges::stable_sort(groups, {}, RankOf);
    std::vector<Hit> all;
    for (const std::vector<Hit>& hits : groups) all.insert(all.end(), hits.begin(), hits.end());
    return all;
}

Hit Topmost(const Pointing& pointing) {
    const std::vector<Hit> hits = CastAtShown(pointing);
    return hits.empty() ? Hit{} : hits[0];
}

Hit MouseTarget() {
    if (Input::IsCursorLocked()) return {};
    const Hit hit = Topmost(Pointing::MouseAt(Input::MousePosition()));
    const bool onScreen = hit.canvas && hit.canvas->IsOnScreen();
    // While the ray is the method, the mouse still reaches screen canvases but nothing in the
    // world.
    return onScreen || Service<PointerInput>().method == PointerInput::Method::Mouse ? hit : Hit{};
}

}  // namespace

Ref<EventSystem> EventSystem::Current() {
    for (const Ref<EventSystem>& system : FindAll<EventSystem>()) {
        if (system->IsActiveAndEnabled()) return system;
    }
    return {};
}

std::vector<Hit> EventSystem::Cast(const Pointing& pointing) {
    Canvas::UpdateAllLayouts();
    return CastAtShown(pointing);
}

bool EventSystem::IsMouseOverUi() {
    return Current() && MouseTarget().canvas;
}

Hit EventSystem::RayTarget() {
    const Ref<EventSystem> system = Current();
    return system ? system->TrackerOf(rayId).Target() : Hit{};
}

void EventSystem::OnEnable() {
    inputStep = Engine::Current().On(Phase::UiInput, this, &EventSystem::Process);
    Service<PointedDistance>().along = [](const Ray& ray) -> std::optional<float> {
        const Hit hit = Topmost(Pointing::Along(ray));
        return hit ? std::optional(hit.distance) : std::nullopt;
    };
    // Looks up the current system at each call instead of capturing this one, so the answer
    // follows whichever system is enabled then.
    Service<TypingFocus>().typing = [] {
        const Ref<EventSystem> system = Current();
        return system && system->selected.As<TextField>();
    };
}

void EventSystem::OnDisable() {
    Engine::Current().Off(Phase::UiInput, inputStep);
    // The copy shares ownership, so each tracker outlives its Leave, whatever the handlers called
    // from there do to the map.
    for (const auto& [id, tracker] : std::map(trackers)) tracker->Leave();
    SetSelected({});
}

void EventSystem::Process() {
    // Every enabled system is subscribed, but only the current one may work, or each input would
    // be handled twice.
    if (Current() != this) return;
    if (selected && !(selected->IsShown() && selected->IsInteractable())) SetSelected({});
    PassKeys();  // First, or the last letters before a click would go to the field that it hits.
    TrackMouse();
    TrackRay();
    TrackFingers();
}

PointerTracker& EventSystem::TrackerOf(int pointerId) {
    Shared<PointerTracker>& tracker = trackers[pointerId];
    if (!tracker) tracker = std::make_shared<PointerTracker>(*this, pointerId);
    return *tracker;
}

void EventSystem::TrackMouse() {
    using enum MouseButton;
    // Ends presses and drags without a click. Update still runs, with an empty target, to keep the
    // held state in step with the buttons: one held through the lock does not press again
    // afterwards.
    if (Input::IsCursorLocked()) TrackerOf(mouseId).Leave();
    TrackerOf(mouseId).Update(Pointing::MouseAt(Input::MousePosition()), MouseTarget(),
                              {Input::MouseHeld(Left), Input::MouseHeld(Right), Input::MouseHeld(Middle)},
                              Input::Wheel());
}

void EventSystem::TrackRay() {
    const PointerInput& input = Service<PointerInput>();
    const std::optional<Ray> ray = input.CurrentRay();
    if (!ray) return TrackerOf(rayId).Leave();
    TrackerOf(rayId).Update(Pointing::Along(*ray), Topmost(Pointing::Along(*ray)), {input.rayPressed});
}

void EventSystem::TrackFingers() {
    std::set<int> present;
    for (const Ref<FingerTip>& finger : FindAll<FingerTip>()) {
        if (!finger || !finger->IsActiveAndEnabled()) continue;
        Pointing pointing{PointerKind::Finger, {}, {finger->Owner().Position()}};
        const Hit hit = Topmost(pointing);
        if (!hit) continue;
        // The cast needs only the tip. The canvas's forward is filled in afterwards, for HasMoved
        // to measure sliding across it.
        pointing.ray.direction = hit.canvas->Owner().Forward();
        // Finger ids must be positive: lower ones would share the mouse's or the ray's tracker and
        // be passed over by the cleanup below.
        const int id = *present.insert(int(finger->Id())).first;
        PointerTracker& tracker = TrackerOf(id);
        // A press needs a target in front in the last frame, so this is read before Update
        // replaces it. Distances of 0.01, -0.002, 0.003 and 0.006 give hovering, press, still
        // held, release. A finger that first appears behind the canvas does not press.
        const bool cameFromFront = tracker.Target() && tracker.Target().distance > 0;
        tracker.Update(pointing, hit,
                       {tracker.IsHeld() ? hit.distance < fingerRelease : cameFromFront && hit.distance <= 0});
    }
    // Walks a copy because the loop erases from the map.
    for (const auto& [id, tracker] : std::map(trackers)) {
        if (id <= rayId || present.contains(id)) continue;
        tracker->Leave();
        trackers.erase(id);
    }
}

void EventSystem::PassKeys() {
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // Read anew for each keystroke, since the one before may have moved the focus or taken it
        // away.
        const Ref<Selectable> control = selected;
        if (!control) return;
        if (stroke.key == Key::Tab && control->ShowsFocus()) {
            FocusNext(stroke.shift ? -1 : 1);
        } else {
            Guarded(control.Get(), [&] { control->OnKeystroke(stroke); });
        }
    }
}

void EventSystem::Focus(Ref<Selectable> control, bool byKeyboard) {
    // A control that cannot be used counts as none, so clicking it still takes the focus from the
    // old one.
    if (control && !control->IsInteractable()) control = {};
    if (selected && selected != control) {
        // Emptied before the old control is told, so that a selection found afterwards must have
        // been made by a listener, and is left to stand.
        const Ref<Selectable> before = std::exchange(selected, nullptr);
        Guarded(before.Get(), [&] { before->SetFocus(false, false); });
        if (selected) return;  // A listener has passed the focus on.
    }
    if (!control || !control->IsActiveAndEnabled()) return;
    selected = control;
    Guarded(control.Get(), [&] { control->SetFocus(true, byKeyboard); });
}

// Needs a selected control, which PassKeys has checked.
void EventSystem::FocusNext(int direction) {
    std::vector<Ref<Selectable>> controls;
    for (const Ref<Element>& element : selected->GetCanvas()->ShownElements()) {
        const auto control = element.As<Selectable>();
        if (control && control->IsInteractable() && !control.As<Scrollbar>()) controls.push_back(control);
    }
    if (controls.empty()) return;
    const auto index = std::ranges::find(controls, selected) - controls.begin();
    // Adding the size keeps the remainder from going negative: of 4 controls, stepping back from 0
    // gives (0 - 1 + 4) % 4 = 3, and forward from 3 gives 0.
    const Ref<Selectable> next = controls[(index + direction + std::ssize(controls)) % std::ssize(controls)];
    if (const auto view = next->GetComponentInParent<ScrollView>()) view->Reveal(next->Owner());
    SetSelected(next);
}

}  // namespace engine::ui
