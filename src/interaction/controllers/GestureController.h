#pragma once

#include "interaction/controllers/TOV_Controller.h"

namespace engine {
class Animator;
}

namespace Tavorin {

/// Poses a hand model through the animator's weights "Idle", "Point", "Grab", "FlipSwitch" and "Flat".
class GestureController : public Component {
public:
    enum class GESTURE { IDLE, GRAB, POINT, FLAT_HAND, FLIP_SWITCH };

    static void Describe(Type<GestureController>& type);

    /// The hand falls back to `IDLE` unless the gesture is asked for again within 0.1 s.
    void SetGesture(GESTURE gesture);
    GESTURE GetGesture() const { return targetGesture; }

    Ref<Animator> animator;
    Ref<TOV_Controller> controller;                 ///< By default the one on this object or an ancestor.
    Ref<GestureController> avatarGestureContoller;  ///< Receives every gesture that is set here.
    float closeFactor = 0.5f;                       ///< How far the idle hand closes at full trigger or grip.
    Ref<SceneObject> pointCursor;                   ///< Shown while pointing.
    GESTURE targetGesture = GESTURE::IDLE;
    GESTURE currentGesture = GESTURE::IDLE;  ///< The one reached at the end of the last blend.
    float grabValue = 0;                     ///< How far the hand is closed, 0 to 1.

private:
    static constexpr float FALLBACK_DELAY = 0.1f;  ///< Seconds.

    void OnStart() override;
    void OnFrame() override;

    float Closure() const;
    void Blend();

    double setGestureTime = 0, setGestureTimeLastRetrigger = 0;  ///< Seconds of game time.
};

/// A trigger volume that asks an empty hand inside it for a gesture.
class GestureZone : public Component {
public:
    static void Describe(Type<GestureZone>& type);

    GestureController::GESTURE gesture = GestureController::GESTURE::IDLE;
    bool enableOnlyWithIndexFinger = false;

private:
    /// The hand that a collider inside belongs to, as found the last time that nothing in its tree has changed since.
    struct Visitor {
        std::uint64_t collider;
        Ref<SceneObject> root;
        std::uint64_t revision;
        Ref<GestureController> hand;
    };

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDestroy() override;
    /// Scenery stays in the zone for good, so the search up its tree is done again only after that tree changed.
    Ref<GestureController> HandOf(const Collider& other);

    Ref<GestureController> gestureController;
    std::vector<Visitor> visitors;
    static constexpr std::size_t maxVisitors = 64;  ///< Those that left unseen, disabled or destroyed, are dropped.
};

}  // namespace Tavorin
