/*
 * Measures a frame for one person in a headset among at least 1,000 interactables left alone. The
 * rig and the benches are added first, and a wait comes before the measurement.
 */
#include "app/Types.h"
#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "engine/xr/Xr.h"
#include "interaction/Interactable.h"
#include "support/interaction/Interacting.h"
#include "support/xr/PersonAtEngine.h"

namespace Tavorin {
namespace {

/// Copies of the playground's benches, with their furniture and signs, until there are 1,000 interactables.
void AddBenches() {
    constexpr std::array stations{"grabbing", "buttons", "handles", "sockets", "throwing"};
    // The count is taken anew after each station, so the last one may carry it past 1,000.
    for (int i = 0; FindAll<Interactable>().size() < 1000; ++i) {
        const auto station =
            LoadAsset<Template>(fmt::format("rooms/playground/stations/{}", stations[i % stations.size()]));
        // Rows of 15, spaced by 3: copy 17 has column -5 and row 2, so it stands at (-15, 0, 6).
        Instantiate(station, {.pose = Pose{Vec3(i % 15 - 7, 0, 1 + i / 15) * 3}});
    }
}

FIGURE(interactables_idle_steps) {
    support::PersonAtEngine person(Orvane::RegisterAllTypes);
    person.headset->refreshRate = 1 / TestEngine::frameTime;  // One physics step in each frame.
    Xr::Start();
    person.test.Add(R"({ "template": "rigs/player" })");
    AddBenches();
    person.Wait(5);
    const double frame = bench::CpuSeconds([&] { person.Step(); }, 20, 30);
    bench::Report("interactables_idle_steps", frame / bench::ReferenceStepSeconds(), 0.5);
}

}  // namespace
}  // namespace Tavorin
