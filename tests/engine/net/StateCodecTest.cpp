/*
 * Pins down how floats become whole thousandths under two rounding rules, and what is read back
 * from the stored count.
 */
#include "engine/net/state/StateCodec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(StateCodec, EachRuleCountsThousandthsItsOwnWayOverTheWholeRange) {
    constexpr auto reciprocal = Thousandths::Reciprocal, decimal = Thousandths::Decimal;
    struct Case {
        float value;
        int32_t byReciprocal, byDecimal;
    };
    // The results by reciprocal fit a factor of about 999.99994, which is 1 / 0.001f in single
    // precision. So 1.0625 lands just under 1062.5 and gives 1062, while the decimal rule rounds
    // the exact half away from zero to 1063. What does not fit an int32_t, such as 1e7 * 1000,
    // gives INT32_MIN, as do infinity and NaN.
    const Case cases[] = {
        {2.5f, 2500, 2500},
        {0.0005f, 1, 1},
        {0.0004f, 0, 0},
        {-0.0004f, 0, 0},
        {-2.5f, -2500, -2500},
        {1.0625f, 1062, 1063},
        {-1.0625f, -1062, -1063},
        // Single precision all the way up: above 1048.576 the reciprocal loses the last count.
        {1048.577f, 1048577, 1048577},
        {20000, 19999998, 20000000},
        {2147483.f, 2147482880, 2147483000},
        {1e7f, INT32_MIN, INT32_MIN},
        {INFINITY, INT32_MIN, INT32_MIN},
        {-INFINITY, INT32_MIN, INT32_MIN},
        {NAN, INT32_MIN, INT32_MIN},
    };
    for (const auto& [value, byReciprocal, byDecimal] : cases) {
        EXPECT_EQ(ToThousandths(value, reciprocal), byReciprocal) << value;
        EXPECT_EQ(ToThousandths(value, decimal), byDecimal) << value;
    }
}

TEST(StateCodec, AQuantisedValueReadsBackAsItsCountTimesAThousandth) {
    using Scale = Quantised<float, Thousandths::Decimal>;
    EXPECT_EQ(StateCodec<Scale>::Load(ToStored<Scale>(1.0625f).data()), 1.063f);
    EXPECT_EQ(StateCodec<Quantised<float>>::Load(ToStored<Quantised<float>>(1.0625f).data()), 1.062f);
    // The count stored is 19999998, so the loss of the reciprocal rule shows in the value read.
    EXPECT_EQ(StateCodec<Quantised<float>>::Load(ToStored<Quantised<float>>(20000).data()), 19999.998f);
}

}  // namespace
}  // namespace engine
