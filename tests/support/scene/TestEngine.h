#pragma once

#include <gmock/gmock.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Library.h"
#include "support/core/TempFolder.h"

namespace engine {

/// An engine on a virtual clock, with a profile of its own and the real content. It is current after construction and
/// after each of its methods. The test fails if the engine logs an error that `TakeErrors` did not collect.
/// Set ORVANE_TEST_LOG=1 to see the whole log.
class TestEngine {
public:
    struct Options {
        std::function<void(Registry&)> types;
        Shared<VirtualClock> clock = std::make_shared<VirtualClock>();
        std::uint64_t seed = 1;
        std::function<void(Engine&)> provide;
    };

    static constexpr double frameTime = 1.0 / 60;

    explicit TestEngine(Options options);
    explicit TestEngine(std::function<void(Registry&)> types = {}) : TestEngine(Options{std::move(types)}) {}
    ~TestEngine();

    /// Makes it current.
    Engine& Use();
    /// Ends the engine and starts another on the same profile.
    void Restart();

    /// Adds a scene with these objects: JSON objects separated by commas.
    Ref<Scene> Load(std::string_view objects);
    /// Adds one object and returns it.
    Ref<SceneObject> Add(std::string_view object) { return Load(object)->Roots().at(0); }
    /// Adds a content file in memory.
    void AddFile(std::string path, std::string text);

    // These move the clock. With a shared clock, advance that yourself and call `Use().Step()` on each engine.
    void Step(int frames = 1);
    void Run(double seconds);
    /// False if the time ran out first.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10);

    /// How many lines so far contain the text.
    int Logged(std::string_view text) const;
    std::vector<std::string> TakeErrors() { return std::exchange(errors, {}); }

    const Options options;
    const TempFolder profile;
    std::vector<LogEntry> log;

private:
    std::vector<std::string> errors;
    std::unique_ptr<Engine> engine;
};

inline void PrintTo(Vec3 v, std::ostream* out) {
    *out << fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
inline void PrintTo(Quat q, std::ostream* out) {
    *out << "Euler " << ToText(q.EulerAngles());
}

/// For positions (metres) and rotations (degrees): `EXPECT_THAT(position, IsNear(Vec3{0, 1, 0}, 0.01))`.
MATCHER_P2(IsNear, expected, tolerance,
           "is within " + testing::PrintToString(tolerance) + " of " + testing::PrintToString(expected)) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(arg)>, Quat>) {
        return Angle(arg, expected) <= tolerance;
    } else {
        return Distance(arg, expected) <= tolerance;
    }
}

}  // namespace engine
