/*
 * Plays a person who reads the texts on canvases and hovers, clicks, drags and types by mouse or
 * controller ray. A text is looked up among the shown elements, Obstacle tells whether a person
 * could use a match, and Find waits for one without an obstacle. Reach then scrolls and aims, and
 * SetPressed presses. World canvases get the ray when that is the input method; otherwise the
 * mouse is used. Failures go through Fail, which adds the visible texts to the error.
 */
#include "support/ui/Viewer.h"

#include "engine/core/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/pointer/Sources.h"
#include "engine/ui/widgets/Hint.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/xr/Xr.h"

namespace support {

using namespace engine;
using namespace engine::ui;

namespace {

// Seconds for which Find keeps looking before it fails.
constexpr double patience = 2;
constexpr float headsetDegrees = 55;  // From straight ahead.

using Elements = std::vector<Ref<Element>>;

Canvas& CanvasOf(const SceneObject& object) {
    return *object.GetComponentInParent<Canvas>(Inactive::Include);
}

bool TakesRay(const Canvas& canvas) {
    return !canvas.IsOnScreen() && Service<PointerInput>().method == PointerInput::Method::Ray;
}

// On a screen canvas a point's x and y are pixels already; on a world canvas the camera projects
// it.
Vec2 PixelOf(const Canvas& canvas, Vec3 point) {
    return canvas.IsOnScreen() ? point.XY() : canvas.MouseCamera()->WorldToScreen(point).XY();
}

bool IsInPicture(const Canvas& canvas, Vec3 point) {
    if (!canvas.IsOnScreen()) {
        const Ref<Camera> camera = canvas.MouseCamera();
        if (!camera || !camera->cullingMask.Contains(canvas.Owner().GetLayer())) return false;
        const float angle = Angle(camera->Owner().Forward(), point - camera->Owner().Position());
        // In a headset a cone replaces the screen's edges: 50 degrees off is in the picture, 60 is
        // not. Without one, a point at 90 degrees or more is refused here, before it is projected,
        // since a point behind the camera has no meaningful pixel.
        if (Xr::IsActive() || angle >= 90) return angle < headsetDegrees;
    }
    return Rect::Between({}, Input::ScreenSize()).Contains(PixelOf(canvas, point));
}

bool IsVisible(const SceneObject& object) {
    const std::optional<Vec3> center = CanvasOf(object).VisibleCenter(object);
    return center && IsInPicture(CanvasOf(object), *center);
}

Elements AllWithText() {
    Elements all;
    for (const Ref<Canvas>& canvas : FindAll<Canvas>()) {
        for (const Ref<Element>& element : canvas->ShownElements()) {
            const auto graphic = element.As<Graphic>();
            // Fully transparent graphics do not count as text; elements that are no Graphic have
            // no color to check.
            if (!Trim(element->ShownText()).empty() && (!graphic || graphic->GetColor().a > 0)) all.push_back(element);
        }
    }
    return all;
}

/// Only the whole name of an icon counts.
bool Reads(Element& element, std::string_view text) {
    return dynamic_cast<ui::Image*>(&element) ? element.ShownText() == text : Contains(element.ShownText(), text);
}

Elements Showing(std::string_view text) {
    Elements exact, partial;
    for (const Ref<Element>& element : AllWithText()) {
        // Exact matches displace partial ones: with "Save" and "Save as" shown, "Save" finds only
        // the first, while "Sav" finds both.
        if (Reads(*element, text)) (Trim(element->ShownText()) == text ? exact : partial).push_back(element);
    }
    return exact.empty() ? partial : exact;
}

/// What takes a press; for a pointer that only `rests` on it, also what explains itself in a bubble.
Ref<SceneObject> ControlOf(Ref<SceneObject> object, bool rests = false) {
    // Climbs from the object itself, so the nearest willing ancestor wins. A label in a button
    // thus leads to the button.
    for (; object; object = object->Parent()) {
        for (const auto& handler : object->GetComponents<PressHandler>()) {
            if (handler->WantsPress()) return object;
        }
        const Ref<ui::Hint> hint = rests ? object->GetComponent<ui::Hint>() : nullptr;
        if (hint && !hint->text.text.empty()) return object;
    }
    return {};
}

/// The scroll view that hides the object, if one does.
Ref<ScrollView> HiddenIn(const SceneObject& object) {
    return CanvasOf(object).VisibleCenter(object) ? nullptr : object.GetComponentInParent<ScrollView>();
}

/// Why a person could not click it; empty if they can.
std::string Obstacle(SceneObject& object, bool rests = false) {
    const Ref<SceneObject> control = ControlOf(object, rests);
    if (!control) return "is not part of a control";
    const auto selectable = control->GetComponent<Selectable>();
    if (selectable && !selectable->IsInteractable()) return "is disabled";
    if (!EventSystem::Current()) return "has no event system";
    const Ref<ScrollView> view = HiddenIn(object);
    // An object that is scrolled out of sight is judged by its scroll view, because Reach can
    // still bring it into view.
    SceneObject& shown = view ? view->Owner() : object;
    if (!IsVisible(shown)) return "is not in the picture";

    Canvas& canvas = CanvasOf(object);
    const Vec3 point = *canvas.VisibleCenter(shown);
    Pointing pointing = Pointing::MouseAt(PixelOf(canvas, point));
    if (TakesRay(canvas)) {
        const std::optional<Ray> ray = Service<PointerInput>().CurrentRay();
        if (!ray) return "cannot be reached without a controller ray";
        // Starts where the ray starts now but points at the target, so this tests whether the ray
        // could hit it before the hand has turned.
        pointing = Pointing::Along({ray->origin, (point - ray->origin).Normalized()});
    } else if (Input::IsCursorLocked()) {
        return "cannot be reached while the cursor is locked";
    }
    const std::vector<Hit> hits = EventSystem::Cast(pointing);
    if (hits.empty()) return "does not catch the pointer";
    // For a hidden object it is enough that the first hit lies in the scroll view. For a shown one
    // the hit must lead to the same control, so a button's own label does not cover the button.
    const bool free = view ? hits[0].object->IsInside(shown) : ControlOf(hits[0].object, rests) == control;
    return free ? "" : "is covered by " + hits[0].object->Label();
}

}  // namespace

// Gives the upright box around the visible corners in pixels, or nothing if the canvas is inactive
// or no part is visible. Corners at (3, 8) and (10, 2) give a box from (3, 2) to (10, 8).
std::optional<Rect> Viewer::ScreenRect(SceneObject& object) {
    Use();
    Canvas& canvas = CanvasOf(object);
    if (!canvas.IsActiveAndEnabled()) return std::nullopt;
    const auto corners = canvas.VisibleCorners(object);
    if (!corners) return std::nullopt;
    Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const Vec3& corner : *corners) {
        const Vec2 pixel = PixelOf(canvas, corner);
        low = {std::min(low.x, pixel.x), std::min(low.y, pixel.y)};
        high = {std::max(high.x, pixel.x), std::max(high.y, pixel.y)};
    }
    return Rect::Between(low, high);
}

