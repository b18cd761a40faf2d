#pragma once

#include "engine/input/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Register.h"
#include "engine/xr/Register.h"
#include "support/ui/Viewer.h"

namespace support {

/// A viewer before a black screen, with an event system and a camera at the origin.
class UiScene : public ViewerAtEngine {
public:
    UiScene() : ViewerAtEngine(RegisterTypes) {
        test.Load(R"({ "template": "ui/events" },
                     { "name": "Eye", "tag": "MainCamera", "Camera": { "clear": "Color", "background": "#000" } })");
    }

    /// These objects on a screen canvas, where a unit is a pixel.
    engine::ui::Canvas& OnScreen(std::string_view children) {
        return Show(fmt::format(R"({{ "template": "ui/screen-canvas", "children": [{}] }})", children));
    }
    /// These objects on a world canvas straight ahead.
    engine::ui::Canvas& InWorld(std::string_view children, float distance = 1.25f) {
        return Show(fmt::format(R"({{ "template": "ui/world-canvas", "position": [0, 0, {}], "children": [{}] }})",
                                distance, children));
    }

    template <class T>
    static T& Get(std::string_view name) {
        return *engine::FindByName(name, engine::Inactive::Include)->GetComponent<T>();
    }

private:
    static void RegisterTypes(engine::Registry& registry) {
        engine::RegisterRender(registry);
        engine::RegisterPhysics(registry);
        engine::RegisterInput(registry);
        engine::RegisterXr(registry);
        engine::RegisterUi(registry);
    }

    engine::ui::Canvas& Show(std::string_view object) {
        const auto canvas = test.Add(object)->GetComponent<engine::ui::Canvas>();
        Step();
        return *canvas;
    }
};

}  // namespace support
