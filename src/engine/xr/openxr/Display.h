#pragma once

#include "engine/xr/Headset.h"
#include "engine/xr/openxr/Instance.h"

namespace engine::openxr {

/// The two swapchains of a session, and the ending of each frame.
class Display {
public:
    Display(const Instance& instance, XrSession session);

    /// Ends the frame with a picture, or without one if the eyes are not tracked.
    void Show(XrSpace floor, XrTime time, const Pose& head, const Headset::DrawEye& draw) const;
    void ShowNothing(XrTime time) const { EndFrame(time, nullptr); }

private:
    struct Eye {
        Owned<XrSwapchain, xrDestroySwapchain> swapchain;
        std::vector<unsigned> textures;
        XrExtent2Di size{};
    };

    Eye CreateEye(const XrViewConfigurationView& view) const;
    void Draw(HandSide side, const XrView& view, const Pose& head, const Headset::DrawEye& draw) const;
    void EndFrame(XrTime time, const XrCompositionLayerProjection* layer) const;

    XrSession session;
    std::array<Eye, 2> eyes;
};

}  // namespace engine::openxr
