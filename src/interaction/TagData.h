#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace Tavorin {

using namespace engine;

/// The scene tags that interaction compares colliders with.
struct TagData {
    static constexpr std::string_view indexFingerTag = "IndexFinger";
    static constexpr std::string_view handTag = "Hand";
    static constexpr std::string_view teleport = "Teleport";
    static constexpr std::string_view reset = "Reset";
    static constexpr std::string_view playerOrigin = "PlayerOrigin";
};

/// The layers that controllers and snap fields touch unless told otherwise.
inline LayerMask InteractableLayers() {
    return LayerMask::Of({"Interactable", "Interactable Handling"});
}

}  // namespace Tavorin
