#pragma once

#include "presence/Prelude.h"
