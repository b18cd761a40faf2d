#include "bench/support/Figures.h"
#include "support/render/TestGraphics.h"
#include "support/ui/UiScene.h"

namespace engine::ui {
namespace {

/// 200 controls of ten kinds, all in view, in ten clipped lists. One kind shows a picture.
std::string PanelOfWidgets() {
    constexpr const char* kinds = R"(
        { "template": "ui/primary-button", "with": { "text": "Speichern", "icon": "check" } },
        { "template": "ui/icon-button", "with": { "icon": "mic_off" } },
        { "template": "ui/checkbox", "with": { "text": "Remember me", "isOn": true } },
        { "template": "ui/switch", "with": { "text": "Global voice" } },
        { "template": "ui/slider", "with": { "value": 0.4 } },
        { "template": "ui/field", "with": { "text": "ann@example.org" } },
        { "template": "ui/dropdown", "with": { "options": [{ "text": "Headset", "image": "headset" }] } },
        { "template": "ui/list-row", "with": { "text": "Ann Albers", "detail": "ann", "icon": "person" } },
        { "template": "ui/text", "with": { "text": "<b>Größe</b> 4,7 kΩ 🎉" } },
        { "template": "ui/tile", "with": { "text": "Workshop", "picture": { "type": "RenderTexture" }, "pictureColor": "white" } })";
    std::string lists;
    for (int i = 0; i < 10; ++i)
        lists += fmt::format(R"({{ "template": "ui/scroll", "children": [{0}, {0}] }},)", kinds);
    return fmt::format(R"({{ "template": "ui/panel", "with": {{ "width": 2400 }}, "children": [
        {{ "Grid": {{ "columns": 10, "spacing": 24 }}, "children": [{}] }}] }})",
                       lists);
}

FIGURE(ui) {
    support::UiScene scene;
    Graphics& graphics = UseTestGraphics();
    Canvas& canvas = scene.InWorld(PanelOfWidgets(), 3);
    scene.MoveMouse({600, 360});
    scene.Wait(1);
    KeepPicture(graphics.CaptureScreen(), "ui-bench");
    bench::Report("ui_draw_calls", static_cast<double>(graphics.Device()->DrawCalls().meshes), 10);

    // A whole engine frame with the mouse on the panel, and all that precedes its picture. Rebuilding keeps the shaped
    // texts and the glyph atlas, which makes the ratio larger.
    const auto frame = [&] {
        scene.Step();
        graphics.OnBeforeDraw.Raise();
    };
    const double idle = bench::CpuSeconds(frame, 50);
    const double rebuilt = bench::CpuSeconds(
        [&] {
            canvas.Rebuild();
            frame();
        },
        5);
    bench::Report("ui_idle_ratio", idle / rebuilt, 0.1);
}

}  // namespace
}  // namespace engine::ui
