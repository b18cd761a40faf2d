/*
 * Forms the entry to the runtime: the loader calls the exported negotiation function, receives
 * GetInstanceProcAddr and gets the other functions through it by name. Two objects hold all state.
 * Script() is shared with the test and outlives instances, while Live() holds what the application
 * created and is emptied whenever an instance is created or destroyed. PollEvent carries the
 * script to the application, one event at a time. Paths and complaints, which the other sources
 * use as well, are kept here too.
 */
#include <cstdio>

#include "Objects.h"

// Built on the first call, whether that comes from the test or the runtime; both then share it. C
// linkage comes from the declaration in TestRuntime.h, and without it dlsym would not find the
// plain name.
xr_runtime::TestRuntime* OrvaneTestRuntime() {
    static xr_runtime::TestRuntime runtime;
    return &runtime;
}

namespace xr_runtime {

TestRuntime& Script() {
    return *OrvaneTestRuntime();
}

// The object's address never changes, so the instance and session handles look the same after a
// reset. Handles to actions, spaces and swapchains do not outlive one.
Objects& Live() {
    static Objects objects;
    return objects;
}

// Records the text and passes the result through, so that a check can complain and return in one
// statement. Complaints stay across instances until the test clears them.
XrResult Complain(XrResult result, std::string text) {
    Script().complaints.push_back(std::move(text));
    return result;
}

// Numbers texts from 1 in order of first use, since 0 is XR_NULL_PATH. The same text gets the same
// number until Live() is reset.
XrPath ToPath(const std::string& text) {
    auto& paths = Live().paths;
    auto found = std::find(paths.begin(), paths.end(), text);
    if (found == paths.end()) found = paths.insert(found, text);
    return static_cast<XrPath>(found - paths.begin()) + 1;
}

// Takes only numbers given out by ToPath. For XR_NULL_PATH, 0 - 1 wraps round and at() throws. The
// reference holds until ToPath adds another text, which may move the vector, so copy the string if
// it must last longer.
const std::string& ToText(XrPath path) {
    return Live().paths.at(path - 1);
}

namespace {

// CreateInstance does not compare the extensions it is asked for with this list.
constexpr std::array extensions{"XR_KHR_opengl_enable", "XR_MNDX_egl_enable", "XR_FB_display_refresh_rate",
                                "XR_BD_controller_interaction", "XR_HTC_vive_focus3_controller_interaction"};

XrResult EnumerateInstanceExtensionProperties(const char*, uint32_t capacity, uint32_t* count,
                                              XrExtensionProperties* out) {
    return Enumerate(extensions.size(), capacity, count, out, [](auto& item, size_t i) {
        std::snprintf(item.extensionName, sizeof item.extensionName, "%s", extensions[i]);
        item.extensionVersion = 1;
    });
}

XrResult CreateInstance(const XrInstanceCreateInfo*, XrInstance* instance) {
    Live() = {};
    ++Script().liveInstances;
    // Cleared so that a test sees only what the new instance has bound. The rest of the script,
    // complaints included, is kept.
    Script().boundProfiles.clear();
    *instance = reinterpret_cast<XrInstance>(&Live());
    return XR_SUCCESS;
}

XrResult DestroyInstance(XrInstance) {
    Live() = {};
    --Script().liveInstances;
    return XR_SUCCESS;
}

XrResult GetInstanceProperties(XrInstance, XrInstanceProperties* properties) {
    std::snprintf(properties->runtimeName, sizeof properties->runtimeName, "Orvane test runtime");
    properties->runtimeVersion = XR_MAKE_VERSION(1, 0, 0);
    return XR_SUCCESS;
}

XrResult GetSystem(XrInstance, const XrSystemGetInfo*, XrSystemId* system) {
    *system = 1;
    // A headset that is not plugged in is a scripted condition and brings no complaint. The
    // application may ask again later and succeed.
    return Script().headsetPlugged ? XR_SUCCESS : XR_ERROR_FORM_FACTOR_UNAVAILABLE;
}

XrResult GetSystemProperties(XrInstance, XrSystemId, XrSystemProperties* properties) {
    std::snprintf(properties->systemName, sizeof properties->systemName, "Test headset");
    properties->graphicsProperties = {4096, 4096, 16};
    properties->trackingProperties = {XR_TRUE, XR_TRUE};
    return XR_SUCCESS;
}

// Describes two equal views, one for each eye, whatever view configuration is asked for.
XrResult EnumerateViewConfigurationViews(XrInstance, XrSystemId, XrViewConfigurationType, uint32_t capacity,
                                         uint32_t* count, XrViewConfigurationView* out) {
    return Enumerate(2, capacity, count, out, [](auto& view, size_t) {
        view.recommendedImageRectWidth = 288;
        view.recommendedImageRectHeight = 320;
        view.maxImageRectWidth = view.maxImageRectHeight = 4096;
        view.recommendedSwapchainSampleCount = view.maxSwapchainSampleCount = 1;
    });
}

XrResult StringToPath(XrInstance, const char* text, XrPath* path) {
    *path = ToPath(text);
    return XR_SUCCESS;
}

// Delivers at most one event a call, state changes before a change of profile.
XrResult PollEvent(XrInstance, XrEventDataBuffer* event) {
    TestRuntime& script = Script();
    auto session = reinterpret_cast<XrSession>(&Live().session);
    if (!script.pendingStates.empty()) {
        // The state changes only on delivery. BeginSession therefore sees READY only after the
        // application has polled twice, once for IDLE and once for READY.
        script.state = script.pendingStates.front();
        script.pendingStates.pop_front();
        *reinterpret_cast<XrEventDataSessionStateChanged*>(event) = {XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED, nullptr,
                                                                     session, script.state, Live().time};
        return XR_SUCCESS;
    }
    // Held back until action sets are attached. The flag stays set meanwhile, so the event is late
    // but not lost.
    if (script.profileChanged && Live().attached) {
        script.profileChanged = false;
        *reinterpret_cast<XrEventDataInteractionProfileChanged*>(event) = {
            XR_TYPE_EVENT_DATA_INTERACTION_PROFILE_CHANGED, nullptr, session};
        return XR_SUCCESS;
    }
    return XR_EVENT_UNAVAILABLE;
}

XrResult GetInstanceProcAddr(XrInstance, const char* name, PFN_xrVoidFunction* function) {
    // Put together once, on the first lookup. merge keeps the entry already present, so a name
    // listed in two tables would silently use the earlier one.
    static const Functions functions = [] {
        Functions all{
            XR_RUNTIME_FUNCTION(GetInstanceProcAddr),   XR_RUNTIME_FUNCTION(EnumerateInstanceExtensionProperties),
            XR_RUNTIME_FUNCTION(CreateInstance),        XR_RUNTIME_FUNCTION(DestroyInstance),
            XR_RUNTIME_FUNCTION(GetInstanceProperties), XR_RUNTIME_FUNCTION(GetSystem),
            XR_RUNTIME_FUNCTION(GetSystemProperties),   XR_RUNTIME_FUNCTION(EnumerateViewConfigurationViews),
            XR_RUNTIME_FUNCTION(StringToPath),          XR_RUNTIME_FUNCTION(PollEvent)};
        all.merge(SessionFunctions());
        all.merge(FrameFunctions());
        all.merge(ActionFunctions());
        return all;
    }();
    // An unknown name yields a null pointer together with the error. The instance is not looked
    // at, so lookups also work before one exists.
    auto found = functions.find(name);
    *function = found == functions.end() ? nullptr : found->second;
    return *function ? XR_SUCCESS : XR_ERROR_FUNCTION_UNSUPPORTED;
}

/// The loader's request to a runtime, version 1. Debian's headers do not declare it.
struct RuntimeRequest {
    // Order and types must match the loader's structure, as the answer is written through a cast.
    // With 64-bit pointers runtimeInterfaceVersion lies at byte 16 and, after padding,
    // runtimeApiVersion at byte 24.
    int structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

}  // namespace

// The loader finds this function by its name, so C linkage and default visibility are both needed.
// The first argument, with what the loader supports, is not read, and answer must not be null.
extern "C" __attribute__((visibility("default"))) XrResult xrNegotiateLoaderRuntimeInterface(const void*,
                                                                                             void* answer) {
    auto& request = *static_cast<RuntimeRequest*>(answer);
    request.runtimeInterfaceVersion = 1;
    request.runtimeApiVersion = XR_CURRENT_API_VERSION;
    request.getInstanceProcAddr = GetInstanceProcAddr;
    return XR_SUCCESS;
}

}  // namespace xr_runtime