namespace {

// Counts the levels to climb from the object until an ancestor holds one of the others. Two
// siblings are 1 step apart; objects without a common ancestor get the largest int and so come
// last.
int StepsToReach(const SceneObject& from, const Elements& others) {
    int steps = 0;
    for (Ref<const SceneObject> above = from; above; above = above->Parent(), ++steps) {
        if (std::ranges::any_of(others, [&](const auto& other) { return other->Owner().IsInside(*above); }))
            return steps;
    }
    return std::numeric_limits<int>::max();
}

Elements Candidates(std::string_view text, std::string_view beside) {
    Elements found = Showing(text);
    if (beside.empty() || found.empty()) return found;
    const Elements marks = Showing(beside);
    // Without the neighbor there is no match at all, which keeps Find waiting until both are
    // shown.
    if (marks.empty()) return {};
    const auto steps = [&](const Ref<Element>& element) { return StepsToReach(element->Owner(), marks); };
    // Nearness is measured in the object tree, not on the screen, and the first of equals wins.
    return {*std::ranges::min_element(found, {}, steps)};
}

}  // namespace

std::vector<std::string> Viewer::VisibleTexts() {
    Use();
    std::vector<std::string> texts;
    for (const Ref<Element>& element : AllWithText()) {
        if (IsVisible(element->Owner())) texts.push_back(element->ShownText());
    }
    return texts;
}

std::vector<std::string> Viewer::CutOffTexts() {
    Use();
    std::vector<std::string> texts;
    for (const Ref<Element>& element : AllWithText()) {
        const auto label = element.As<Text>();
        if (label && label->IsCutOff() && IsVisible(label->Owner())) texts.push_back(label->ShownText());
    }
    return texts;
}

