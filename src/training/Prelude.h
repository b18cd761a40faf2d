#pragma once

#include "rooms/Prelude.h"
#include "sync/Prelude.h"
