/*
 * Runs the voice code under real concurrency: two threads share one StreamChannel, and a Pacer
 * ticks a VoiceLine while the test's own thread keeps reconfiguring it. Echo stands at the far end
 * and hands each packet back, so whatever goes out through the channel can be checked when it is
 * received. Stream pieces must come out of TakeStreamPieces and other packets out of Receive, each
 * in the order sent. The last test checks the Pacer alone, against real time and against a clock
 * moved by hand.
 */
#include <atomic>
#include <cmath>
#include <deque>
#include <thread>

#include "engine/core/time/Pacer.h"
#include "engine/net/link/StreamChannel.h"
#include "engine/voice/VoiceLine.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

/// A connection that answers every packet with itself, as though the service had relayed it back, and that is as
/// unsafe to share between threads as a real one: any call that overlaps another is a fault the sanitizers see.
class Echo : public Connection {
public:
    // Stamped on each echoed piece in place of its sender, so a test can tell a relayed piece from
    // the one it sent.
    static constexpr PlayerId Talker{7};

    void Send(Lane lane, wire::ByteView packet) override {
        ++sent;
        // Packets that are not stream pieces go back byte for byte; only stream pieces are
        // decoded, to be given a sender.
        if (!wire::IsStreamPacket(packet)) return arrived.push_back({lane, {packet.begin(), packet.end()}});
        wire::StreamPiece piece = wire::DecodeStreamPiece(packet);
        piece.sender = Talker;
        arrived.push_back({lane, wire::EncodeStreamPiece(piece)});
    }
    std::optional<Packet> Receive() override {
        if (arrived.empty()) return std::nullopt;
        Packet packet = std::move(arrived.front());
        arrived.pop_front();
        return packet;
    }
    size_t Backlog() const override { return 0; }
    std::optional<std::string> Failure() const override { return std::nullopt; }

    // Open to the tests, so that one can plant a packet as if it had come from the network without
    // sending it first.
    std::deque<Packet> arrived;
    int sent = 0;
};

TEST(StreamChannelTest, AVoiceThreadAndTheSessionShareTheConnectionAndLoseNothing) {
    auto owned = std::make_unique<Echo>();
    Echo& echo = *owned;
    StreamChannel channel(std::move(owned));
    channel.SetStreamsOpen(true);
    constexpr int Count = 3000;

    // The voice thread alone fills pieces and this thread alone fills packets, so neither needs a
    // lock; pieces is read here only after the join.
    std::vector<int> pieces, packets;
    std::thread voice([&] {
        // The loop goes on after the last send until as many pieces have come back, since echoes
        // may still be waiting then.
        for (int sent = 0; sent < Count || int(pieces.size()) < Count;) {
            // The number travels low byte first: 2999 is 0x0BB7, sent as 0xB7, 0x0B and put
            // together again as 0xB7 | 0x0B << 8.
            if (sent < Count) channel.SendStream({.group = 1, .payload = {uint8_t(sent), uint8_t(sent >> 8)}}), ++sent;
            for (const wire::StreamPiece& piece : channel.TakeStreamPieces()) {
                EXPECT_EQ(piece.sender, Echo::Talker);
                pieces.push_back(piece.payload[0] | piece.payload[1] << 8);
            }
        }
    });
    for (int sent = 0; sent < Count || int(packets.size()) < Count;) {
        // The number starts at the second byte here. The leading 0 must not read as the mark of a
        // stream packet, or Echo would try to decode the rest as a piece.
        if (sent < Count) channel.Send(Lane::Reliable, wire::Bytes{0, uint8_t(sent), uint8_t(sent >> 8)}), ++sent;
        while (const std::optional<Packet> packet = channel.Receive()) {
            EXPECT_FALSE(wire::IsStreamPacket(packet->bytes)) << "a stream piece reached the session";
            packets.push_back(packet->bytes[1] | packet->bytes[2] << 8);
        }
    }
    // Echo's counter is a plain int that both threads raise through the channel, so it may be read
    // directly only once the voice thread has ended.
    voice.join();

    EXPECT_EQ(echo.sent, 2 * Count);
    for (const std::vector<int>* received : {&pieces, &packets}) {
        ASSERT_EQ(received->size(), size_t(Count));
        for (int i = 0; i < Count; ++i) ASSERT_EQ((*received)[size_t(i)], i) << "in the order sent";
    }
}

