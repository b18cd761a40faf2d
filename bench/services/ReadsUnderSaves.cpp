/*
 * Compares the slow end of small read requests on a busy server with the same on an idle one. A
 * first server signs up the users and creates a workspace for each saver, then stops, and a second
 * one serves the same data folder. The reads are timed once alone and once while 50 threads post
 * large snapshots without pause. The figure is the ratio of the two 99th percentiles.
 */
#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>

#include "bench/support/Figures.h"
#include "engine/core/storage/Files.h"
#include "services/Server.h"
#include "support/http/Fetch.h"
#include "support/services/SampleContent.h"
#include "support/services/SimulatedServer.h"

namespace {

using namespace engine;

constexpr int savers = 50;
constexpr int reads = 300;

/// Runs one request to its end on its own connection.
HttpResponse Run(HttpTransport& transport, HttpRequest request) {
    const auto transfer = std::make_shared<HttpTransfer>();
    transfer->request = std::move(request);
    transport.Start(transfer);
    // Nothing moves the transfer on but these polls. The pause between them can add to a measured
    // time, on the idle and the busy server alike.
    while (!transfer->done) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        transport.Poll(SystemClock().Now());
    }
    return transfer->response;
}

/// The 99th percentile of the times of small reads, one after the other, in seconds. Reads on while `more` holds.
double ReadTimes(
    const Json& deployment, const std::string& token, const std::function<bool()>& more = [] { return false; }) {
    const auto transport = MakeCurlTransport(deployment["trustedCertificate"].AsString());
    HttpRequest request{"GET", deployment["ServerBaseURL"].AsString() + "app_versions/latest", {}, {}};
    request.headers.Set("Authorization", "Token " + token);
    // Its time is left out, so that the percentile covers requests and not the setup of the
    // connection.
    Run(*transport, request);  // Makes the connection.
    const SystemClock clock;
    std::vector<double> times;
    // Makes at least 300 reads. After that `more` alone decides, so the number of times can be
    // larger and the percentile below goes by their actual count.
    for (int count = 0; count < reads || more(); ++count) {
        const double start = clock.Now();
        if (!Json::Parse(Run(*transport, request).body).Find("app_version")) throw Error("A read went wrong");
        times.push_back(clock.Now() - start);
    }
    std::ranges::sort(times);
    // With 300 times this is index 297, the third largest.
    return times[times.size() * 99 / 100];
}

/// A snapshot of about 4 MB, as a form.
Form::Encoded LargeSnapshot() {
    Json::Array objects;
    for (int count = 0; objects.size() < 20000; ++count)
        objects.push_back(Json::Members{{"name", fmt::format("Board {}", count)},
                                        {"id", count},
                                        {"position", Json::Members{{"x", count * 0.25}, {"y", 1.5}, {"z", -2.0}}},
                                        {"rotation", Json::Members{{"x", 0}, {"y", 0.7}, {"z", 0}, {"w", 0.7}}},
                                        {"description", std::string(120, 'n')}});
    return Form().Add("snapshot_data", Json(Json::Members{{"data", std::move(objects)}}).Dump()).Encode();
}

}  // namespace

FIGURE(rest_read_under_saves_ratio) {
    // Without this, writing to a connection that the other side has closed would end the whole
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    const SampleContent content;
    SimulatedServer setup(std::make_shared<SystemClock>(), {content.Path()});
    std::vector<std::pair<std::string, std::string>> workspaces;  // Token and path of the snapshot.
    for (int i = 0; i < savers; ++i) {
        const std::string token = setup.SignUp(fmt::format("saver{}", i));
        const Json reply =
            setup.Call(token, "POST", "workspaces/", Form().Add("workspace[asset_bundle_identifier]", "stage")).json;
        workspaces.emplace_back(token, "workspaces/" + reply["workspace"]["identifier"].AsString() + "/snapshot");
    }
    const std::string reader = setup.SignUp("reader");
    // The accounts and workspaces stay in the data folder, which the next server takes over, so
    // the first one must have let go of it.
    setup.Stop();

    const services::Server server({setup.DataFolder(), {content.Path()}, "127.0.0.1", TestPort()});
    const Json deployment = Json::Parse(ReadFile(server.DeploymentFile()).value());
    // Has to come before the threads start, since it is the base of the ratio.
    const double idle = ReadTimes(deployment, reader);

    const Form::Encoded snapshot = LargeSnapshot();
    std::atomic<bool> done = false;
    std::atomic<int> saved = 0, failed = 0;
    std::vector<std::thread> threads;
    for (const auto& [token, path] : workspaces)
        threads.emplace_back([&, token, path] {
            const auto transport = MakeCurlTransport(deployment["trustedCertificate"].AsString());
            HttpRequest request{"POST", deployment["ServerBaseURL"].AsString() + path, {}, snapshot.body};
            request.headers.Set("Authorization", "Token " + token);
            request.headers.Set("Content-Type", snapshot.contentType);
            while (!done) (Run(*transport, request).status == 200 ? saved : failed)++;
        });
    while (saved < savers / 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Every saver saves twice at least while the reads go on.
    const int savedBefore = saved;
    // The reads last until 100 more saves have succeeded, even if 300 reads are made sooner.
    const double busy = ReadTimes(deployment, reader, [&] { return saved - savedBefore < 2 * savers; });
    // The threads look at this only between requests, so joining them waits for the saves still on
    // their way. Only then are the counts final and `failed` can be judged.
    done = true;
    for (std::thread& thread : threads) thread.join();
    if (failed > 0) throw Error("{} saves failed", int(failed));

    bench::Report("rest_read_under_saves_ratio", busy / idle, 5);
}
