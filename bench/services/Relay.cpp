/*
 * Measures what it costs a session host to pass the movements of 100 users on to each other, and
 * how late they arrive. The same traffic in the same rhythm goes once through the real host, over
 * secure connections, and once through a bare UDP forwarder that serves as the base for the CPU
 * time. Two threads play all the users in both runs. Each pose carries a stamp, by which the
 * receiver finds the moment it was sent.
 */
#include <pthread.h>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "bench/support/Figures.h"
#include "engine/net/client/SessionClient.h"
#include "engine/net/motion/TransformState.h"
#include "engine/net/secure/SecureDialer.h"
#include "services/sessions/SessionHost.h"
#include "support/services/TestCertificate.h"

namespace {

using namespace engine;
using asio::ip::udp;

constexpr int Users = 100;
constexpr int Threads = 2;
constexpr int Ticks = 5 * NetworkTickRate;
/// Users tick out of step with each other, in this many groups, and look for packets as often.
constexpr int Phases = 3;

// The default clock serves for points in time; given a thread's CPU clock, the same function tells
// the time that thread has used.
double Seconds(clockid_t clock = CLOCK_MONOTONIC) {
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

/// A play area with a head and two hands, all of which have moved.
wire::Pose RigPose(NetworkId id, int tick) {
    // Stamps count from 1, so tick 0 has stamp 1. The table of sending times in MeasureService
    // uses the same index.
    wire::Pose message{id, 0, wire::Stamp(tick + 1), {}};
    const float t = float(tick) / NetworkTickRate;
    for (const Vec3 place : {Vec3{20, 0, 30}, Vec3{0, 1.7f, 0}, Vec3{-0.3f, 1.2f, 0.4f}, Vec3{0.3f, 1.2f, 0.4f}})
        TransformState{{place + Vec3::one * (0.1f * t), Quat::Euler(10 * t, 30 * t, 0)}}.AppendTo(message.pose);
    return message;
}

/// Calls `step(user, tick)` for all users in real time; `tick` is -1 when it is not that user's turn to move.
void Play(const std::function<void(int user, int tick)>& step) {
    const auto start = std::chrono::steady_clock::now();
    // The threads join when this vector is destroyed, so Play returns only after the last step,
    // and what `step` refers to stays alive until then.
    std::vector<std::jthread> threads;
    for (int first = 0; first < Threads; ++first) {
        threads.emplace_back([&, first] {
            for (int phase = 0; phase < Ticks * Phases; ++phase) {
                // Each deadline is counted from the common start, so a late phase does not delay
                // the later ones. The change to nanoseconds comes before the division, which would
                // otherwise cut to whole seconds.
                std::this_thread::sleep_until(start + std::chrono::nanoseconds(std::chrono::seconds(phase)) /
                                                          (NetworkTickRate * Phases));
                // With two threads, one plays the even users and the other the odd ones, so a
                // user's session is used by one thread only. User 7 is in group 1: it moves in
                // phases 1, 4 and 7 with ticks 0, 1 and 2, and gets -1 in the phases between.
                for (int user = first; user < Users; user += Threads)
                    step(user, user % Phases == phase % Phases ? phase / Phases : -1);
            }
        });
    }
}

/// Learns the host's CPU clock, since it runs on the host's thread.
struct TimingGate : Gatekeeper {
    Admission Admit(const JoinRequest&) override {
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        hostClock = clock;
        return {};
    }
    // Atomic because the host's thread writes it and the measuring thread reads it. It holds a
    // usable clock only after someone has joined.
    std::atomic<clockid_t> hostClock{};
};

struct User {
    std::unique_ptr<SessionClient> session;
    NetworkId rig;
    std::vector<float> delays;
};

// Connects all users and gives each a rig. Returns once a full second has passed in which no user
// lacked one, which leaves time for the last spawns to spread.
std::vector<User> JoinUsers(Dialer& dialer) {
    std::vector<User> users(Users);
    for (User& user : users) user.session = std::make_unique<SessionClient>(dialer.Dial(), wire::Join{}, Seconds());
    for (double end = Seconds() + 1; Seconds() < end; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
        for (User& user : users) {
            user.session->Update(Seconds());
            if (user.session->Failure()) throw std::runtime_error(*user.session->Failure());
            // One user without a rig is enough to push the end back for all.
            if (!user.rig) end = Seconds() + 1;
            for (const wire::Message& message : std::exchange(user.session->Inbox(), {})) {
                if (const auto* welcome = std::get_if<wire::Welcome>(&message)) {
                    // The rig takes the first id of the block that the host granted. Shifting the
                    // id right again gives the block's number, by which MeasureService tells the
                    // senders apart.
                    user.rig = {welcome->idBlock << wire::IdBlockShift};
                    user.session->Send(wire::Spawn{.templateName = "rig", .parts = {{.id = user.rig}}});
                }
            }
            user.session->Flush();
        }
    }
    return users;
}

struct RelayResult {
    double cpuSeconds;
    double p99Seconds;
};

RelayResult MeasureService() {
    TimingGate gate;
    const services::Certificate certificate = services::MakeTestCertificate();
    const services::SessionHost host({certificate.pem, certificate.keyPem}, gate);
    SecureDialer dialer({"127.0.0.1", host.Port(), certificate.pem});
    std::vector<User> users = JoinUsers(dialer);

    // Indexed by the sender's id block and then by stamp, with one extra place in each because
    // both count from 1. The entries are atomic since a sender and its receivers may run on
    // different threads.
    std::vector<std::array<std::atomic<double>, Ticks + 1>> writtenAt(Users + 1);
    // Read after the joining, so that only the relaying is counted.
    const double cpuBefore = Seconds(gate.hostClock);
    Play([&](int index, int tick) {
        User& user = users[index];
        if (tick >= 0) {
            // Written before the pose is sent, so the time is in place when the first receiver
            // looks it up.
            writtenAt[user.rig.value >> wire::IdBlockShift][tick + 1] = Seconds();
            user.session->Send(RigPose(user.rig, tick), Lane::Datagram);
            user.session->Flush();
        }
        user.session->Update(Seconds());
        const double now = Seconds();
        for (const wire::Message& message : user.session->Inbox())
            if (const auto* pose = std::get_if<wire::Pose>(&message))
                user.delays.push_back(float(now - writtenAt[pose->id.value >> wire::IdBlockShift].at(pose->stamp)));
        user.session->Inbox().clear();
    });
    const double cpuSeconds = Seconds(gate.hostClock) - cpuBefore;

    std::vector<float> delays;
    for (const User& user : users) delays.insert(delays.end(), user.delays.begin(), user.delays.end());
    // Complete delivery means that each of the 100 users gets the poses of the 99 others for every
    // tick.
    bench::ReportAtLeast("relay_delivered_share", double(delays.size()) / (Users * (Users - 1) * Ticks), 0.99);
    const auto p99 = delays.begin() + ptrdiff_t(delays.size() * 99 / 100);
    std::ranges::nth_element(delays, p99);
    return {cpuSeconds, *p99};
}

/// Gathers datagrams at the host's rhythm and sends them on in packets of the same size, without looking at them.
double Forward(const std::stop_token& stop, udp::socket& socket, const std::vector<udp::endpoint>& users) {
    const double cpuBefore = bench::ThreadSeconds();
    asio::error_code error;
    for (auto next = std::chrono::steady_clock::now(); !stop.stop_requested(); std::this_thread::sleep_until(next)) {
        // Counted from the start of the round, so the work of forwarding does not stretch the
        // rhythm.
        next = std::chrono::steady_clock::now() + services::SessionHost::UpdateInterval;
        std::vector<std::pair<uint16_t, wire::Bytes>> arrived;
        uint8_t bytes[MaxDatagramBytes];
        udp::endpoint sender;
        // The socket does not block: when nothing is left, the call gives 0 bytes and an error,
        // which ends the loop.
        while (const size_t size = socket.receive_from(asio::buffer(bytes), sender, 0, error))
            arrived.emplace_back(sender.port(), wire::Bytes(bytes, bytes + size));
        for (const udp::endpoint& user : users) {
            size_t filled = 0;
            for (const auto& [port, pose] : arrived) {
                // All sockets are on the loopback address, so the port alone identifies the
                // sender, who does not get its own pose back.
                if (port == user.port()) continue;
                // Sends the packet before the next pose would overflow it, and starts again at 0.
                if (filled + pose.size() > sizeof bytes)
                    socket.send_to(asio::buffer(bytes, std::exchange(filled, 0)), user, 0, error);
                filled = std::ranges::copy(pose, bytes + filled).out - bytes;
            }
            if (filled > 0) socket.send_to(asio::buffer(bytes, filled), user, 0, error);
        }
    }
    return bench::ThreadSeconds() - cpuBefore;
}

double MeasureBareForwarder() {
    asio::io_context loop;
    const auto open = [&] {
        udp::socket socket(loop, {asio::ip::address_v4::loopback(), 0});
        socket.non_blocking(true);
        socket.set_option(asio::socket_base::receive_buffer_size(1024 * 1024));
        return socket;
    };
    udp::socket server = open();
    std::vector<udp::socket> sockets;
    std::vector<udp::endpoint> users;
    while (users.size() < Users) {
        sockets.emplace_back(open()).connect(server.local_endpoint());
        users.push_back(sockets.back().local_endpoint());
    }
    double cpuSeconds = 0;
    // The result is written only when Forward returns.
    std::jthread forwarder([&](const std::stop_token& stop) { cpuSeconds = Forward(stop, server, users); });
    Play([&](int user, int tick) {
        asio::error_code error;
        const NetworkId rig{uint32_t(user + 1) << wire::IdBlockShift};
        if (tick >= 0) sockets[user].send(asio::buffer(wire::Encode(RigPose(rig, tick))), 0, error);
        for (uint8_t bytes[MaxDatagramBytes]; !error;) sockets[user].receive(asio::buffer(bytes), 0, error);
    });
    // Assigning an empty thread asks the old one to stop and joins it, so the CPU time is complete
    // before it is read.
    forwarder = {};
    return cpuSeconds;
}

}  // namespace

FIGURE(relay) {
    const RelayResult service = MeasureService();
    bench::Report("relay_cpu_ratio", service.cpuSeconds / MeasureBareForwarder(), 2.5);
    // Seconds times ticks per second: a delay as long as one tick counts as 1.
    bench::Report("relay_p99_ticks", service.p99Seconds * NetworkTickRate, 2);
}
