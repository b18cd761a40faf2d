/*
 * Polls the listener and updates the session service on one thread until a stop is requested, then
 * drops the service and goes on polling for a short while so that its last messages can leave.
 */
#include "services/sessions/SessionHost.h"

#include <chrono>

namespace services {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto FarewellTime = 50ms;

}  // namespace

SessionHost::SessionHost(const engine::SecureListener::Options& options, engine::Gatekeeper& gatekeeper,
                         engine::SessionService::Logger log)
    : listener(options),
      service(std::make_unique<engine::SessionService>(gatekeeper, std::move(log))),
      thread([this](const std::stop_token& stop) { Run(stop); }) {}

// `thread` is declared last, so it is destroyed first: it requests the stop and joins while the
// service and the listener still exist.
SessionHost::~SessionHost() = default;

void SessionHost::Run(const std::stop_token& stop) {
    const Clock::time_point start = Clock::now();
    while (!stop.stop_requested()) {
        const Clock::time_point now = Clock::now();
        for (auto& connection : listener.Poll()) service->Accept(std::move(connection));
        service->Update(std::chrono::duration<double>(now - start).count());
        std::this_thread::sleep_until(now + UpdateInterval);
    }
    service.reset();
    for (const auto end = Clock::now() + FarewellTime; Clock::now() < end;) {
        listener.Poll();
        std::this_thread::sleep_for(UpdateInterval);
    }
}

}  // namespace services
