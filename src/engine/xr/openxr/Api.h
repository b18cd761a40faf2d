#pragma once

#include <openxr/openxr.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputDevice.h"

namespace engine::openxr {

/// Throws an `Error` naming the call and the result if that is a failure.
XrResult Check(XrResult result, const char* call);
#define ORVANE_XR(function, ...) ::engine::openxr::Check(function(__VA_ARGS__), #function)

template <auto Destroy>
struct Destroyer {
    void operator()(auto* handle) const { Destroy(handle); }
};

template <class Handle, auto Destroy>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Destroyer<Destroy>>;

/// A zeroed OpenXR structure of the given type.
template <class T>
T Blank(XrStructureType type) {
    T blank{};
    blank.type = type;
    return blank;
}

/// OpenXR's two-call idiom. `call` takes a capacity, a place for the count and the items.
template <class T, class Call>
std::vector<T> List(const char* what, Call call, T blank = {}) {
    uint32_t count = 0;
    Check(call(0, &count, static_cast<T*>(nullptr)), what);
    std::vector<T> items(count, blank);
    Check(call(count, &count, items.data()), what);
    return items;
}

// OpenXR is right-handed with -z forward: z is mirrored.
inline Vec3 ToPoint(XrVector3f v) {
    return {v.x, v.y, -v.z};
}
inline Vec3 ToSpin(XrVector3f v) {
    return {-v.x, -v.y, v.z};
}
inline Quat ToRotation(XrQuaternionf q) {
    return {-q.x, -q.y, q.z, q.w};
}
inline Pose ToPose(const XrPosef& pose) {
    return {ToPoint(pose.position), ToRotation(pose.orientation)};
}

inline constexpr XrPosef origin{{0, 0, 0, 1}, {0, 0, 0}};

/// Updates the pose and velocities; a space that is not tracked keeps its last pose.
void Locate(XrSpace space, XrSpace floor, XrTime time, DeviceState& state);

}  // namespace engine::openxr
