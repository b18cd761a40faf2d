/*
 * Makes an OpenGL context through EGL that draws without a window, and checks the version of
 * whichever context is current. Problems with the driver become an Error that says what is
 * lacking.
 */
#include "engine/render/gl/Context.h"

#include "engine/core/Error.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

namespace engine::gl {
namespace {

[[noreturn]] void Missing(std::string_view detail) {
    throw Error("OpenGL 4.5 is required, but {}. Install or update the graphics driver.", detail);
}

}  // namespace

SurfacelessContext::SurfacelessContext() {
    // The platform call below exists only with this extension, so it is asked for first, without a
    // display.
    if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        Missing("no EGL driver can draw without a display");
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
        Missing("the EGL driver does not start");
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 5, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // The context takes no config because it never gets a surface; drawing goes to framebuffer
    // objects.
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) Missing("the driver only offers older versions");
    MakeCurrent();
}

// The display is one per process and may serve other contexts, so it is not terminated.
SurfacelessContext::~SurfacelessContext() {
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}

void SurfacelessContext::MakeCurrent() const {
    if (eglGetCurrentContext() == context) return;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        throw Error("The OpenGL context cannot be made current.");
}

void RequireOpenGl45() {
    const int version = epoxy_gl_version();
    // The version is ten times the major number plus the minor one, so 4.6 is 46.
    if (version < 45 || !epoxy_is_desktop_gl())
        Missing(fmt::format("the driver offers {}.{}", version / 10, version % 10));
}

}  // namespace engine::gl
