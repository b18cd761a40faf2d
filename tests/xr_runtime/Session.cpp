/*
 * Runs the session's life and answers where the head and hands are. Requirements must be asked for
 * before a session is created, and it can begin only once PollEvent has delivered READY. Creating,
 * beginning and ending a session queue the states that follow, and PollEvent hands them out later.
 * Spaces are list entries in Live() that store just a kind, a hand and an action; their poses are
 * taken from Script() at the time of each call.
 */
#include "Objects.h"

#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

namespace xr_runtime {

// Turns a pose relative to the floor into one relative to the base. The origin at eye level lies
// 1.6 above the floor, so a head at height 1.6 comes out at 0 there and stays at 1.6 in a Floor
// space.
XrPosef PoseIn(XrSpace base, XrPosef onFloor) {
    if (reinterpret_cast<Space*>(base)->kind == Space::Kind::EyeLevel) onFloor.position.y -= 1.6f;
    return onFloor;
}

namespace {

XrResult GetOpenGLGraphicsRequirementsKHR(XrInstance, XrSystemId, XrGraphicsRequirementsOpenGLKHR* requirements) {
    requirements->minApiVersionSupported = XR_MAKE_VERSION(4, 3, 0);
    requirements->maxApiVersionSupported = XR_MAKE_VERSION(4, 6, 0);
    // CreateSession refuses to work until this is set.
    Live().requirementsAsked = true;
    return XR_SUCCESS;
}

XrResult CreateSession(XrInstance, const XrSessionCreateInfo* info, XrSession* session) {
    if (!Live().requirementsAsked)
        return Complain(XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING, "session before graphics requirements");
    // Only the presence of a chained structure is checked, not what kind of graphics binding it
    // is.
    if (!info->next) return Complain(XR_ERROR_GRAPHICS_DEVICE_INVALID, "session without a graphics binding");
    *session = reinterpret_cast<XrSession>(&Live().session);
    Script().sessionLost = false;
    // Replaces whatever was queued. Nothing takes effect until the application polls.
    Script().pendingStates = {XR_SESSION_STATE_IDLE, XR_SESSION_STATE_READY};
    return XR_SUCCESS;
}

XrResult DestroySession(XrSession) {
    Live().running = false;
    Script().state = XR_SESSION_STATE_UNKNOWN;
    // States still queued belong to the session that ends here and must not reach the next one.
    Script().pendingStates.clear();
    return XR_SUCCESS;
}

XrResult BeginSession(XrSession, const XrSessionBeginInfo*) {
    if (Script().state != XR_SESSION_STATE_READY) return Complain(XR_ERROR_SESSION_NOT_READY, "begun while not ready");
    Live().running = true;
    // Takes the session on to focus in three polls; input and hand poses stay inactive until the
    // last of them.
    Script().pendingStates = {XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_FOCUSED};
    // The event follows once these states are delivered and action sets are attached.
    Script().profileChanged = true;
    return XR_SUCCESS;
}

XrResult EndSession(XrSession) {
    if (Script().state != XR_SESSION_STATE_STOPPING)
        return Complain(XR_ERROR_SESSION_NOT_STOPPING, "ended while not stopping");
    // Frame flags are cleared too, or a frame left open would count against the session's next
    // run.
    Live().running = Live().frameWaited = Live().frameBegun = false;
    // Goes to the front, ahead of states the test has already queued: with EXITING waiting, the
    // application gets IDLE and then EXITING.
    Script().pendingStates.push_front(XR_SESSION_STATE_IDLE);
    return XR_SUCCESS;
}

XrResult EnumerateReferenceSpaces(XrSession, uint32_t capacity, uint32_t* count, XrReferenceSpaceType* out) {
    constexpr std::array types{XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL,
                               XR_REFERENCE_SPACE_TYPE_STAGE};
    // Stage stands last in the array, so a size of 2 leaves out just that one.
    return Enumerate(Script().hasStage ? 3 : 2, capacity, count, out, [&](auto& type, size_t i) { type = types[i]; });
}

XrResult CreateReferenceSpace(XrSession, const XrReferenceSpaceCreateInfo* info, XrSpace* space) {
    // Stands for a view space, as neither branch below changes it then.
    auto kind = Space::Kind::Head;
    if (info->referenceSpaceType == XR_REFERENCE_SPACE_TYPE_STAGE) {
        if (!Script().hasStage) return Complain(XR_ERROR_REFERENCE_SPACE_UNSUPPORTED, "no stage is offered");
        kind = Space::Kind::Floor;
    } else if (info->referenceSpaceType == XR_REFERENCE_SPACE_TYPE_LOCAL) {
        // A local space moved down by 1.6 has its origin on the floor. The comparison is exact, so
        // the caller has to pass the float -1.6f itself; another offset is dropped and the space
        // stays at eye level.
        kind = info->poseInReferenceSpace.position.y == -1.6f ? Space::Kind::Floor : Space::Kind::EyeLevel;
    }
    *space = reinterpret_cast<XrSpace>(&Live().spaces.emplace_back(Space{kind}));
    return XR_SUCCESS;
}

XrResult DestroySpace(XrSpace) {
    return XR_SUCCESS;
}

// Gives the scripted pose as it is now. The time must be positive but is not used to predict any
// motion.
XrResult LocateSpace(XrSpace handle, XrSpace base, XrTime time, XrSpaceLocation* location) {
    if (time <= 0) return Complain(XR_ERROR_TIME_INVALID, "space located without a time");
    const Space& space = *reinterpret_cast<Space*>(handle);
    // Starts from the head, with tracked true and velocities zero by default; a hand space
    // replaces all of it.
    TestRuntime::Hand tracked{.pose = Script().head};
    if (space.kind == Space::Kind::Hand) {
        tracked = Script().hands[space.hand];
        // A hand needs the test's own tracked flag, a focused session and a binding of this action
        // on a connected controller. If one is lacking, the flags below become 0.
        tracked.tracked &= Script().state == XR_SESSION_STATE_FOCUSED && FindBinding(space.action, space.hand);
    }
    constexpr XrSpaceLocationFlags known =
        XR_SPACE_LOCATION_ORIENTATION_VALID_BIT | XR_SPACE_LOCATION_POSITION_VALID_BIT |
        XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT | XR_SPACE_LOCATION_POSITION_TRACKED_BIT;
    location->locationFlags = tracked.tracked ? known : 0;
    // The empty pose has a quaternion of zeros, which is no rotation at all, so callers must look
    // at the flags first.
    location->pose = tracked.tracked ? PoseIn(base, tracked.pose) : XrPosef{};
    // Whatever is chained here is taken to be an XrSpaceVelocity, so callers must chain nothing
    // else.
    if (auto* velocity = static_cast<XrSpaceVelocity*>(location->next)) {
        velocity->velocityFlags =
            tracked.tracked ? XR_SPACE_VELOCITY_LINEAR_VALID_BIT | XR_SPACE_VELOCITY_ANGULAR_VALID_BIT : 0;
        velocity->linearVelocity = tracked.velocity;
        velocity->angularVelocity = tracked.angularVelocity;
    }
    return XR_SUCCESS;
}

XrResult GetDisplayRefreshRateFB(XrSession, float* rate) {
    *rate = refreshRate;
    return XR_SUCCESS;
}

}  // namespace

// Merged into the lookup table of GetInstanceProcAddr. PoseIn is not listed, being a helper that
// LocateViews shares.
Functions SessionFunctions() {
    return {XR_RUNTIME_FUNCTION(GetOpenGLGraphicsRequirementsKHR),
            XR_RUNTIME_FUNCTION(CreateSession),
            XR_RUNTIME_FUNCTION(DestroySession),
            XR_RUNTIME_FUNCTION(BeginSession),
            XR_RUNTIME_FUNCTION(EndSession),
            XR_RUNTIME_FUNCTION(EnumerateReferenceSpaces),
            XR_RUNTIME_FUNCTION(CreateReferenceSpace),
            XR_RUNTIME_FUNCTION(DestroySpace),
            XR_RUNTIME_FUNCTION(LocateSpace),
            XR_RUNTIME_FUNCTION(GetDisplayRefreshRateFB)};
}

}  // namespace xr_runtime
