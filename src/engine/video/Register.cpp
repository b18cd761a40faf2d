#include "engine/video/Register.h"

#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideo(Registry& registry) {
    registry.Add<VideoPlayer>();
}

}  // namespace engine
