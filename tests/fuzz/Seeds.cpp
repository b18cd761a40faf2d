/*
 * Builds small valid inputs in memory and writes them below one root folder, with a subfolder for
 * each fuzzer. One list of messages feeds both the packets and the exchanges, so a message added
 * there reaches both. Snapshots are built from records made up here, while bundles are packed from
 * the room folders below the second argument.
 */
#include "engine/core/records/WorkspaceSnapshot.h"
#include "engine/core/storage/Files.h"
#include "engine/net/wire/Messages.h"
#include "engine/net/wire/Patch.h"
#include "engine/net/wire/Streams.h"
#include "engine/scene/content/Bundle.h"

/// Writes the starting corpora of the fuzzers that cannot start from files of content/: packets of the session
/// protocol, exchanges in the framing of the session fuzzers, snapshots, and bundles of the rooms in content/.
namespace {

namespace fs = std::filesystem;
namespace wire = engine::wire;
using wire::Bytes;

void Write(const fs::path& file, std::string_view bytes) {
    engine::WriteFile(file, bytes);
}

void Write(const fs::path& file, const Bytes& bytes) {
    Write(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The place in this list becomes the number in the file names: `Join` gives message-00 and
// exchange-00, `Ping` gives message-02 and exchange-02. A message inserted in the middle therefore
// renumbers the files after it.
std::vector<wire::Message> SampleMessages() {
    // The state has six bytes to match the `stateSize` of 6 in the part below; the two must change
    // together.
    const Bytes state = wire::MakePatchFromZero(Bytes{1, 2, 3, 0, 0, 9});
    const wire::SpawnPart part{.id = {2}, .term = 1, .holder = {1}, .stateSize = 6, .state = state, .pose = {0, 1}};
    return {
        wire::Join{.session = "playground", .token = "t0k3n", .guestId = "guest-1"},
        wire::Goodbye{"left"},
        wire::Ping{1234},
        wire::Pong{1234, 5678},
        wire::Welcome{{1}, 1, 99, {{1}, {2}}},
        wire::Synced{},
        wire::PlayerJoined{{2}},
        wire::PlayerLeft{{2}},
        wire::Spawn{.templateName = "mover.jsonc", .position = {1, 2, 3}, .rotation = {0, 0, 0, 1}, .parts = {part}},
        wire::Spawn{.key = 7, .parts = {{.stateSize = 64}}},
        wire::Despawn{{2}, 1},
        wire::SceneObjectGone{7},
        wire::Write{{2}, 1, wire::MakePatch(Bytes{1, 2, 3, 0, 0, 9}, Bytes{1, 5, 3, 0, 4, 9})},
        wire::Pose{{2}, 1, 40, {1, 2, 3, 4}},
        wire::Request{{2}},
        wire::Revoke{{2}, 1, {2}},
        wire::Release{{2}, 1},
        wire::Authority{{2}, 2, {2}},
        wire::InputAuthority{{2}, 2, {1}},
        wire::PlayerObject{{2}, 2, {1}},
        wire::Call{.component = {{2}, 0}, .call = 1, .route = wire::Route::StateAuthority, .arguments = {3, 1}},
        wire::CallsHandled{{2}, 2, 1},
    };
}

/// One packet for each message, one with all of them, and the two kinds of stream packet.
void WritePackets(const fs::path& folder) {
    // A packet names its channel once, in its first byte, so the combined packet starts with that
    // byte too and then takes the bare messages back to back.
    Bytes all{uint8_t(wire::Channel::Session)};
    int index = 0;
    for (const wire::Message& message : SampleMessages()) {
        Bytes packet{uint8_t(wire::Channel::Session)};
        wire::Append(packet, wire::Encode(message));
        wire::Append(all, wire::Encode(message));
        Write(folder / fmt::format("message-{:02}", index++), packet);
    }
    Write(folder / "all-messages", all);
    const wire::StreamGroup groups[] = {0, 3};
    Write(folder / "listen", wire::EncodeListen(groups));
    Write(folder / "piece", wire::EncodeStreamPiece({.group = 3, .payload = {9, 8, 7}}));
}

/// The session fuzzers read a control byte and a length before each packet's messages.
void WriteExchanges(const fs::path& folder) {
    // Unlike the packets above, exchanges carry no channel byte, because the session fuzzers put
    // it in front themselves before they send.
    Bytes all;
    int index = 0;
    for (const wire::Message& message : SampleMessages()) {
        const Bytes body = wire::Encode(message);
        // The index serves as the control byte, so that the seeds differ in what they ask for. The
        // length is a single byte and therefore stops at 255.
        Bytes exchange{uint8_t(index % 64), uint8_t(std::min<size_t>(body.size(), 255))};
        wire::Append(exchange, body);
        wire::Append(all, exchange);
        Write(folder / fmt::format("exchange-{:02}", index++), exchange);
    }
    Write(folder / "all-exchanges", all);
}

void WriteSnapshots(const fs::path& folder) {
    using namespace Orvane;
    using Note = Orvane::StickyNoteProperties;
    WorkspaceContainer everything;
    // The loop counts on enumerators that run from 0 to `StickyNote` without gaps. A kind added
    // after `StickyNote` gets no seed until this bound changes.
    for (int kind = 0; kind <= int(WorkspaceObjectType::StickyNote); ++kind) {
        // Ids start at 10 and grow with the kind, so no two records in the combined snapshot share
        // one: kind 1 gets id 11, kind 2 gets id 12.
        WorkspaceObjectProperties record{.name = kind == 1 ? "Cube" : "Item",
                                         .id = 10u + kind,
                                         .type = WorkspaceObjectType(kind),
                                         .identifier = "a1b2",
                                         .mediumType = MediaType::glb};
        record.position = {0.5f, 1, 2};
        record.rotation = engine::Quat::Euler({0, 90, 0});
        // Drawing and note properties are filled in for each kind, whether or not they suit it, so
        // that the seeds show the fuzzer those fields as well.
        record.drawProperties =
            Orvane::DrawProperties{{true}, "#FF8800FF", 2, {{true, {0, 0, 0}, 1}, {false, {0.1f, 0, 0}, 1}}};
        record.noteProperties = Note("Agenda", engine::Color::white, Note::Size::medium);
        WorkspaceContainer one;
        one.data.push_back(record);
        Write(folder / fmt::format("kind-{}.json", kind), one.ToJson().Dump());
        everything.data.push_back(record);
    }
    Write(folder / "every-kind.json", everything.ToJson().Dump(true));
    Write(folder / "empty.json", R"({"data": []})");
}

/// Each room that packs small enough for the fuzzer to read whole.
void WriteBundles(const fs::path& folder, const fs::path& content) {
    // This is 49152 bytes. It is compared with the size of the packed bundle, not of the room's
    // files, and a larger room is left out without a message.
    constexpr size_t mostBytes = 48 << 10;
    // Entries of `rooms` must be folders, since the recursive iterator below throws when it is
    // given a plain file.
    for (const fs::directory_entry& room : fs::directory_iterator(content / "rooms")) {
        // The map starts empty for each room. Its keys are paths relative to the room with forward
        // slashes on every platform, so `rooms/a/b/c.json` is packed as `b/c.json`.
        engine::FileMap files;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(room.path()))
            if (file.is_regular_file())
                files[fs::relative(file.path(), room.path()).generic_string()] = engine::ReadFile(file.path()).value();
        const std::string zip = engine::Bundle::Pack(files);
        if (zip.size() <= mostBytes) Write(folder / ("bundle-" + room.path().filename().string()), zip);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: fuzz-seeds FOLDER CONTENT\n");
        return 2;
    }
    const fs::path root = argv[1];
    WritePackets(root / "Wire");
    WriteExchanges(root / "SessionService");
    // Both session fuzzers share the framing but read the control byte differently. Control 5
    // means the second member on the datagram lane to the service fuzzer, and the datagram lane
    // with an argument of 2 for the peer's step to the client fuzzer.
    WriteExchanges(root / "SessionClient");
    WriteSnapshots(root / "Snapshot");
    WriteBundles(root / "Content", argv[2]);
    return 0;
}
