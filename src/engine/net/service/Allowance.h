#pragma once

#include <algorithm>

namespace engine {

/// A budget that refills at a steady rate, up to a limit that allows for bursts.
class Allowance {
public:
    Allowance(double perSecond, double burst) : perSecond(perSecond), burst(burst), left(burst) {}

    /// False when the budget is overdrawn.
    bool Spend(double amount, double now) {
        left = std::min(burst, left + (now - spentAt) * perSecond) - amount;
        spentAt = now;
        return left >= 0;
    }

private:
    double perSecond;    ///< Units of the amount.
    double burst;        ///< Units of the amount.
    double left;         ///< Units of the amount.
    double spentAt = 0;  ///< Seconds of the caller's clock.
};

}  // namespace engine
