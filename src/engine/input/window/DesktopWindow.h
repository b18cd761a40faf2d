#pragma once

#include <memory>

#include "engine/input/window/Window.h"

namespace engine {

/// Whether this process has a desktop to open a window on.
bool HasDisplay();

/// Opens a resizable window and makes its OpenGL 4.5 core context current for as long as it lives.
/// Throws an `Error` that says what is missing. One per process.
std::unique_ptr<Window> OpenDesktopWindow(const std::string& title, int width, int height);

}  // namespace engine
