/*
 * Represents a layer as an index and a set of layers as 32 bits, one for each index. A `Layer`
 * converts to a mask implicitly, so masks and layers can be combined with `|` and `&`.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// One of the 32 layers, which content/engine.data.jsonc names. Layer 0 is "Default".
struct Layer {
    static constexpr int count = 32;

    /// Throws for an unknown name.
    static Layer Named(std::string_view name);
    static std::optional<Layer> Find(std::string_view name);

    const std::string& Name() const;
    constexpr bool operator==(const Layer&) const = default;

    // Must stay within 0 to 31, because the masks shift by it.
    int index = 0;
};

struct LayerMask {
    static const LayerMask all;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : bits(bits) {}
    constexpr LayerMask(Layer layer) : bits(1u << layer.index) {}
    static LayerMask Of(std::initializer_list<std::string_view> names);

    // The shift binds tighter than `&`. The mask of layer 3 is 8: 8 >> 3 & 1 gives 1, while 8 >> 2
    // & 1 gives 0.
    constexpr bool Contains(Layer layer) const { return bits >> layer.index & 1; }
    constexpr explicit operator bool() const { return bits != 0; }
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits | other.bits); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(bits & other.bits); }
    constexpr LayerMask operator~() const { return LayerMask(~bits); }

    std::uint32_t bits = 0;
};

// Defined out here because `LayerMask` is still incomplete inside its own body.
inline constexpr LayerMask LayerMask::all{~0u};

}  // namespace engine
