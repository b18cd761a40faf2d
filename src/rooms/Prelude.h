#pragma once

#include "common/Prelude.h"
#include "sync/Prelude.h"

namespace Orvane::Common {}

namespace Orvane {
using namespace Common;
}
