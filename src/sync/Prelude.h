#pragma once

#include "common/Prelude.h"
#include "sdk/Prelude.h"

namespace Orvane::Common::SyncVars {}

namespace Orvane {
using namespace Common::SyncVars;
}
