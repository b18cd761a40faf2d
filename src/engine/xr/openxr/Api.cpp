/*
 * Turns failed OpenXR results into errors that name them, and reads where a space is into a
 * `DeviceState`.
 */
#include "engine/xr/openxr/Api.h"

#include <openxr/openxr_reflection.h>

#include "engine/core/Error.h"

namespace engine::openxr {
namespace {

std::string NameOf(XrResult result) {
// The reflection header applies this to each result it lists, which makes a chain of comparisons;
// a code outside the list comes out as its number.
#define ORVANE_XR_NAME(name, value) \
    if (result == name) return #name;
    XR_LIST_ENUM_XrResult(ORVANE_XR_NAME);
    return std::to_string(result);
}

}  // namespace

XrResult Check(XrResult result, const char* call) {
    if (XR_FAILED(result)) throw Error("{} failed: {}", call, NameOf(result));
    return result;
}

void Locate(XrSpace space, XrSpace floor, XrTime time, DeviceState& state) {
    auto speed = Blank<XrSpaceVelocity>(XR_TYPE_SPACE_VELOCITY);
    auto place = Blank<XrSpaceLocation>(XR_TYPE_SPACE_LOCATION);
    // Chained on, so that the one call below fills in the velocities too.
    place.next = &speed;
    ORVANE_XR(xrLocateSpace, space, floor, time, &place);

    state.tracked = place.locationFlags & XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;
    if (state.tracked) state.pose.rotation = ToRotation(place.pose.orientation);
    if (place.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT) state.pose.position = ToPoint(place.pose.position);
    // Unlike the pose, velocities that are not valid fall back to zero.
    state.velocity = speed.velocityFlags & XR_SPACE_VELOCITY_LINEAR_VALID_BIT ? ToPoint(speed.linearVelocity) : Vec3{};
    state.angularVelocity =
        speed.velocityFlags & XR_SPACE_VELOCITY_ANGULAR_VALID_BIT ? ToSpin(speed.angularVelocity) : Vec3{};
}

}  // namespace engine::openxr
