/*
 * Declares the state and helpers that the runtime's sources share. Most calls check or change
 * Live(), read the test's wishes from Script() and report broken rules through Complain. Each
 * source offers its functions as a table, which GetInstanceProcAddr joins.
 */
#pragma once

#include <algorithm>
#include <list>
#include <span>
#include <string_view>

#include "TestRuntime.h"

namespace xr_runtime {

struct Action {
    XrActionType type;
};

struct Space {
    enum class Kind { Floor, EyeLevel, Head, Hand } kind;
    int hand = 0;
    // Set for Hand spaces only.
    const Action* action = nullptr;
};

struct Swapchain {
    int width = 0;
    int height = 0;
    std::array<uint32_t, 3> textures{};
    uint32_t next = 0;
    // Index of the image now held, or -1.
    int acquired = -1;
    bool waited = false;
    // Index of the image released last, or -1 before the first release.
    int released = -1;
};

struct Binding {
    const Action* action;
    std::string path;
};

/// The one instance and its one session. Handles are addresses of members.
struct Objects {
    std::vector<std::string> paths;
    // Lists, unlike vectors, keep entries in place as they grow, and handles point at those
    // entries.
    std::list<Action> actions;
    std::list<Space> spaces;
    std::list<Swapchain> swapchains;
    std::map<std::string, std::vector<Binding>> bindings;  ///< By interaction profile.
    char actionSet = 0;
    char session = 0;
    bool requirementsAsked = false;
    bool attached = false;
    bool running = false;
    bool frameWaited = false;
    bool frameBegun = false;
    // Starts above 0 because LocateSpace refuses times that are not positive.
    XrTime time = 1;
};

using Functions = std::map<std::string_view, PFN_xrVoidFunction>;
// The braces around name let the compiler check its signature against OpenXR's type before the
// cast hides it.
#define XR_RUNTIME_FUNCTION(name) {"xr" #name, reinterpret_cast<PFN_xrVoidFunction>(PFN_xr##name{name})}

Functions SessionFunctions();
Functions FrameFunctions();
Functions ActionFunctions();

Objects& Live();
TestRuntime& Script();
XrResult Complain(XrResult result, std::string text);
XrPath ToPath(const std::string& text);
const std::string& ToText(XrPath path);
const Binding* FindBinding(const Action* action, int hand);
XrPosef PoseIn(XrSpace base, XrPosef onFloor);

/// OpenXR's two-call idiom: the count always, the items when there is room.
template <class Out, class Fill>
XrResult Enumerate(size_t size, uint32_t capacity, uint32_t* count, Out* out, Fill fill) {
    *count = static_cast<uint32_t>(size);
    if (capacity == 0) return XR_SUCCESS;
    // With five items and room for three, count says 5 and nothing is filled in.
    if (capacity < size) return XR_ERROR_SIZE_INSUFFICIENT;
    for (size_t i = 0; i < size; ++i) fill(out[i], i);
    return XR_SUCCESS;
}

}  // namespace xr_runtime
