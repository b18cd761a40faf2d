#pragma once

#include "backend/Records.h"
#include "rooms/Prelude.h"

namespace Orvane {
namespace Platform = Quendral::Orvane::Platform;
using Platform::ApiMessage;
using Platform::AppUser;
}  // namespace Orvane
