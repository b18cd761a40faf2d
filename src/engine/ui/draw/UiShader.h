#pragma once

#include "engine/render/Material.h"

namespace engine::ui {

/// What colours a vertex of the shader "UI".
enum class Fill { Plain, Picture, Glyph, Emoji };

inline constexpr std::string_view glyphsProperty = "_Glyphs";

/// The material of every graphic that was given no other. One per engine.
const Shared<Material>& StandardMaterial();

}  // namespace engine::ui
