#include "devtools/benchmark/Benchmarker.h"

#include <algorithm>

namespace Orvane {

void Benchmarker::Describe(Type<Benchmarker>& type) {
    type.Field("runBenchmark", &Benchmarker::runBenchmark);
    type.Operation("Arm", &Benchmarker::Arm);
}

void Benchmarker::OnFrame() {
    if (runBenchmark && !previousRunBenchmark) {
        previousRunBenchmark = true;
        StartRoutine(StartBenchmark());
    } else if (!runBenchmark) {
        previousRunBenchmark = false;
    }
    if (started) Sample(Time::Delta());
}

void Benchmarker::Sample(float dt) {
    frameTimes.push_back(dt);
    totalFrameTime += dt;
    const float fps = 1 / dt;
    minFps = std::min(minFps, fps);
    maxFps = std::max(maxFps, fps);
    ++frameCount;
}

Routine Benchmarker::StartBenchmark() {
    co_await Seconds(armingSeconds);
    frameTimes.clear();
    minFps = std::numeric_limits<float>::max();
    maxFps = -std::numeric_limits<float>::max();
    totalFrameTime = 0;
    frameCount = 0;
    fps99Percentile = 0;
    averageFps = 0;
    Log::Info(this, "Starting Benchmark");
    StartRoutine(Measure());
    started = true;
}

Routine Benchmarker::Measure() {
    co_await Seconds(measuringSeconds);
    if (totalFrameTime > 0) averageFps = float(frameCount) / totalFrameTime;
    if (!frameTimes.empty()) {
        std::ranges::sort(frameTimes);
        const auto index = std::min(size_t(std::floor(float(frameTimes.size()) * 0.99f)), frameTimes.size() - 1);
        fps99Percentile = 1 / frameTimes[index];
    }
    Log::Info(this, "Benchmark Results:\nMin FPS: {}\nMax FPS: {}\nAverage FPS: {}\n99th Percentile FPS: {}", minFps,
              maxFps, averageFps, fps99Percentile);
    started = false;
}

}  // namespace Orvane
