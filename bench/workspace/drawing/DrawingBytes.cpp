#include "bench/support/Figures.h"
#include "support/workspace/DrawingSession.h"

using namespace Quendral::Orvane;

/// What a watcher receives for each point while a stroke grows, in the worst stretch of a stroke that fills several
/// chained drawings.
FIGURE(drawing_bytes_per_point) {
    DrawingSession session;
    TestPeer& watcher = session.Join();
    TestPeer& user = session.Join();
    const Ref<Drawer> pen = user.Spawn<Drawer>("pen-3d");
    session.Run(1);

    DrawingSession::HoldDown(*pen);
    constexpr int stretch = 250, stretches = 8;
    double worst = 0;
    for (int i = 0; i < stretches; ++i) {
        const size_t before = watcher.link.BytesToClient();
        session.DrawLine(*pen, stretch, {0.002f * float(i * stretch), 1, 0});
        worst = std::max(worst, double(watcher.link.BytesToClient() - before) / stretch);
    }
    bench::Report("drawing_bytes_per_point", worst, 64);
}
