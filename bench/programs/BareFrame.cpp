// The least a start with a picture costs: opens a window of 1280 x 720 on the X display, brings up OpenGL 4.5 on it
// through EGL, clears it and presents that one frame. It links only Xlib and the GL loader.
#include <X11/Xlib.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>

namespace {

// Returns the exit code, so that main can report a reason and leave in one statement.
int Fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

}  // namespace

// The exit code is 0 only if the swap succeeded. The start figure in RoomFigures.cpp waits for
// this program to end and throws on any other code.
int main() {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return Fail("No X display");
    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1280, 720, 0, 0, 0);
    XMapWindow(x, window);
    const EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_KHR, x, nullptr);
    // EGL starts out bound to OpenGL ES; without eglBindAPI the context below would not be one of
    // desktop OpenGL.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
        return Fail("No EGL on this display");
    // Pairs of attribute and value, closed by EGL_NONE. The colour sizes are minimums, so a deeper
    // configuration may match too.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the separate test of the count.
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found == 0) return Fail("No window configuration");
    // On X11 the platform call takes a pointer to the window's id, not the id itself, so the id
    // needs a variable of its own.
    EGLNativeWindowType native = window;
    const EGLSurface surface = eglCreatePlatformWindowSurfaceEXT(display, config, &native, nullptr);
    const EGLint version[] = {
        EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 5, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    // Surface and context are tested together here, before the first GL call, which needs a
    // current context.
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context))
        return Fail("No OpenGL 4.5 on the window");
    glViewport(0, 0, 1280, 720);
    glClearColor(0.1f, 0.12f, 0.16f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const bool presented = eglSwapBuffers(display, surface);
    // Waits until the GL commands are complete, so their time counts towards the life of the
    // process.
    glFinish();
    XCloseDisplay(x);
    return presented ? 0 : Fail("The frame was not presented");
}
