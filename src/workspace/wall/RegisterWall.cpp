/*
 * Adds the media wall's four component types to the registry that the caller passes.
 */
#include "workspace/wall/RegisterWall.h"

#include "workspace/wall/MediaWall.h"

namespace Quendral::Orvane {

void RegisterWall(Registry& registry) {
    registry.Add<MediaWallController, MediaWallSpawner, ImageController, VideoController>();
}

}  // namespace Quendral::Orvane
