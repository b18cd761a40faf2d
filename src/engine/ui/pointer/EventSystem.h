#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/pointer/Pointer.h"

namespace engine::ui {

class PointerTracker;
class Selectable;

/// Carries the pointers and the keyboard to the canvases, before the frame steps. A scene needs one; of several, the
/// oldest enabled one works. The mouse does nothing while the cursor is locked.
class EventSystem final : public Component {
public:
    static Ref<EventSystem> Current();

    /// Everything that a pointer would meet, the topmost first: screen canvases, then the world by order and distance.
    static std::vector<Hit> Cast(const Pointing& pointing);
    static std::vector<Hit> CastAt(Vec2 screenPosition) { return Cast(Pointing::MouseAt(screenPosition)); }
    /// Whether a canvas catches the mouse. False without an event system.
    static bool IsMouseOverUi();
    /// What the controller ray points at, for drawing it that far.
    static Hit RayTarget();

    /// The control that has the keyboard, if any.
    Ref<Selectable> Selected() const { return selected; }
    /// An empty one takes the focus away.
    void SetSelected(Ref<Selectable> control) { Focus(control, true); }

private:
    friend class PointerTracker;

    void OnEnable() override;
    void OnDisable() override;

    void Process();
    void TrackMouse();
    void TrackRay();
    void TrackFingers();
    void PassKeys();
    void Focus(Ref<Selectable> control, bool byKeyboard);
    void FocusNext(int direction);
    PointerTracker& TrackerOf(int pointerId);

    std::map<int, Shared<PointerTracker>> trackers;
    Ref<Selectable> selected;
    SubscriptionId inputStep = 0;
};

}  // namespace engine::ui
