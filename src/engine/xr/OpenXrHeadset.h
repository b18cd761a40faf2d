#pragma once

#include <memory>

#include "engine/xr/Headset.h"

namespace engine {

/// The headset of the machine's OpenXR runtime. Nothing is loaded before `Start`. It draws with
/// the OpenGL context that is current then, which must stay until `Stop`.
std::unique_ptr<Headset> MakeOpenXrHeadset();

}  // namespace engine
