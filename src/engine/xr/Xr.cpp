/*
 * Runs VR from two hooks of the main loop: polling the devices moves the headset's report into the
 * device records, and the render phase has the headset draw the eyes. Both steps go through
 * `Attempt`, which ends VR when the headset throws an `Error` or reports that it is over. The
 * head's record lives from `Start` to `Stop`, while those of the hands come and go with the
 * reports.
 */
#include "engine/xr/Xr.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Engine.h"

namespace engine {

Xr::Xr() {
    Input::OnPollDevices().Subscribe(this, &Xr::Track);
    Engine::Current().On(Phase::Render, this, &Xr::Show);
}

Xr::~Xr() {
    if (headset) headset->Stop();
}

bool Xr::Start() {
    Xr& xr = Get();
    if (xr.headset) return true;
    try {
        Headset* headset = FindService<Headset>();
        if (!headset) throw Error("none was asked for");
        headset->Start();
        // Set only after the headset's own `Start` has returned: one that throws leaves VR
        // inactive, and a later call may try again.
        xr.headset = headset;
    } catch (const Error& error) {
        Log::Info("No headset is used: {}", error.what());
        return false;
    }
    xr.head =
        std::make_shared<DeviceRecord>(xr.headset->Name(), DeviceTraits::HeadMounted | DeviceTraits::TrackedDevice);
    Input::Connect(xr.head);
    return true;
}

void Xr::Stop() {
    Xr& xr = Get();
    if (!xr.headset) return;
    // The pointer is cleared before the headset stops, so a nested call of `Stop` returns at once.
    std::exchange(xr.headset, nullptr)->Stop();
    xr.tracking = {};
    xr.head = nullptr;
    xr.hands = {};
}

void Xr::Track() {
    Attempt([this] { return headset->Track(tracking); });
    // If the step above ended VR, `head` is null and `tracking` is empty by now, so both hands are
    // cleared and no event is raised.
    if (head) head->state = tracking.head;
    UpdateHand(HandSide::Left);
    UpdateHand(HandSide::Right);
    if (headset) tracked.Raise();
}

void Xr::Show() {
    mirrored = false;
    Attempt([this] {
        headset->Show([this](const EyeRequest& eye) { Guarded(nullptr, [&] { DrawEye(eye); }); });
        return true;
    });
}

void Xr::DrawEye(const EyeRequest& eye) {
    Service<Graphics>().DrawEye({.offset = eye.fromHead,
                                 .field = {eye.left, eye.right, eye.bottom, eye.top},
                                 .texture = eye.texture,
                                 .width = eye.width,
                                 .height = eye.height,
                                 .mirrorToScreen = eye.side == HandSide::Left});
    mirrored = true;
}

void Xr::UpdateHand(HandSide side) {
    const auto& reported = tracking.hands[static_cast<std::size_t>(side)];
    auto& device = hands[static_cast<std::size_t>(side)];
    if (!reported) {
        device = nullptr;
    } else if (device && device->name == reported->name) {
        device->state = reported->state;
    } else {
        using enum DeviceTraits;
        const auto traits = HeldInHand | TrackedDevice | Controller | (side == HandSide::Left ? Left : Right);
        const auto vibrate = [this, side](float amplitude, float seconds) {
            Guarded(nullptr, [&] { headset->Vibrate(side, amplitude, seconds); });
        };
        // A report under another name gets a new record instead of a renamed one.
        device = std::make_shared<DeviceRecord>(reported->name, traits, reported->state, vibrate);
        Input::Connect(device);
    }
}

void Xr::Attempt(const std::function<bool()>& step) {
    if (!headset) return;
    try {
        if (step()) return;
        Log::Info("The headset has left VR");
    } catch (const Error& error) {
        Log::Error("The headset failed: {}", error.what());
    }
    // Stops first, so that whoever hears `lost` finds VR inactive and may call `Start` again.
    Stop();
    Guarded(nullptr, [this] { lost.Raise(); });
}

}  // namespace engine
