#pragma once

#include "rooms/Prelude.h"

namespace Quendral::Orvane {
using namespace ::Orvane;
}
