#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tools {

enum class Build { Masculine, Feminine };
enum class Hair { None, Crop, SideParting, Quiff, Curls, Afro, Bob, Long, Ponytail, Bun, Scarf };
enum class Top { Shirt, Polo, Sweater, Hoodie, Jacket };

/// Colours are 0xRRGGBB.
struct Person {
    std::string_view id;  ///< 24 lower-case letters and digits.
    std::string_view name;
    Build build;
    uint32_t skin, eyes;
    Hair hair;
    uint32_t hairColour;
    Top top;
    uint32_t topColour, accent, trousers, shoes;
    float smile = 0;  ///< 0 keeps the lips closed, 1 shows the teeth.
    bool beard = false;
    uint32_t glasses = 0;  ///< The frame's colour, or 0 for none.
    bool halfBody = false;
};

std::span<const Person> Cast();

}  // namespace tools
