/*
 * Plays the part of the compositor: hands out swapchain images, paces frames and copies what was
 * submitted to where a test can look at it. An image goes through acquire, wait and release, and a
 * frame through wait, begin and end; flags in Swapchain and Live() hold the current step, and a
 * call out of order becomes a complaint. EndFrame joins the two paths by reading back the last
 * released image of each eye. The calls that create, delete or read textures need the
 * application's OpenGL context to be current.
 */
#include "Objects.h"

#include <epoxy/gl.h>
#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

namespace xr_runtime {
namespace {

// A handle is the address of a list entry in Live(), so it must come from CreateSwapchain of the
// current instance.
Swapchain& Get(XrSwapchain handle) {
    return *reinterpret_cast<Swapchain*>(handle);
}

XrResult EnumerateSwapchainFormats(XrSession, uint32_t capacity, uint32_t* count, int64_t* out) {
    constexpr std::array<int64_t, 3> formats{GL_RGBA16F, GL_SRGB8_ALPHA8, GL_RGBA8};
    return Enumerate(formats.size(), capacity, count, out, [&](auto& format, size_t i) { format = formats[i]; });
}

// Makes three textures with one level each, in the format and size asked for. The direct state
// access calls leave the application's own texture bindings alone.
XrResult CreateSwapchain(XrSession, const XrSwapchainCreateInfo* info, XrSwapchain* handle) {
    Swapchain& chain = Live().swapchains.emplace_back();
    chain.width = static_cast<int>(info->width);
    chain.height = static_cast<int>(info->height);
    glCreateTextures(GL_TEXTURE_2D, 3, chain.textures.data());
    for (GLuint texture : chain.textures)
        glTextureStorage2D(texture, 1, static_cast<GLenum>(info->format), chain.width, chain.height);
    *handle = reinterpret_cast<XrSwapchain>(&chain);
    return XR_SUCCESS;
}

// Only the textures go. The list entry stays until Live() is reset.
XrResult DestroySwapchain(XrSwapchain handle) {
    glDeleteTextures(3, Get(handle).textures.data());
    return XR_SUCCESS;
}

XrResult EnumerateSwapchainImages(XrSwapchain handle, uint32_t capacity, uint32_t* count,
                                  XrSwapchainImageBaseHeader* out) {
    return Enumerate(3, capacity, count, reinterpret_cast<XrSwapchainImageOpenGLKHR*>(out),
                     [&](auto& image, size_t i) { image.image = Get(handle).textures[i]; });
}

// Images go round in the order 0, 1, 2, 0. One can be held at a time, and acquired is -1 when none
// is.
XrResult AcquireSwapchainImage(XrSwapchain handle, const XrSwapchainImageAcquireInfo*, uint32_t* index) {
    Swapchain& chain = Get(handle);
    if (chain.acquired >= 0) return Complain(XR_ERROR_CALL_ORDER_INVALID, "an image was never released");
    *index = chain.next++ % 3;
    chain.acquired = static_cast<int>(*index);
    return XR_SUCCESS;
}

// Returns at once, whatever timeout was asked for; the call only notes that it was made, which the
// release depends on.
XrResult WaitSwapchainImage(XrSwapchain handle, const XrSwapchainImageWaitInfo*) {
    if (Get(handle).acquired < 0) return Complain(XR_ERROR_CALL_ORDER_INVALID, "image awaited before it was acquired");
    Get(handle).waited = true;
    return XR_SUCCESS;
}

XrResult ReleaseSwapchainImage(XrSwapchain handle, const XrSwapchainImageReleaseInfo*) {
    Swapchain& chain = Get(handle);
    // Checking waited is enough: it is set only while an image is acquired, and both are cleared
    // together below.
    if (!chain.waited) return Complain(XR_ERROR_CALL_ORDER_INVALID, "image released before it was awaited");
    // KeepPicture reads this image, so it has to be noted before acquired is cleared.
    chain.released = chain.acquired;
    chain.acquired = -1;
    chain.waited = false;
    return XR_SUCCESS;
}

XrResult WaitFrame(XrSession, const XrFrameWaitInfo*, XrFrameState* frame) {
    // A scripted loss is no mistake of the caller, so it is returned without a complaint, and
    // before the check for a running session.
    if (Script().sessionLost) return XR_ERROR_SESSION_LOST;
    if (!Live().running) return Complain(XR_ERROR_SESSION_NOT_RUNNING, "frame awaited while not running");
    if (Live().frameWaited)
        return Complain(XR_ERROR_CALL_ORDER_INVALID, "two waits for one frame would block for ever");
    Live().frameWaited = true;
    // Whole nanoseconds: 1,000,000,000 / 72 gives 13,888,888. The clock starts at 1, so the first
    // frame is due at 13,888,889. It moves only here and does not follow real time.
    frame->predictedDisplayPeriod = 1'000'000'000 / refreshRate;
    frame->predictedDisplayTime = Live().time += frame->predictedDisplayPeriod;
    frame->shouldRender = Script().state == XR_SESSION_STATE_VISIBLE || Script().state == XR_SESSION_STATE_FOCUSED;
    return XR_SUCCESS;
}

XrResult BeginFrame(XrSession, const XrFrameBeginInfo*) {
    if (!Live().frameWaited) return Complain(XR_ERROR_CALL_ORDER_INVALID, "frame begun without a wait");
    // Cleared even if the frame below counts as discarded, since the wait has been used up and the
    // next WaitFrame must be let through.
    Live().frameWaited = false;
    // XR_FRAME_DISCARDED is a success code. frameBegun stays set, now for the new frame, so
    // EndFrame still works after the complaint.
    if (Live().frameBegun) return Complain(XR_FRAME_DISCARDED, "a frame was never ended");
    Live().frameBegun = true;
    return XR_SUCCESS;
}

// Places both eyes beside the scripted head, half of eyeDistance to each side, in the space asked
// for.
XrResult LocateViews(XrSession, const XrViewLocateInfo* info, XrViewState* state, uint32_t capacity, uint32_t* count,
                     XrView* out) {
    state->viewStateFlags = XR_VIEW_STATE_ORIENTATION_VALID_BIT | XR_VIEW_STATE_POSITION_VALID_BIT;
    const XrPosef head = PoseIn(info->space, Script().head);
    const XrQuaternionf q = head.orientation;
    // The head's own x axis, which is the first column of its rotation matrix. Without rotation it
    // is {1, 0, 0}; after a quarter turn to the left about y it is {0, 0, -1}, which puts the left
    // eye at z +0.032 from the head.
    const XrVector3f right{1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)};
    return Enumerate(2, capacity, count, out, [&](XrView& view, size_t eye) {
        const float side = eye == 0 ? -eyeDistance / 2 : eyeDistance / 2;
        view.pose = {
            q, {head.position.x + right.x * side, head.position.y + right.y * side, head.position.z + right.z * side}};
        // Lopsided, like real lenses, so that a symmetric or mirrored projection shows.
        view.fov = eye == 0 ? XrFovf{-0.85f, 0.7f, 0.75f, -0.9f} : XrFovf{-0.7f, 0.85f, 0.75f, -0.9f};
    });
}

// Copies the last released image into the eye. The checks come first, so a refused view leaves the
// eye's former picture in place.
XrResult KeepPicture(const XrCompositionLayerProjectionView& view, TestRuntime::Eye& eye) {
    const Swapchain& chain = Get(view.subImage.swapchain);
    if (chain.released < 0) return Complain(XR_ERROR_LAYER_INVALID, "a layer shows an image that was never released");
    const XrExtent2Di extent = view.subImage.imageRect.extent;
    if (extent.width != chain.width || extent.height != chain.height)
        return Complain(XR_ERROR_SWAPCHAIN_RECT_INVALID, "a layer shows only a piece of its image");
    // Starting with size_t keeps the product out of int. An image of 288 by 320 takes 368,640
    // bytes, and the read below is limited to that size.
    eye = {chain.width, chain.height, std::vector<uint8_t>(size_t{4} * chain.width * chain.height), view.pose};
    glGetTextureImage(chain.textures[chain.released], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      static_cast<GLsizei>(eye.rgba.size()), eye.rgba.data());
    return XR_SUCCESS;
}

XrResult EndFrame(XrSession, const XrFrameEndInfo* info) {
    if (!Live().frameBegun) return Complain(XR_ERROR_CALL_ORDER_INVALID, "frame ended before it was begun");
    // The time must be the one from the latest WaitFrame. On a mismatch the frame stays begun and
    // can still be ended.
    if (info->displayTime != Live().time) return Complain(XR_ERROR_TIME_INVALID, "frame ended for another time");
    Live().frameBegun = false;
    ++Script().framesEnded;
    // A frame without layers is valid and counts in framesEnded only.
    if (info->layerCount == 0) return XR_SUCCESS;
    // Only the first layer is looked at, and it is taken to be a projection layer without a check
    // of its type.
    const auto& layer = *reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[0]);
    if (layer.viewCount != 2) return Complain(XR_ERROR_VALIDATION_FAILURE, "a stereo layer needs two views");
    for (int eye = 0; eye < 2; ++eye)
        if (XrResult result = KeepPicture(layer.views[eye], Script().eyes[eye]); XR_FAILED(result)) return result;
    // Reached only when both eyes were copied. A refused picture has already raised framesEnded,
    // so the two counters then drift apart.
    ++Script().framesWithPicture;
    return XR_SUCCESS;
}

}  // namespace

// GetInstanceProcAddr looks these up by their full OpenXR names.
Functions FrameFunctions() {
    return {XR_RUNTIME_FUNCTION(EnumerateSwapchainFormats),
            XR_RUNTIME_FUNCTION(CreateSwapchain),
            XR_RUNTIME_FUNCTION(DestroySwapchain),
            XR_RUNTIME_FUNCTION(EnumerateSwapchainImages),
            XR_RUNTIME_FUNCTION(AcquireSwapchainImage),
            XR_RUNTIME_FUNCTION(WaitSwapchainImage),
            XR_RUNTIME_FUNCTION(ReleaseSwapchainImage),
            XR_RUNTIME_FUNCTION(WaitFrame),
            XR_RUNTIME_FUNCTION(BeginFrame),
            XR_RUNTIME_FUNCTION(LocateViews),
            XR_RUNTIME_FUNCTION(EndFrame)};
}

}  // namespace xr_runtime
