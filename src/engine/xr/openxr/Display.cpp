/*
 * Owns one swapchain per eye and passes pictures to the headset's runtime. The constructor creates
 * the swapchains at the size the runtime recommends. `Show` locates the eyes, has each drawn into
 * a texture of its swapchain and submits both as a single projection layer. The caller must have
 * begun the frame, and ends it with one call of either `Show` or `ShowNothing`.
 */
#include "engine/xr/openxr/Display.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Error.h"

#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

namespace engine::openxr {

constexpr auto stereo = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;

Display::Display(const Instance& instance, XrSession session) : session(session) {
    const auto formats = List<int64_t>("xrEnumerateSwapchainFormats",
                                       [&](auto... list) { return xrEnumerateSwapchainFormats(session, list...); });
    // `CreateEye` asks for this format without a fallback, so its absence is reported here, before
    // any swapchain exists.
    if (std::ranges::count(formats, GL_SRGB8_ALPHA8) == 0) throw Error("The headset takes no sRGB pictures");

    const auto views = List(
        "xrEnumerateViewConfigurationViews",
        [&](auto... list) {
            return xrEnumerateViewConfigurationViews(instance.Handle(), instance.System(), stereo, list...);
        },
        Blank<XrViewConfigurationView>(XR_TYPE_VIEW_CONFIGURATION_VIEW));
    eyes = {CreateEye(views.at(0)), CreateEye(views.at(1))};
}

Display::Eye Display::CreateEye(const XrViewConfigurationView& view) const {
    auto info = Blank<XrSwapchainCreateInfo>(XR_TYPE_SWAPCHAIN_CREATE_INFO);
    info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_SAMPLED_BIT;
    info.format = GL_SRGB8_ALPHA8;
    info.width = view.recommendedImageRectWidth;
    info.height = view.recommendedImageRectHeight;
    info.sampleCount = info.faceCount = info.arraySize = info.mipCount = 1;
    XrSwapchain swapchain = XR_NULL_HANDLE;
    ORVANE_XR(xrCreateSwapchain, session, &info, &swapchain);

    Eye eye;
    // Owned from here on, so the swapchain is destroyed if listing its images throws.
    eye.swapchain.reset(swapchain);
    eye.size = {static_cast<int32_t>(info.width), static_cast<int32_t>(info.height)};
    const auto images = List(
        "xrEnumerateSwapchainImages",
        [&](uint32_t capacity, uint32_t* count, XrSwapchainImageOpenGLKHR* items) {
            return xrEnumerateSwapchainImages(swapchain, capacity, count,
                                              reinterpret_cast<XrSwapchainImageBaseHeader*>(items));
        },
        Blank<XrSwapchainImageOpenGLKHR>(XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR));
    // These are only the names of textures that belong to the swapchain; they go when it does and
    // must not be deleted separately.
    for (const auto& image : images) eye.textures.push_back(image.image);
    return eye;
}

void Display::Show(XrSpace floor, XrTime time, const Pose& head, const Headset::DrawEye& draw) const {
    const XrViewLocateInfo where{XR_TYPE_VIEW_LOCATE_INFO, nullptr, stereo, time, floor};
    auto state = Blank<XrViewState>(XR_TYPE_VIEW_STATE);
    std::array views{Blank<XrView>(XR_TYPE_VIEW), Blank<XrView>(XR_TYPE_VIEW)};
    uint32_t count = 0;
    ORVANE_XR(xrLocateViews, session, &where, &state, 2, &count, views.data());
    constexpr XrViewStateFlags known = XR_VIEW_STATE_ORIENTATION_VALID_BIT | XR_VIEW_STATE_POSITION_VALID_BIT;
    // Both parts of the pose are needed to draw. Without them the frame is still ended, just with
    // no layer.
    if ((state.viewStateFlags & known) != known) return ShowNothing(time);

    std::array<XrCompositionLayerProjectionView, 2> pictures;
    for (size_t i = 0; i < 2; ++i) {
        Draw(static_cast<HandSide>(i), views[i], head, draw);
        // Pose and field of view must be the ones the picture was drawn with, because the runtime
        // corrects from them to where the head is when the picture is shown.
        pictures[i] = {XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW,
                       nullptr,
                       views[i].pose,
                       views[i].fov,
                       {eyes[i].swapchain.get(), {{0, 0}, eyes[i].size}, 0}};
    }
    const XrCompositionLayerProjection layer{
        XR_TYPE_COMPOSITION_LAYER_PROJECTION, nullptr, 0, floor, 2, pictures.data()};
    EndFrame(time, &layer);
}

void Display::Draw(HandSide side, const XrView& view, const Pose& head, const Headset::DrawEye& draw) const {
    const Eye& eye = eyes[static_cast<size_t>(side)];
    const XrSwapchainImageAcquireInfo acquire{XR_TYPE_SWAPCHAIN_IMAGE_ACQUIRE_INFO, nullptr};
    const XrSwapchainImageWaitInfo wait{XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO, nullptr, XR_INFINITE_DURATION};
    const XrSwapchainImageReleaseInfo release{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO, nullptr};
    uint32_t index = 0;
    // Acquiring only names the next image; the runtime may still be reading it until the wait
    // returns. Drawing belongs between that wait and the release, and the release must come before
    // the frame ends.
    ORVANE_XR(xrAcquireSwapchainImage, eye.swapchain.get(), &acquire, &index);
    ORVANE_XR(xrWaitSwapchainImage, eye.swapchain.get(), &wait);

    // Head and view are both given relative to the floor, so the inverse leaves the eye's offset:
    // a level head at height 1.6 and an eye at (-0.03, 1.6, 0) give (-0.03, 0, 0). The tangents
    // are the edges of the picture at distance 1, so an angle of 45 degrees gives 1 and one to the
    // left or down is negative.
    draw({.side = side,
          .fromHead = head.Inverse() * ToPose(view.pose),
          .left = std::tan(view.fov.angleLeft),
          .right = std::tan(view.fov.angleRight),
          .bottom = std::tan(view.fov.angleDown),
          .top = std::tan(view.fov.angleUp),
          .texture = eye.textures.at(index),
          .width = eye.size.width,
          .height = eye.size.height});
    ORVANE_XR(xrReleaseSwapchainImage, eye.swapchain.get(), &release);
}

void Display::EndFrame(XrTime time, const XrCompositionLayerProjection* layer) const {
    // The runtime takes an array of pointers to layers; `header` serves as an array of one and has
    // to live until the call below returns.
    const auto* header = reinterpret_cast<const XrCompositionLayerBaseHeader*>(layer);
    const XrFrameEndInfo info{XR_TYPE_FRAME_END_INFO,           nullptr,         time,
                              XR_ENVIRONMENT_BLEND_MODE_OPAQUE, layer ? 1u : 0u, layer ? &header : nullptr};
    ORVANE_XR(xrEndFrame, session, &info);
}

}  // namespace engine::openxr
