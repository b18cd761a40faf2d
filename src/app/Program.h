#pragma once

#include "app/Options.h"

namespace Orvane {

/// Runs the application on this machine's window, devices and clock until it quits, its window is closed, or the
/// process is interrupted or told to end. Throws, with a text for the user, if it cannot start.
void RunProgram(const Options& options);

}  // namespace Orvane
