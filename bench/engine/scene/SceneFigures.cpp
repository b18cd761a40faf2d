/*
 * Measures how the cost of a frame and of a lookup by type grows with the scene, as ratios of two
 * timings from the same run, so the speed of the machine largely cancels out. Each measurement
 * starts a TestEngine first, then Populate fills its scene with one component per object.
 */
#include "bench/support/Figures.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

struct Empty : Component {
    void OnFrame() override {}
};

struct Busy : Component {
    void OnFrame() override { Owner().Rotate({0, 90 * Time::Delta(), 0}); }
};

struct Idle : Component {
    Routine Sleep() { co_await Seconds(1e6); }
};

struct Rare : Component {};

template <class T>
std::vector<T*> Populate(int count) {
    std::vector<T*> components;
    for (int i = 0; i < count; ++i) components.push_back(SceneObject::Create("Object")->AddComponent<T>().Get());
    return components;
}

double FrameSeconds(TestEngine& engine) {
    // Five steps pass untimed, so that work done in the first frames of new objects stays out of
    // the figure.
    engine.Step(5);
    return bench::CpuSeconds([&] { engine.Step(); }, 200);
}

double FindSeconds(int objects) {
    TestEngine engine;
    // With 100 objects, 99 are Idle and the single Rare is created last, so a search through all
    // objects would take longer as the scene grows.
    Populate<Idle>(objects - 1);
    Populate<Rare>(1);
    return bench::CpuSeconds([] { FindFirst<Rare>()->Id(); }, 10'000);
}

FIGURE(frame_dispatch_ratio) {
    TestEngine engine;
    const auto components = Populate<Empty>(10'000);
    const double bare = bench::CpuSeconds(
        [&] {
            for (Empty* each : components) each->OnFrame();
        },
        200);
    bench::Report("frame_dispatch_ratio", FrameSeconds(engine) / bare, 3);
}

FIGURE(idle_scene_ratio) {
    TestEngine engine;
    Populate<Busy>(1000);
    const double alone = FrameSeconds(engine);
    const auto idle = Populate<Idle>(100'000);
    // A tenth of the idle objects also hold a routine, whose wait of a million seconds does not
    // end during the measurement.
    for (Idle* sleeper : std::span(idle).first(10'000)) sleeper->StartRoutine(sleeper->Sleep());
    bench::Report("idle_scene_ratio", FrameSeconds(engine) / alone, 1.5);
}

FIGURE(find_by_type_ratio) {
    bench::Report("find_by_type_ratio", FindSeconds(100'000) / FindSeconds(100), 2);
}

}  // namespace
}  // namespace engine