TEST(StreamChannelTest, BeforeTheWelcomeAndAfterTheEndStreamsCarryNothing) {
    auto owned = std::make_unique<Echo>();
    Echo& echo = *owned;
    StreamChannel channel(std::move(owned));
    channel.SendStream({.group = 1, .payload = {1}});
    EXPECT_EQ(echo.sent, 0);
    // Planted directly in the connection, because a channel whose streams are not open sends
    // nothing that could be echoed.
    echo.arrived.push_back({Lane::Datagram, wire::EncodeStreamPiece({.group = 1, .payload = {2}})});
    EXPECT_TRUE(channel.TakeStreamPieces().empty());
    // While streams are closed even a stream piece goes to the session through Receive, unlike in
    // the test above.
    EXPECT_TRUE(channel.Receive()) << "the session drops what came before its welcome";

    channel.SetStreamsOpen(true);
    channel.Close();
    channel.SendStream({.group = 1, .payload = {3}});
    EXPECT_TRUE(channel.TakeStreamPieces().empty());
    EXPECT_TRUE(channel.Failure());
}

/// A microphone that hears a steady tone, as much of it as the real time that passed.
class ToneMicrophone : public Recording {
public:
    std::vector<float> Read() override {
        const auto now = std::chrono::steady_clock::now();
        // Counted from the start and not from the last read, so the fraction of a sample cut off
        // here is made up by a later read instead of adding up to a drift.
        const auto due = size_t(std::chrono::duration<double>(now - start).count() * VoiceSampleRate);
        std::vector<float> values;
        // The index runs on across reads, which keeps the tone's phase unbroken from one block to
        // the next.
        for (; read < due; ++read)
            values.push_back(0.5f * float(std::sin(2 * M_PI * 440 * double(read) / VoiceSampleRate)));
        return values;
    }

    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    size_t read = 0;
};

TEST(VoiceLineTest, RunsOnItsOwnThreadWhileTheFramesChangeWhatItUses) {
    SystemClock clock;
    auto owned = std::make_unique<Echo>();
    const auto channel = std::make_shared<StreamChannel>(std::move(owned));
    channel->SetStreamsOpen(true);
    const auto capture = std::make_shared<VoiceCapture>();
    capture->Use(std::make_unique<ToneMicrophone>());
    const auto speaker = std::make_shared<SoundStream>();
    speaker->Open(nullptr);
    const auto line = std::make_shared<VoiceLine>(0.02, 0.06);

    std::vector<VoiceLine::Played> played;
    {
        // The task holds its own share of the line. The Pacer ends with this block, so no tick can
        // add to what the last TakePlayed below collects.
        Pacer pace(clock, VoiceFrameSeconds, [line](double now) { line->Tick(now); });
        // The frames of a busy application: every few milliseconds the scene tells the line what it has.
        for (const auto end = std::chrono::steady_clock::now() + 600ms; std::chrono::steady_clock::now() < end;) {
            line->Connect(channel);
            line->Read({capture});
            line->Listen({});
            // Echo returns the line's own voice under this id, so the route to the speaker is what
            // makes it come out as played.
            line->Route({{Echo::Talker, speaker}}, {Echo::Talker});
            capture->Configure({});
            std::ranges::move(line->TakePlayed(), std::back_inserter(played));
            EXPECT_FALSE(line->TakeFailure());
            std::this_thread::sleep_for(2ms);
        }
    }
    std::ranges::move(line->TakePlayed(), std::back_inserter(played));

    EXPECT_GT(played.size(), 10u);
    // Starts at 1 because each entry is compared with the one before: it must sound at least one
    // voice frame later, with 1e-9 s allowed for rounding.
    for (size_t i = 1; i < played.size(); ++i) {
        EXPECT_EQ(played[i].talker, Echo::Talker);
        EXPECT_GE(played[i].soundsAt, played[i - 1].soundsAt + VoiceFrameSeconds - 1e-9) << "back to back, in order";
    }
    EXPECT_TRUE(capture->IsTransmitting());
}

TEST(PacerTest, RunsAtItsPaceAndNotAfterItEnds) {
    SystemClock clock;
    std::atomic<int> runs = 0;
    {
        Pacer pace(clock, 0.005, [&](double) { ++runs; });
        std::this_thread::sleep_for(100ms);
    }
    // A plain copy of the count, taken once the Pacer is gone; a run after that would make the
    // second look differ.
    const int ended = runs;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(runs, ended);
    EXPECT_GE(ended, 5) << "about twenty runs, fewer on a busy machine";

    VirtualClock virtualClock;
    std::vector<double> times;
    // The first run comes one interval after the start, not at once, and one due exactly at the
    // end still counts: 0.1 s at 0.02 s gives five runs, all done when Advance returns.
    Pacer pace(virtualClock, 0.02, [&](double now) { times.push_back(now); });
    virtualClock.Advance(0.1);
    EXPECT_THAT(times, testing::Pointwise(testing::DoubleNear(1e-9), {0.02, 0.04, 0.06, 0.08, 0.1}));
    EXPECT_DOUBLE_EQ(virtualClock.Now(), 0.1);
}

}  // namespace
}  // namespace engine
