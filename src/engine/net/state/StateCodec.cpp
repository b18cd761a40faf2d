/*
 * Turns floats and text into the fixed-size form that networked state keeps, so that equal values
 * give equal bytes.
 */
#include "engine/net/state/StateCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

static_assert(std::endian::native == std::endian::little, "Numbers in networked state are little-endian");

int32_t ToThousandths(float value, Thousandths rule) {
    if (rule == Thousandths::Decimal) {
        // A float times 1000 is exact in double precision, so the halves are the true ones.
        const double count = std::round(double(value) * 1000);
        return count >= INT32_MIN && count <= INT32_MAX ? int32_t(count) : INT32_MIN;
    }
    const float scaled = value * (1 / 0.001f);
    // Negated so that NaN, for which the comparison is false, also returns here; casting it to an
    // integer would be undefined.
    if (!(std::abs(scaled) < 0x1p31f)) return INT32_MIN;
    return int32_t(scaled + (value < 0 ? -0.5f : 0.5f));
}

namespace detail {

void StoreText(std::string_view text, size_t capacity, uint8_t* bytes) {
    const std::string valid = Utf8::Repair(text.substr(0, text.find('\0')));
    // Clears what an earlier, longer text left in the field, which would make equal texts differ.
    std::fill_n(bytes, 4 * capacity, 0);
    std::ranges::copy(Utf8::Truncate(valid, capacity), bytes);
}

std::string LoadText(const uint8_t* bytes, size_t capacity) {
    // A text that fills the field has no zero after it; the search then ends with the field.
    const std::string stored(bytes, std::find(bytes, bytes + 4 * capacity, 0));
    return std::string(Utf8::Truncate(Utf8::Repair(stored), capacity));
}

}  // namespace detail
}  // namespace engine
