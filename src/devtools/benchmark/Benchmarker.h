#pragma once

#include "devtools/Prelude.h"

namespace Orvane {

/// Measures the frame rate of the running scene: 3 s after `runBenchmark` is switched on it samples every frame for
/// 30 s of game time, then logs the lowest, highest and average frames per second and the rate at the 99th
/// percentile of frame times. Switching it off does not stop a run; switching it on again starts another.
class Benchmarker : public Component {
public:
    static void Describe(Type<Benchmarker>& type);

    /// Arms the benchmark, as ticking `runBenchmark` does.
    void Arm() { runBenchmark = true; }

    static constexpr double armingSeconds = 3, measuringSeconds = 30;

    bool runBenchmark = false;
    bool previousRunBenchmark = false;
    bool started = false;
    std::vector<float> frameTimes;                     ///< Seconds, in order of arrival.
    float minFps = std::numeric_limits<float>::max();  ///< Frames per second.
    float maxFps = -std::numeric_limits<float>::max();
    float totalFrameTime = 0;  ///< Seconds.
    int frameCount = 0;
    float averageFps = 0;       ///< Frames per second.
    float fps99Percentile = 0;  ///< Frames per second that 99 % of frames reach.

private:
    void OnFrame() override;
    /// One frame of `dt` seconds.
    void Sample(float dt);
    Routine StartBenchmark();
    Routine Measure();
};

}  // namespace Orvane
