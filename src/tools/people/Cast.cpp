/*
 * Holds the fixed list of people as a constant table and hands it out as a read-only view. The
 * rows draw on named colours, so one shade can serve several people and several uses. Body and
 * face builders read the resulting fields to choose shapes and paints.
 */
#include "tools/people/Person.h"

namespace tools {
namespace {

// Colours are written 0xRRGGBB. The skin tones fall in every channel from fair to deep. Inside
// this namespace `tan` names a colour and hides a maths function of that name.
constexpr uint32_t fair = 0xf6cdb2, light = 0xeebb98, golden = 0xe2ab7e, tan = 0xc98f64, brown = 0xa06a45,
                   deep = 0x77492f;
// The iris paint brightens these by up to 1.25, so a channel above 204 would leave the range. The
// highest here, the 180 in blue, becomes 225.
constexpr uint32_t blue = 0x4a83b4, green = 0x568a5c, hazel = 0x8a6430, dark = 0x54321d;
// The brows take the hair colour as well, so a row without hair or with a scarf still needs a
// sensible one.
constexpr uint32_t black = 0x2b2528, chestnut = 0x56372a, auburn = 0x9c4a26, blond = 0xd6ad66, grey = 0xb4b2b3;
// For a jacket the accent colours the shirt beneath it, so the two should differ.
constexpr uint32_t white = 0xf0eee9, denim = 0x44618a, navy = 0x2d3a58, slate = 0x424750, sand = 0xc0a984;
constexpr uint32_t teal = 0x2e8c8a, coral = 0xe0705a, mustard = 0xe0a83c, plum = 0x7c4f80, sage = 0x7fa27a;
constexpr uint32_t sky = 0x84b2da, wine = 0x97394a, leather = 0x7a4e32, rose = 0xdc97a0;

using enum Build;

// clang-format off
constexpr Person cast[] = {
    {"5f3a9c01d7e24b6a8c10a001", "Amara", Feminine,  deep,   dark,  Hair::Afro,        black,    Top::Jacket,  mustard, white,   navy,  white,   1},
    {"5f3a9c01d7e24b6a8c10a002", "Jonas", Masculine, light,  blue,  Hair::SideParting, chestnut, Top::Sweater, teal,    white,   slate, leather, 0},
    {"5f3a9c01d7e24b6a8c10a003", "Mei",   Feminine,  light,  dark,  Hair::Bob,         black,    Top::Sweater, coral,   white,   navy,  white,   0},
    {"5f3a9c01d7e24b6a8c10a004", "Malik", Masculine, brown,  dark,  Hair::Crop,        black,    Top::Hoodie,  mustard, white,   slate, white,   1, true},
    {"5f3a9c01d7e24b6a8c10a005", "Freya", Feminine,  fair,   green, Hair::Long,        auburn,   Top::Shirt,   sage,    white,   denim, leather, 1},
    {"5f3a9c01d7e24b6a8c10a006", "Mateo", Masculine, tan,    hazel, Hair::Quiff,       black,    Top::Jacket,  navy,    white,   sand,  leather, 1},
    {"5f3a9c01d7e24b6a8c10a007", "Samira", Feminine, golden, dark,  Hair::Scarf,       chestnut, Top::Jacket,  teal,    rose,    slate, white,   0},
    {"5f3a9c01d7e24b6a8c10a008", "Henrik", Masculine, fair,  blue,  Hair::SideParting, grey,     Top::Polo,    wine,    white,   navy,  leather, 0, true, slate},
    {"5f3a9c01d7e24b6a8c10a009", "Priya", Feminine,  tan,    dark,  Hair::Ponytail,    black,    Top::Hoodie,  plum,    white,   denim, white,   1},
    {"5f3a9c01d7e24b6a8c10a010", "Kenji", Masculine, golden, dark,  Hair::SideParting, black,    Top::Shirt,   white,   teal,    denim, coral,   0, false, black},
    {"5f3a9c01d7e24b6a8c10a011", "Greta", Feminine,  fair,   blue,  Hair::Bun,         grey,     Top::Jacket,  wine,    white,   slate, slate,   0, false, leather},
    {"5f3a9c01d7e24b6a8c10a012", "Theo",  Masculine, fair,   green, Hair::Curls,       auburn,   Top::Hoodie,  sage,    white,   navy,  mustard, 1},
    {"5f3a9c01d7e24b6a8c10a013", "Lena",  Feminine,  light,  blue,  Hair::Ponytail,    blond,    Top::Polo,    sky,     white,   sand,  white,   1},
    {"5f3a9c01d7e24b6a8c10a014", "Idris", Masculine, deep,   dark,  Hair::None,        black,    Top::Jacket,  sand,    navy,    slate, leather, 1, true},
    {"5f3a9c01d7e24b6a8c10a015", "Zoe",   Feminine,  brown,  hazel, Hair::Bun,         chestnut, Top::Shirt,   coral,   white,   denim, white,   1},
    {"5f3a9c01d7e24b6a8c10a016", "Luca",  Masculine, light,  hazel, Hair::Quiff,       blond,    Top::Polo,    sky,     navy,    sand,  navy,    0},
    {"5f3a9c01d7e24b6a8c10b001", "Robin", Masculine, tan,    green, Hair::Curls,       chestnut, Top::Sweater, plum,    white,   slate, white,   0, false, 0, true},
};
// clang-format on

}  // namespace

// The array has static storage, so the span stays valid for the whole run, and its length follows
// the rows. Rows are filled by position: a field inserted in the middle of Person would shift
// every value after it.
std::span<const Person> Cast() {
    return cast;
}

}  // namespace tools
