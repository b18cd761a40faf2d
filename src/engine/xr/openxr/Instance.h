#pragma once

#include <string_view>

#include "engine/xr/openxr/Api.h"

namespace engine::openxr {

/// The connection to the runtime and the headset that it offers. Throws if either is missing.
class Instance {
public:
    Instance();

    XrInstance Handle() const { return instance.get(); }
    XrSystemId System() const { return system; }
    const std::string& SystemName() const { return systemName; }
    bool Has(std::string_view extension) const;
    XrPath Path(const std::string& text) const;

    template <class Function>
    Function Find(const char* name) const {
        PFN_xrVoidFunction function = nullptr;
        Check(xrGetInstanceProcAddr(Handle(), name, &function), name);
        return reinterpret_cast<Function>(function);
    }

private:
    std::vector<const char*> extensions;
    Owned<XrInstance, xrDestroyInstance> instance;
    XrSystemId system = XR_NULL_SYSTEM_ID;
    std::string systemName;
};

/// A session that draws with the current OpenGL context.
Owned<XrSession, xrDestroySession> CreateSession(const Instance& instance);

}  // namespace engine::openxr
