#pragma once

#include "presence/Prelude.h"
#include "shell/Prelude.h"
