#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <mutex>

#include "engine/video/stream/Screens.h"

namespace engine {
namespace {

/// `shmat` tells a failure by the address -1.
bool IsMapped(const char* address) {
    return address && reinterpret_cast<std::intptr_t>(address) != -1;
}

/// Xlib ends the process on an error unless told otherwise; a display that refuses shared memory is no such reason.
/// The handler is the process's, and Xlib calls it on the thread whose request failed.
bool& XFailed() {
    thread_local bool failed = false;
    return failed;
}

int NoteXError(Display*, XErrorEvent*) {
    XFailed() = true;
    return 0;
}

/// Runs `request` with errors noted instead of fatal; false when one came. Screens on several threads take turns.
template <typename F>
bool WithoutXErrors(F request) {
    static std::mutex turn;
    const std::scoped_lock lock(turn);
    XFailed() = false;
    const auto previous = XSetErrorHandler(NoteXError);
    const bool done = request();
    XSetErrorHandler(previous);
    return done && !XFailed();
}

/// The root window through shared memory, so that a picture costs one copy.
class X11Screen : public ScreenGrabber {
public:
    static std::unique_ptr<X11Screen> Open(const std::string& name, std::string& problem) {
        // A busy server now and then refuses a connection that the next attempt gets.
        Display* display = nullptr;
        for (int attempt = 0; attempt < 3 && !display; ++attempt)
            display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (!display) {
            problem = "No screen to share: the display cannot be opened";
            return nullptr;
        }
        auto screen = std::unique_ptr<X11Screen>(new X11Screen(display));
        if (!XShmQueryExtension(display)) {
            problem = "No screen to share: the display offers no shared memory";
            return nullptr;
        }
        if (!screen->Attach()) {
            problem = "No screen to share: the display's shared memory cannot be used";
            return nullptr;
        }
        return screen;
    }

    ~X11Screen() override {
        Detach();
        XCloseDisplay(display);
    }

    std::optional<Image> Grab() override {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, root, &attributes)) return std::nullopt;
        if (attributes.width != image->width || attributes.height != image->height) {
            Detach();
            if (!Attach()) return std::nullopt;
        }
        if (!WithoutXErrors([&] { return XShmGetImage(display, root, image, 0, 0, AllPlanes) != 0; }))
            return std::nullopt;
        return Convert();
    }

private:
    explicit X11Screen(Display* display) : display(display), root(DefaultRootWindow(display)) {}

    bool Attach() {
        const int number = DefaultScreen(display);
        image = XShmCreateImage(display, DefaultVisual(display, number), unsigned(DefaultDepth(display, number)),
                                ZPixmap, nullptr, &segment, unsigned(DisplayWidth(display, number)),
                                unsigned(DisplayHeight(display, number)));
        if (!image) return false;
        segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
        if (segment.shmid < 0) return Detach(), false;
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        const bool attached = WithoutXErrors([&] {
            const bool asked = IsMapped(segment.shmaddr) && XShmAttach(display, &segment);
            XSync(display, False);
            return asked;
        });
        // Marked for removal at once, so that a crash leaves no segment behind.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached) return Detach(), false;
        isAttached = true;
        return image->bits_per_pixel == 32 || (Detach(), false);
    }

    void Detach() {
        if (isAttached) XShmDetach(display, &segment);
        if (IsMapped(segment.shmaddr)) shmdt(segment.shmaddr);
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
        image = nullptr;
        segment = {};
        isAttached = false;
    }

    Image Convert() const {
        Image picture(image->width, image->height);
        const int shiftR = Shift(image->red_mask), shiftG = Shift(image->green_mask), shiftB = Shift(image->blue_mask);
        for (int y = 0; y < image->height; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
            uint8_t* out = &picture.pixels[size_t(y) * size_t(picture.width) * 4];
            for (int x = 0; x < image->width; ++x) {
                const uint32_t value = row[x];
                out[4 * x] = uint8_t(value >> shiftR);
                out[4 * x + 1] = uint8_t(value >> shiftG);
                out[4 * x + 2] = uint8_t(value >> shiftB);
                out[4 * x + 3] = 255;
            }
        }
        return picture;
    }

    static int Shift(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }

    Display* display;
    Window root;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool isAttached = false;
};

}  // namespace

std::unique_ptr<ScreenGrabber> OpenX11Screen(const std::string& display, std::string& problem) {
    return X11Screen::Open(display, problem);
}

}  // namespace engine
