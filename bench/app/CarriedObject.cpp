#include "bench/support/Figures.h"
#include "engine/render/Camera.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "support/app/Visitor.h"

namespace Orvane {
namespace {

using namespace support;
using namespace engine;

class PlaygroundVisitor : public Visitor {
public:
    PlaygroundVisitor(std::string name, Options options = {}) : Visitor(std::move(options)) {
        EnterSharedRoom("playground", std::move(name));
    }
};

constexpr int frames = 240;

/// What the watcher receives while the carrier moves the mouse in circles of 60 pixels around `center`, one turn in
/// two seconds.
size_t WatchedBytes(Visitor& carrier, Visitor& watcher, Vec2 center) {
    const size_t before = watcher.network.link->BytesToClient();
    for (int frame = 0; frame < frames; ++frame) {
        const float angle = float(frame) / 60 * std::numbers::pi_v<float>;
        carrier.MoveMouse(center + Vec2{std::cos(angle), std::sin(angle)} * 60.f);
    }
    return watcher.network.link->BytesToClient() - before;
}

}  // namespace

/// Bytes per frame that a watcher receives for a shared cube of the playground while another user carries it with the
/// mouse: what the watcher receives then, less what the same motion of the mouse brings with empty hands.
FIGURE(carried_object_bytes) {
    PlaygroundVisitor ann{"Ann"};
    PlaygroundVisitor bob{"Bob", {.stage = ann.options.stage}};
    ann.GoTo("Stations/Grabbing");
    bob.GoTo("Stations/Grabbing", 1.1f);
    const Vec3 cube = ann.Where("Instant cube");
    ann.Use();
    const Vec2 center = Camera::Main()->WorldToScreen(cube + Vec3{0, 0.25f, 0}).XY();
    ann.MoveMouse(center, 0.2);
    const size_t empty = WatchedBytes(ann, bob, center);
    ann.Take(cube);
    ann.CarryBy({0, 0.25f, 0});
    if (!ann.Holds()) throw Error("The cube was not taken");
    ann.Use();
    const size_t carrying = WatchedBytes(ann, bob, Camera::Main()->WorldToScreen(ann.Where("Instant cube")).XY());
    if (!ann.Holds()) throw Error("The cube was dropped");
    for (Visitor* user : {static_cast<Visitor*>(&ann), static_cast<Visitor*>(&bob)}) {
        auto errors = user->TakeErrors();
        std::erase_if(errors, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        for (const std::string& error : errors) throw Error("{}", error);
    }
    bench::Report("carried_object_bytes", (double(carrying) - double(empty)) / frames, 24);
}

}  // namespace Orvane
