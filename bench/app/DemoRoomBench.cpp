#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "rooms/lifecycle/RoomController.h"
#include "support/app/Visitor.h"

namespace Orvane {
namespace {

/// Four users of the whole application in the shared demo room, standing about and doing nothing. The frame is that of
/// the whole stage (the server's turn and each user's frame) shared out among the users.
FIGURE(demo_room_frame_steps) {
    std::vector<std::unique_ptr<support::Visitor>> users;
    const auto stage = std::make_shared<support::Stage>();
    for (int i = 0; i < 4; ++i) {
        auto& user =
            *users.emplace_back(std::make_unique<support::Visitor>(support::TestUser::Options{.stage = stage}));
        user.EnterSharedRoom("demo", {}, 0);
    }
    users.front()->Wait(5);
    const double frame = bench::CpuSeconds([&] { stage->Step(); }, 10, 15) / static_cast<double>(users.size());
    bench::Report("demo_room_frame_steps", frame / bench::ReferenceStepSeconds(), 0.3);
    for (const auto& user : users) user->UnexpectedErrors();
}

}  // namespace
}  // namespace Orvane
