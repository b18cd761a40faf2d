#pragma once

#include <utility>

#include "engine/input/window/Window.h"

namespace engine {

/// Stands in for the window where there is no display. It reports the events that were posted to it.
class OffscreenWindow : public Window {
public:
    explicit OffscreenWindow(int width = 1280, int height = 720) : width(width), height(height) {}

    void Post(WindowEvent event) { events.push_back(std::move(event)); }

    std::vector<WindowEvent> Poll() override { return std::exchange(events, {}); }
    int Width() const override { return width; }
    int Height() const override { return height; }
    float RefreshRate() const override { return 60; }
    bool IsShown() const override { return false; }
    void Present(bool) override {}
    void SetCursor(bool locked, bool visible) override { arrowShown = visible && !locked; }
    /// Whether the system's arrow would show.
    bool ArrowShown() const { return arrowShown; }
    std::string Clipboard() const override { return clipboard; }
    void SetClipboard(const std::string& text) override { clipboard = text; }

private:
    int width;   ///< Pixels.
    int height;  ///< Pixels.
    std::vector<WindowEvent> events;
    std::string clipboard;
    bool arrowShown = true;
};

}  // namespace engine
