/*
 * Connects to the OpenXR runtime in a fixed order: list the extensions it offers, create an
 * instance with those of the wanted ones that it has, then ask for a headset and its name. Has
 * answers from the same filtered list, so it tells what was enabled, not what was wished for. Path
 * and Find need the finished instance.
 */
#include "engine/xr/openxr/Instance.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "engine/xr/openxr/Profiles.h"

namespace engine::openxr {
namespace {

std::vector<const char*> UsableExtensions() {
    std::vector<const char*> wanted{"XR_KHR_opengl_enable", "XR_MNDX_egl_enable", "XR_FB_display_refresh_rate"};
    for (const Profile& profile : Profiles())
        if (profile.extension) wanted.push_back(profile.extension);

    const auto offered = List(
        "Looking for an OpenXR runtime",
        [](auto... list) { return xrEnumerateInstanceExtensionProperties(nullptr, list...); },
        Blank<XrExtensionProperties>(XR_TYPE_EXTENSION_PROPERTIES));
    // xrCreateInstance fails if even one named extension is absent, so those are dropped here. The
    // names are compared as text, since equal strings may have different addresses.
    std::erase_if(wanted, [&](std::string_view name) {
        return std::ranges::none_of(offered, [&](const auto& extension) { return name == extension.extensionName; });
    });
    return wanted;
}

}  // namespace

Instance::Instance() : extensions(UsableExtensions()) {
    // Of the wanted extensions only this one is mandatory; the others may be absent without an
    // error.
    if (!Has("XR_KHR_opengl_enable")) throw Error("The OpenXR runtime does not support OpenGL");

    auto info = Blank<XrInstanceCreateInfo>(XR_TYPE_INSTANCE_CREATE_INFO);
    info.applicationInfo = {"Orvane", 1, "Orvane", 1, XR_MAKE_VERSION(1, 0, 0)};
    info.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
    info.enabledExtensionNames = extensions.data();
    XrInstance created = XR_NULL_HANDLE;
    ORVANE_XR(xrCreateInstance, &info, &created);
    instance.reset(created);

    const XrSystemGetInfo headset{XR_TYPE_SYSTEM_GET_INFO, nullptr, XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
    // The properties query below needs the system id that this fills in, so a failure has to end
    // the constructor here.
    Check(xrGetSystem(Handle(), &headset, &system), "Looking for a headset");
    auto properties = Blank<XrSystemProperties>(XR_TYPE_SYSTEM_PROPERTIES);
    ORVANE_XR(xrGetSystemProperties, Handle(), system, &properties);
    systemName = properties.systemName;
}

bool Instance::Has(std::string_view extension) const {
    return std::ranges::any_of(extensions, [&](const char* name) { return extension == name; });
}

XrPath Instance::Path(const std::string& text) const {
    XrPath path = XR_NULL_PATH;
    ORVANE_XR(xrStringToPath, Handle(), text.c_str(), &path);
    return path;
}

}  // namespace engine::openxr
