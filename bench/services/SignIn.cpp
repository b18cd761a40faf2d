#include <algorithm>
#include <csignal>

#include "bench/support/Figures.h"
#include "engine/core/storage/Files.h"
#include "services/Server.h"
#include "support/http/Fetch.h"
#include "support/services/SampleContent.h"
#include "support/services/SimulatedServer.h"

namespace {

using namespace engine;

constexpr int rounds = 41;

/// Every client keeps one connection open, and all ask at the same moment. Gives the median over the rounds of the
/// time until the slowest has its answer.
double SlowestFetch(const Json& deployment, std::span<const std::string> tokens) {
    std::vector<std::unique_ptr<HttpTransport>> clients;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        clients.push_back(MakeCurlTransport(deployment["trustedCertificate"].AsString()));

    const SystemClock clock;
    std::vector<double> times;
    for (int round = 0; round <= rounds; ++round) {
        const double start = clock.Now();
        std::vector<std::shared_ptr<HttpTransfer>> transfers;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            auto& transfer = transfers.emplace_back(std::make_shared<HttpTransfer>());
            transfer->request.url = deployment["ServerBaseURL"].AsString() + "userinfos/show";
            transfer->request.headers.Set("Authorization", "Token " + tokens[i]);
            clients[i]->Start(transfer);
        }
        while (!std::ranges::all_of(transfers, &HttpTransfer::done)) {
            for (auto& client : clients) client->Poll(clock.Now());
        }
        if (round > 0) times.push_back(clock.Now() - start);  // The first round makes the connections.
        for (auto& transfer : transfers) {
            if (!Json::Parse(transfer->response.body).Find("app_user")) throw Error("A client got no user record");
        }
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

}  // namespace

FIGURE(signin_100_ratio) {
    std::signal(SIGPIPE, SIG_IGN);
    const SampleContent content;
    SimulatedServer accounts(std::make_shared<SystemClock>(), {content.Path()});
    std::vector<std::string> tokens;
    for (int i = 0; i < 100; ++i) tokens.push_back(accounts.SignUp(fmt::format("user{}", i)));
    accounts.Stop();

    const services::Server server({accounts.DataFolder(), {content.Path()}, "127.0.0.1", TestPort()});
    const Json deployment = Json::Parse(ReadFile(server.DeploymentFile()).value());
    const double alone = SlowestFetch(deployment, std::span(tokens).first(1));
    const double together = SlowestFetch(deployment, tokens);
    bench::Report("signin_100_ratio", together / alone, 100);
    bench::Report("signin_100_slowest_ms", together * 1000);
}
