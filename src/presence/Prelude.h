#pragma once

#include "rooms/Prelude.h"

// The engine has a class `Xr`, so the namespace of the presence layer is spelt `XR`.
namespace XR {
using namespace engine;
}
