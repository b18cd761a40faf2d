/*
 * Creates the OpenXR session on the OpenGL context that is current in the calling thread, so the
 * window's context must be current by then. `CreateSession` first asks for the runtime's graphics
 * requirements, then lets the kind of context, EGL or GLX, decide which binding is filled in and
 * given to `CreateWith`.
 */
#include "engine/xr/openxr/Instance.h"

#include "engine/core/Error.h"

// Last, and in a file of their own: X11's macros take many plain words.
#include <epoxy/egl.h>
#include <epoxy/glx.h>
#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_XLIB
#define XR_USE_PLATFORM_EGL
#include <openxr/openxr_platform.h>

namespace engine::openxr {
namespace {

// The array comes from Xlib, so `XFree` must release it and not `delete[]`.
void FreeConfigs(GLXFBConfig* configs) {
    XFree(static_cast<void*>(configs));
}

XrGraphicsBindingOpenGLXlibKHR GlxBinding() {
    auto binding = Blank<XrGraphicsBindingOpenGLXlibKHR>(XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR);
    binding.xDisplay = glXGetCurrentDisplay();
    binding.glxDrawable = glXGetCurrentDrawable();
    binding.glxContext = glXGetCurrentContext();

    int id = 0, screen = 0, count = 0, visual = 0;
    // A context tells only the number of its configuration. Searching for that number yields the
    // handle, which in turn gives the visual.
    glXQueryContext(binding.xDisplay, binding.glxContext, GLX_FBCONFIG_ID, &id);
    glXQueryContext(binding.xDisplay, binding.glxContext, GLX_SCREEN, &screen);
    const int wanted[] = {GLX_FBCONFIG_ID, id, 0};
    const std::unique_ptr<GLXFBConfig[], Destroyer<FreeConfigs>> configs(
        glXChooseFBConfig(binding.xDisplay, screen, wanted, &count));
    // A failed search returns null and leaves the count at 0, so this check must come before the
    // first element is read.
    if (count == 0) throw Error("The window's OpenGL configuration is unknown");
    binding.glxFBConfig = configs[0];
    glXGetFBConfigAttrib(binding.xDisplay, binding.glxFBConfig, GLX_VISUAL_ID, &visual);
    binding.visualid = static_cast<uint32_t>(visual);
    return binding;
}

XrGraphicsBindingEGLMNDX EglBinding() {
    auto binding = Blank<XrGraphicsBindingEGLMNDX>(XR_TYPE_GRAPHICS_BINDING_EGL_MNDX);
    binding.getProcAddress = [](const char* name) { return eglGetProcAddress(name); };
    binding.display = eglGetCurrentDisplay();
    binding.context = eglGetCurrentContext();

    EGLint id = 0, count = 0;
    eglQueryContext(binding.display, binding.context, EGL_CONFIG_ID, &id);
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    // A context made without a configuration reports 0; `config` then stays null, as `Blank` left
    // it.
    if (id != 0) eglChooseConfig(binding.display, wanted, &binding.config, 1, &count);
    return binding;
}

template <class Binding>
Owned<XrSession, xrDestroySession> CreateWith(const Instance& instance, const Binding& binding) {
    // The binding travels in the `next` chain, by which the runtime learns the graphics API; it is
    // needed only during the call.
    const XrSessionCreateInfo info{XR_TYPE_SESSION_CREATE_INFO, &binding, 0, instance.System()};
    XrSession session = XR_NULL_HANDLE;
    ORVANE_XR(xrCreateSession, instance.Handle(), &info, &session);
    return Owned<XrSession, xrDestroySession>(session);
}

}  // namespace

Owned<XrSession, xrDestroySession> CreateSession(const Instance& instance) {
    // Runtimes refuse a session unless this was asked first.
    auto needs = Blank<XrGraphicsRequirementsOpenGLKHR>(XR_TYPE_GRAPHICS_REQUIREMENTS_OPENGL_KHR);
    // A function of an extension has to be looked up through the instance, as the loader need not
    // export it.
    const auto getNeeds = instance.Find<PFN_xrGetOpenGLGraphicsRequirementsKHR>("xrGetOpenGLGraphicsRequirementsKHR");
    Check(getNeeds(instance.Handle(), instance.System(), &needs), "xrGetOpenGLGraphicsRequirementsKHR");

    // EGL is the case under Wayland, for example, and its binding exists only with this extension.
    // GLX is tried only when no EGL context is current.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        if (!instance.Has(XR_MNDX_EGL_ENABLE_EXTENSION_NAME))
            throw Error("The OpenXR runtime needs an X11 window; start with SDL_VIDEODRIVER=x11");
        return CreateWith(instance, EglBinding());
    }
    if (!glXGetCurrentContext()) throw Error("A headset needs OpenGL, and no context is current");
    return CreateWith(instance, GlxBinding());
}

}  // namespace engine::openxr