bool Viewer::Sees(std::string_view text) {
    Use();
    return std::ranges::any_of(AllWithText(), [&](const Ref<Element>& element) {
        return Reads(*element, text) && IsVisible(element->Owner());
    });
}

void Viewer::WaitForText(std::string_view text, double seconds) {
    if (!WaitUntil([&] { return Sees(text); }, seconds)) Fail(fmt::format("\"{}\" did not appear", text));
}

void Viewer::WaitUntilGone(std::string_view text, double seconds) {
    if (!WaitUntil([&] { return !Sees(text); }, seconds)) Fail(fmt::format("\"{}\" did not go away", text));
}

// Never returns, so callers can go on to use what they have just checked.
void Viewer::Fail(std::string_view problem) {
    throw Error("{}. Visible: {}", problem, Join(VisibleTexts(), " | "));
}

Ref<SceneObject> Viewer::Find(std::string_view text, std::string_view beside, bool rests) {
    Ref<SceneObject> usable;
    std::string obstacle;
    const auto look = [&] {
        obstacle = "is not shown";
        for (const Ref<Element>& element : Candidates(text, beside)) {
            obstacle = Obstacle(element->Owner(), rests);
            // Also set for an obstructed candidate, but returned only after a try that found no
            // obstacle. On a timeout the last candidate's obstacle is the one reported.
            usable = element->Owner();
            if (obstacle.empty()) return true;
        }
        return false;
    };
    if (!WaitUntil(look, patience)) Fail(fmt::format("\"{}\" {}", text, obstacle));
    return usable;
}

void Viewer::Hover(std::string_view text, std::string_view beside) {
    Reach(*Find(text, beside, true), true);
}

void Viewer::Click(std::string_view text, std::string_view beside) {
    Click(*Find(text, beside));
}

void Viewer::Click(SceneObject& control) {
    Use();
    // Decided once, so that press and release go to the same device even if the press changes the
    // interface.
    const bool byRay = TakesRay(CanvasOf(control));
    Reach(control);
    SetPressed(byRay, true);
    SetPressed(byRay, false);
}

void Viewer::Reach(SceneObject& target, bool rests) {
    const Ref<SceneObject> object = target;
    const auto check = [&] {
        if (const std::string obstacle = Obstacle(*object, rests); !obstacle.empty())
            Fail(object->Label() + " " + obstacle);
    };
    // Checked before and after, since scrolling and aiming let frames pass in which the target may
    // move, become disabled or be covered. The second check also sees the object itself where the
    // first may have seen only its scroll view.
    check();
    ScrollTo(*object);
    Aim(CanvasOf(*object), [&] { return CanvasOf(*object).VisibleCenter(*object).value_or(object->Position()); });
    check();
}

void Viewer::ScrollTo(SceneObject& object) {
    Canvas& canvas = CanvasOf(object);
    for (int turn = 0; const Ref<ScrollView> view = HiddenIn(object); ++turn) {
        if (turn == 200) Fail(object.Label() + " cannot be scrolled to");
        const Vec3 at = view->Owner().InverseTransformPoint(object.Position());
        // The content moves opposite to where the object lies. For one below, at.y is negative and
        // way is (0, 1): a ray drags the content up, and the wheel gets 0 - 1 = -1.
        const Vec2 way = view->vertical ? Vec2{0, -Sign(at.y)} : Vec2{-Sign(at.x), 0};
        if (TakesRay(canvas)) {
            // From the center, 0.45 of the size stays just inside the view's edge at 0.5.
            Drag(view->Owner(), way * view->Size() * 0.45f);
        } else {
            Aim(canvas, [&] { return canvas.VisibleCenter(view->Owner()).value(); });
            Scroll(way.x - way.y);
        }
    }
}

void Viewer::Drag(SceneObject& object, Vec2 by, double seconds) {
    Use();
    Canvas& canvas = CanvasOf(object);
    const bool byRay = TakesRay(canvas);
    if (!IsVisible(object)) Fail(object.Label() + " is not in the picture");
    const Vec3 start = *canvas.VisibleCenter(object);
    // The offset is in canvas units, so the canvas's transform gives it scale and rotation. Both
    // ends are fixed before the press, because the object may move along with the drag.
    const Vec3 end = start + canvas.ToWorld().TransformVector({by.x, by.y, 0});
    Aim(canvas, [&] { return start; });
    SetPressed(byRay, true);
    Aim(canvas, [&] { return end; }, seconds);
    Wait(seconds);  // Comes to rest, so that nothing is flung.
    SetPressed(byRay, false);
}

