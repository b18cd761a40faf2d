#pragma once

#include <fmt/format.h>

#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "engine/xr/Xr.h"
#include "support/xr/PersonAtEngine.h"

namespace bench {

/// Puts on the headset, which draws one physics step in each frame, and loads the workshop room `room` as "Bench"
/// with the player `distance` metres in front of it; then lets it settle for `settle` seconds.
inline void StandAtBench(support::PersonAtEngine& person, std::string_view room, float distance, double settle) {
    person.headset->refreshRate = 1 / engine::TestEngine::frameTime;
    engine::Xr::Start();
    person.test.Load(fmt::format(R"({{ "template": "rooms/{0}/{0}", "name": "Bench" }},
        {{ "template": "rigs/player", "position": [0, 0, {1}] }})",
                                 room, distance));
    person.Wait(settle);
}

/// Reports one of the person's frames, in reference physics steps.
inline void ReportFrame(const std::string& name, support::PersonAtEngine& person, double limit) {
    const double frame = CpuSeconds([&] { person.Step(); }, 20, 30);
    Report(name, frame / ReferenceStepSeconds(), limit);
}

}  // namespace bench
