#pragma once

#include "menus/Prelude.h"
