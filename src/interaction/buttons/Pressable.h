#pragma once

#include "interaction/Interactable.h"

namespace Tavorin {

/// A push button that follows a finger along its axis, or a mouse click, and springs back.
class Pressable : public Interactable {
public:
    static void Describe(Type<Pressable>& type);

    bool IsButtonPressed() const { return isButtonPressed; }
    /// A change raises `OnButtonPressed` or `OnButtonReleased`; the button does not move.
    void SetIsButtonPressed(bool value);
    bool ButtonIsLockedOnPressedState() const { return buttonIsLockedOnPressedState; }
    void LockInPressedState();
    void ReleaseFromLockedState();

    /// Takes the present position as the released one.
    void SetProperties();
    Vec3 LocalStartPos() const { return localStartPos; }
    Vec3 LocalEndPos() const { return localEndPos; }

    Vec3 pressAxis = Vec3::forward;  ///< In the button's own space.
    float pressDepth = 0;            ///< In the parent's units. Without it no finger can press.
    bool onlyUseIndexFinger = false;
    bool lockAtPressedState = false;
    LayerMask layerMask;  ///< Of the fingers. Without it no finger can press.
    SceneEvent<> OnButtonPressed, OnButtonReleased;

protected:
    void OnCreate() override;
    void OnFrame() override { BehaviourOnTouch(); }
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    void BehaviourOnTouch();
    void OnButtonTouched(SceneObject& objectOnTouch, Vec3 closestPointOnColl);
    void OnTouchExited();
    Vec3 GetTargetPositionOnAxis() const;
    void CheckForPressedState();
    void SpringBack();
    Routine SpringRoutine();
    Vec3 InParentSpace(Vec3 worldPoint) const;

    Vec3 localPressDirection, localStartPos, localEndPos, localOffsetOnPressDirection;
    bool buttonIsLockedOnPressedState = false, isButtonPressed = false;
    Ref<SceneObject> touchingGO;
    RoutineHandle springRoutine;
};

}  // namespace Tavorin
