#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/render/Renderer.h"
#include "engine/xr/Feedback.h"
#include "presence/rig/HardwareRig.h"

namespace XR::Shared::Touch {

class Toucher;

/// A button that fingers press by touching it, as a push button or a toggle. A touch within
/// `timeBetweenTouchTrigger` of the last one is held back, and so is the end of such a contact.
class Touchable : public NetworkComponent {
public:
    static void Describe(engine::Type<Touchable>& type);

    void OnTouchStart(Toucher& toucher) { Register(toucher); }
    void OnTouchStay(Toucher& toucher) { Register(toucher); }
    void OnTouchEnd(Toucher& toucher);
    void CheckTouchers();
    bool TryTouch();
    bool TryUnTouch();
    bool TryInstantTouch();
    void OnTouch();
    void OnUnTouch();
    void SetButtonStatus(bool status);
    void UpdateButton();

    engine::Shared<Material> touchMaterial, materialAtStart;
    bool isToggleButton = false;
    Ref<Renderer> meshRenderer;
    Ref<Feedback> feedback;
    float timeBetweenTouchTrigger = 0.3f, timeBetweenUnTouchTrigger = 0.3f;                          ///< Seconds.
    float lastTouchTime = 0, timeSinceLastTouch = 0, lastUnTouchTime = 0, timeSinceLastUnTouch = 0;  ///< Seconds.
    bool IsIncontact = false;
    bool buttonStatus = false;           ///< On.
    std::string Type = "OnTouchButton";  ///< The sound of a touch.
    bool playSoundWhenTouched = true, playHapticWhenTouched = true;
    SceneEvent<> onTouch, onUnTouch;
    std::vector<Ref<Toucher>> touchers;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnNetworkTick() override { CheckTouchers(); }

    void Register(Toucher& toucher);
    void AfterChange();
};

/// A finger's trigger volume that presses touchables.
class Toucher : public Component {
public:
    static void Describe(Type<Toucher>& type);

    Ref<Rig::HardwareHand> hardwareHand;

private:
    void OnCreate() override { hardwareHand = GetComponentInParent<Rig::HardwareHand>(Inactive::Include); }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace XR::Shared::Touch