// The mouse goes there in one move. The ray is corrected in turns, because turning the hand can
// also shift the ray's origin; the point is asked for anew each time, so a moving target is
// followed.
void Viewer::Aim(Canvas& canvas, const std::function<Vec3()>& point, double seconds) {
    if (!TakesRay(canvas)) return MoveMouse(PixelOf(canvas, point()), seconds);
    for (int attempt = 0; attempt < 30; ++attempt) {
        const Ray ray = Service<PointerInput>().CurrentRay().value();
        const Vec3 wanted = point() - ray.origin;
        if (Angle(ray.direction, wanted) < 0.1f) return;
        const Pose hand = HandPose(PointingHand());
        // Only the first turn takes the given time; the corrections after it are immediate.
        PlaceHand(PointingHand(), {hand.position, Quat::FromTo(ray.direction, wanted) * hand.rotation},
                  std::exchange(seconds, 0));
        // The ray must reflect the new pose before the next turn measures it.
        Step(2);
    }
}

HandSide Viewer::PointingHand() {
    const std::optional<Ray> ray = Service<PointerInput>().CurrentRay();
    const auto away = [&](HandSide side) { return Distance(HandPose(side).position, ray->origin); };
    // The hand nearer to the ray's origin is the pointing one; without a ray, or at equal
    // distance, it is the right.
    return ray && away(HandSide::Left) < away(HandSide::Right) ? HandSide::Left : HandSide::Right;
}

void Viewer::SetPressed(bool byRay, bool pressed) {
    if (!byRay) return pressed ? Hold(MouseButton::Left) : Release(MouseButton::Left);
    pressed ? Hold(PointingHand(), DeviceButton::Trigger) : Release(PointingHand(), DeviceButton::Trigger);
    Step();  // The ray is read in the frame after it was set.
}

void Viewer::Fill(std::string_view field, std::string_view text) {
    const Ref<SceneObject> object = Find(field, {});
    const bool byRay = TakesRay(CanvasOf(*object));
    Click(*object);
    if (byRay) {
        const auto keyboard = FindFirst<VirtualKeyboard>();
        if (!keyboard) Fail("No keyboard has opened");
        // The length is read once, before the first key: a text of three letters gets three
        // presses.
        for (size_t left = Utf8::Length(keyboard->GetText()); left > 0; --left) Click("backspace");
        TypeInWorld(text);
        // Takes the OK nearest to the space bar, so that another OK in the scene is not clicked.
        return Click("OK", "space_bar");
    }
    // The field may pass the focus on to a prompt.
    Wait(0.1);
    if (!EventSystem::Current()->Selected().As<TextField>()) Fail(fmt::format("\"{}\" is no text field", field));
    // Selects the old text so that typing replaces it. An empty text types nothing, hence the
    // backspace.
    Hold(Key::LeftControl);
    Press(Key::A);
    Release(Key::LeftControl);
    text.empty() ? Press(Key::Backspace) : Type(text);
}

void Viewer::TypeInWorld(std::string_view text) {
    Use();
    const auto keyboard = FindFirst<VirtualKeyboard>();
    if (!keyboard) Fail("No keyboard is open");
    const auto press = [&](std::string_view label) {
        for (const Ref<Element>& element : keyboard->keys->GetComponentsInChildren<Element>()) {
            // The whole label must match, unlike in Sees, or "a" would also find "abc".
            if (element->ShownText() != label) continue;
            Click(element->Owner());
            return true;
        }
        return false;
    };
    for (const char32_t letter : Utf8::Decode(text)) {
        const std::string label = letter == ' ' ? "space_bar" : Utf8::Encode({&letter, 1});
        // Tries the page that is open, then the letters, then capitals, then symbols. For "A" on a
        // page of small letters the first tries fail, "arrow_upward" is pressed, and "A" is looked
        // for again. A page stays open for the next letter unless the keyboard itself changes it.
        if (press(label) || (press("abc") && press(label))) continue;
        if (ToLower(label) != label && press("arrow_upward") && press(label)) continue;
        if (!(press("?!#") && press(label))) Fail(fmt::format("The keyboard has no \"{}\"", label));
    }
}

}  // namespace support
