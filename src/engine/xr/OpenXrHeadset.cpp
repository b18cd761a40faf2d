/*
 * Runs a stay in VR on an OpenXR runtime: constructing a Session connects, and destroying it
 * leaves. In each frame Track handles pending events, begins a frame and reads the poses, and Show
 * then ends that frame. The optional frame state links the two and tells whether a frame is still
 * open. Before Start only Stop and SetsPace may be called, as the other methods use the session
 * pointer unchecked.
 */
#include "engine/xr/OpenXrHeadset.h"

#include <algorithm>
#include <cmath>

#include "engine/xr/openxr/Controllers.h"
#include "engine/xr/openxr/Display.h"

namespace engine::openxr {
namespace {

/// Where the floor is taken to be when the runtime does not know.
constexpr float assumedEyeHeight = 1.6f;

/// One stay in VR, from connecting to the runtime until leaving it.
class Session {
public:
    bool Track(Tracking& tracking) {
        // A frame that was never shown is closed without a picture first, since OpenXR wants each
        // begun frame ended before the next.
        if (frame) Show(nullptr);
        if (!HandleEvents()) return false;
        // Until the runtime reports the session ready, there is no frame to wait for. Nothing is
        // tracked then, but the user has not left VR.
        if (!running) {
            tracking.head.tracked = false;
            tracking.hands = {};
            return true;
        }
        BeginFrame();
        // Poses are asked for at the time when the picture will be seen, not for now.
        Locate(head, floor, frame->predictedDisplayTime, tracking.head);
        headPose = tracking.head.pose;
        controllers.Read(floor, frame->predictedDisplayTime, tracking);
        tracking.refreshRate = RefreshRate();
        return true;
    }

    void Show(const Headset::DrawEye& draw) {
        // The frame is taken out before anything is drawn, so that it no longer counts as open if
        // drawing throws.
        const auto open = std::exchange(frame, std::nullopt);
        if (!open) return;
        // A frame must be ended even when the runtime wants no picture or there is nothing to draw
        // with.
        if (open->shouldRender && draw)
            display.Show(floor, open->predictedDisplayTime, headPose, draw);
        else
            display.ShowNothing(open->predictedDisplayTime);
    }

    const std::string& Name() const { return instance.SystemName(); }
    bool IsRunning() const { return running; }

    void Vibrate(HandSide side, float amplitude, float seconds) const {
        if (running) controllers.Vibrate(side, amplitude, seconds);
    }

private:
    XrSpace CreateSpace(XrReferenceSpaceType type, float height = 0) const {
        const XrReferenceSpaceCreateInfo info{
            XR_TYPE_REFERENCE_SPACE_CREATE_INFO, nullptr, type, {origin.orientation, {0, height, 0}}};
        XrSpace space = XR_NULL_HANDLE;
        ORVANE_XR(xrCreateReferenceSpace, session.get(), &info, &space);
        return space;
    }

    XrSpace CreateFloor() const {
        const auto offered = List<XrReferenceSpaceType>("xrEnumerateReferenceSpaces", [&](auto... list) {
            return xrEnumerateReferenceSpaces(session.get(), list...);
        });
        if (std::ranges::count(offered, XR_REFERENCE_SPACE_TYPE_STAGE))
            return CreateSpace(XR_REFERENCE_SPACE_TYPE_STAGE);
        // The local space starts at about head height instead of on the floor. Its origin is moved
        // 1.6 m down, so a head at the starting height reads y = 1.6.
        return CreateSpace(XR_REFERENCE_SPACE_TYPE_LOCAL, -assumedEyeHeight);
    }

    bool HandleEvents() {
        while (true) {
            // Each poll needs a buffer with its type set afresh, because the previous event has
            // overwritten it.
            auto event = Blank<XrEventDataBuffer>(XR_TYPE_EVENT_DATA_BUFFER);
            if (ORVANE_XR(xrPollEvent, instance.Handle(), &event) == XR_EVENT_UNAVAILABLE) return true;
            if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) return false;
            if (event.type == XR_TYPE_EVENT_DATA_INTERACTION_PROFILE_CHANGED) controllers.Identify();
            if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED &&
                !Enter(reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state))
                return false;
        }
    }

