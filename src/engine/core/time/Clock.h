#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using WallTime = std::chrono::system_clock::time_point;

/// Where an engine or a service gets its time from.
class Clock {
public:
    virtual ~Clock() = default;

    /// Seconds since some moment; never goes back.
    virtual double Now() const = 0;
    virtual WallTime Wall() const = 0;
    /// Under a virtual clock nothing may depend on how long it really takes, so worker jobs run inline.
    virtual bool IsVirtual() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    WallTime Wall() const override { return std::chrono::system_clock::now(); }
    bool IsVirtual() const override { return false; }
};

/// Moves only when told to. Several engines and a server can share one.
class VirtualClock final : public Clock {
public:
    /// Moves on by `seconds`, and runs the paced work that falls due on the way at its own moment, in time order.
    void Advance(double seconds);
    /// Runs `work` every `interval` seconds from now on, as the clock passes those moments, until `Cancel`.
    uint64_t Every(double interval, std::function<void(double now)> work);
    void Cancel(uint64_t paced);

    double Now() const override { return now; }
    WallTime Wall() const override {
        return start + std::chrono::round<WallTime::duration>(std::chrono::duration<double>(now));
    }
    bool IsVirtual() const override { return true; }

    WallTime start = std::chrono::sys_days(std::chrono::year(2026) / 3 / 2) + std::chrono::minutes(14 * 60 + 5);

private:
    struct Paced {
        uint64_t id;
        double interval;  ///< Seconds.
        double due;       ///< Seconds, on this clock.
        std::function<void(double)> work;
    };

    double now = 0;  ///< Seconds.
    uint64_t lastPaced = 0;
    std::vector<Paced> paced;
};

}  // namespace engine
