/*
 * Adds the video player, the video streams and the screen recorder to a registry.
 */
#include "engine/video/Register.h"

#include "engine/video/VideoPlayer.h"
#include "engine/video/stream/ScreenRecorder.h"
#include "engine/video/stream/VideoStreams.h"

namespace engine {

void RegisterVideo(Registry& registry) {
    registry.Add<VideoPlayer, VideoStreams, ScreenRecorder>();
}

}  // namespace engine
