#pragma once

#include "services/api/Call.h"

namespace services {

/// The avatar service: each avatar's model (`/avatars/<id>.glb`), what is known of it (`<id>.json`) and its portrait
/// (`<id>.png`), and the list of all (`/avatars/index.json`), from the avatars folder of the content. An id is a long
/// one or a short code; a short code stands for the avatar whose record names it.
Routes AvatarRoutes();

}  // namespace services