    // Returns false when VR is over. Stopping alone is not the end: the session may become ready
    // again and is then begun anew.
    bool Enter(XrSessionState state) {
        if (state == XR_SESSION_STATE_READY) {
            const XrSessionBeginInfo info{XR_TYPE_SESSION_BEGIN_INFO, nullptr,
                                          XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO};
            ORVANE_XR(xrBeginSession, session.get(), &info);
            running = true;
        } else if (state == XR_SESSION_STATE_STOPPING) {
            ORVANE_XR(xrEndSession, session.get());
            running = false;
        }
        return state != XR_SESSION_STATE_EXITING && state != XR_SESSION_STATE_LOSS_PENDING;
    }

    void BeginFrame() {
        const XrFrameWaitInfo wait{XR_TYPE_FRAME_WAIT_INFO, nullptr};
        const XrFrameBeginInfo begin{XR_TYPE_FRAME_BEGIN_INFO, nullptr};
        auto state = Blank<XrFrameState>(XR_TYPE_FRAME_STATE);
        // The wait blocks until the runtime wants the next frame, and must come before the begin.
        // The state is stored only after both, so that an error in either leaves no frame to
        // close.
        ORVANE_XR(xrWaitFrame, session.get(), &wait, &state);
        ORVANE_XR(xrBeginFrame, session.get(), &begin);
        frame = state;
    }

    float RefreshRate() const {
        float rate = 0;
        if (getRefreshRate && XR_SUCCEEDED(getRefreshRate(session.get(), &rate))) return rate;
        // Without a reported rate it follows from the frame period in nanoseconds: 11111111 gives
        // 90 Hz. This reads the open frame, so it must come after BeginFrame.
        const auto period = static_cast<float>(frame->predictedDisplayPeriod);
        return period > 0 ? std::round(1e9f / period) : 0;
    }

    // The order of these members matters: the session needs the instance, and the spaces,
    // controllers and display need the session. Destruction runs in reverse, and the two spaces,
    // being plain handles, go with their session.
    Instance instance;
    Owned<XrSession, xrDestroySession> session = CreateSession(instance);
    XrSpace floor = CreateFloor();
    XrSpace head = CreateSpace(XR_REFERENCE_SPACE_TYPE_VIEW);
    Controllers controllers{instance, session.get()};
    Display display{instance, session.get()};
    PFN_xrGetDisplayRefreshRateFB getRefreshRate =
        instance.Has(XR_FB_DISPLAY_REFRESH_RATE_EXTENSION_NAME)
            ? instance.Find<PFN_xrGetDisplayRefreshRateFB>("xrGetDisplayRefreshRateFB")
            : nullptr;
    bool running = false;
    std::optional<XrFrameState> frame;  ///< Set from the beginning of a frame to its end.
    // Kept from Track so that Show draws with the head pose that was reported for the same frame.
    Pose headPose;
};

class OpenXrHeadset final : public Headset {
public:
    void Start() override { session = std::make_unique<Session>(); }
    void Stop() override { session.reset(); }
    std::string Name() const override { return session->Name(); }
    bool Track(Tracking& tracking) override { return session->Track(tracking); }
    void Show(const DrawEye& draw) override { session->Show(draw); }
    // False before Start and while the session is not running, when Track returns without waiting
    // and something else must set the pace.
    bool SetsPace() const override { return session && session->IsRunning(); }
    void Vibrate(HandSide side, float amplitude, float seconds) override { session->Vibrate(side, amplitude, seconds); }

private:
    std::unique_ptr<Session> session;
};

}  // namespace
}  // namespace engine::openxr

std::unique_ptr<engine::Headset> engine::MakeOpenXrHeadset() {
    return std::make_unique<openxr::OpenXrHeadset>();
}
