#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <latch>
#include <mutex>
#include <thread>

#include "bench/support/Figures.h"
#include "engine/core/storage/Files.h"
#include "engine/http/Form.h"
#include "services/Server.h"
#include "support/http/Fetch.h"
#include "support/services/SampleContent.h"

namespace {

using namespace engine;

constexpr int users = 100;
constexpr int aloneRounds = 15;

/// The codes that the server mailed, by address, as its announcements tell where the mails are.
class Outbox {
public:
    void Announce(const std::string& line) {
        constexpr std::string_view start = "Mail for ";
        const auto in = line.find(" is in ");
        if (!line.starts_with(start) || in == line.npos) return;
        const std::scoped_lock lock(mutex);
        paths[line.substr(start.size(), in - start.size())] = line.substr(in + 7);
        announced.notify_all();
    }

    /// Waits for the mail to be announced; nothing if it is not within 30 s.
    std::optional<std::string> CodeFor(const std::string& email) {
        std::string path;
        {
            std::unique_lock lock(mutex);
            if (!announced.wait_for(lock, std::chrono::seconds(30), [&] { return paths.contains(email); }))
                return std::nullopt;
            path = paths.at(email);
        }
        for (const std::string& line : Split(ReadFile(path).value_or(""), '\n'))
            if (line.starts_with("Code: ")) return line.substr(6);
        return std::nullopt;
    }

private:
    std::mutex mutex;
    std::condition_variable announced;
    std::map<std::string, std::string> paths;
};

std::shared_ptr<HttpTransfer> Post(HttpTransport& client, const Json& deployment, const std::string& path,
                                   const Form& form) {
    const Form::Encoded encoded = form.Encode();
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->request = {"POST", deployment["ServerBaseURL"].AsString() + path, {}, encoded.body};
    transfer->request.headers.Set("Content-Type", encoded.contentType);
    transfer->request.headers.Set("Authorization", "Token " + deployment["defaultAuthToken"].AsString());
    const SystemClock clock;
    client.Start(transfer);
    // Waiting on the connection, as if on a machine of its own: a hundred threads that polled would take the server's
    // processors on this one.
    for (client.Poll(clock.Now()); !transfer->done; client.Poll(clock.Now())) client.Wait(0.01);
    if (transfer->response.status != 200)
        throw Error("A sign-in failed: {} {}", transfer->response.status, transfer->failure);
    return transfer;
}

/// One user's whole sign-in on a connection of its own, as a starting application makes it: asks for a code, reads
/// it from the mail and sends it back. Gives the seconds until it holds its token.
double SignIn(const Json& deployment, Outbox& outbox, const std::string& email) {
    const SystemClock clock;
    const double start = clock.Now();
    const auto client = MakeCurlTransport(deployment["trustedCertificate"].AsString());
    Post(*client, deployment, "userinfos/register", Form().Add("email", email));
    const std::optional<std::string> code = outbox.CodeFor(email);
    if (!code) throw Error("The mail for {} holds no code", email);
    const auto finished =
        Post(*client, deployment, "userinfos/finish_registration", Form().Add("registration_key", *code));
    if (!Json::Parse(finished->response.body).Find("auth_token")) throw Error("A user got no token");
    return clock.Now() - start;
}

/// Each user on a thread of its own, as if on a machine of its own, all starting at the same moment. Sorted.
std::vector<double> SignInTogether(const Json& deployment, Outbox& outbox, int count, int& next) {
    std::vector<double> times(count);
    std::latch ready(count);
    std::exception_ptr failure;
    std::mutex failed;
    {
        std::vector<std::jthread> users;
        for (int i = 0; i < count; ++i) {
            users.emplace_back([&, i, email = fmt::format("user{}@example.org", next++)] {
                ready.arrive_and_wait();
                try {
                    times[i] = SignIn(deployment, outbox, email);
                } catch (...) {
                    const std::scoped_lock lock(failed);
                    failure = std::current_exception();
                }
            });
        }
    }
    if (failure) std::rethrow_exception(failure);
    std::ranges::sort(times);
    return times;
}

}  // namespace

/// The 99th percentile of 100 whole sign-ins that begin at the same moment, against the median of one alone.
FIGURE(signin_100_ratio) {
    std::signal(SIGPIPE, SIG_IGN);
    const SampleContent content;
    const TempFolder data;
    Outbox outbox;
    const services::Server server({.dataFolder = data.Path(),
                                   .contentFolders = {content.Path()},
                                   .port = TestPort(),
                                   .announce = [&](const std::string& line) { outbox.Announce(line); }});
    const Json deployment = Json::Parse(ReadFile(server.DeploymentFile()).value());
    int next = 0;
    std::vector<double> alone;
    for (int round = 0; round < aloneRounds; ++round)
        alone.push_back(SignInTogether(deployment, outbox, 1, next).front());
    std::ranges::sort(alone);
    const std::vector<double> together = SignInTogether(deployment, outbox, users, next);
    const double p99 = together[together.size() * 99 / 100];
    bench::Report("signin_100_ratio", p99 / alone[alone.size() / 2], 15);
}
