#pragma once

#include "rooms/Prelude.h"
