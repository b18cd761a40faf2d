/*
 * Adds ten screen-sharing types to the given registry in one call, so that whoever fills a
 * registry needs neither the type names nor their headers.
 */
#include "social/share/Register.h"

#include "social/share/ScreenSharingController.h"
#include "social/share/ScreensharingReceiver.h"

namespace Orvane {

void RegisterScreenSharing(engine::Registry& registry) {
    registry
        .Add<ScreenSharingController, ScreensharingInstanceManager, OrvaneEmitterMenu, OrvaneEmissionOrchestrator>();
    registry.Add<OrvaneScreenSharingBandwidthConsumption, ScreenSharingPreviewController, WindowCaptureImage>();
    registry.Add<ScreensharingReceiver, ScreenSharingScreen, ScreenSharingScreenLODHandler>();
}

}  // namespace Orvane
