/*
 * Drives the back end over loopback sockets, with the server either built inside the test's own
 * process or started as a separate program that can be killed. A test brings a server up on the
 * fixture's data folder and port, and the helpers then read deployment.json from that folder for
 * the URLs, certificate and tokens that requests need. `SignUp` replaces the shared `token`, so
 * later requests through `Call` act for the new account. The order matters: server first, then
 * sign-up, then calls on workspaces and media.
 */
#include "services/Server.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <csignal>
#include <thread>

#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"
#include "engine/net/client/SessionClient.h"
#include "engine/net/secure/SecureDialer.h"
#include "support/http/Fetch.h"
#include "support/services/SampleContent.h"

namespace {

using namespace engine;
using testing::HasSubstr;

/// Real sockets, TLS and libcurl.
class RealServer : public testing::Test {
protected:
    // Writing to a socket that the peer has closed raises SIGPIPE, whose default action ends the
    // process. The dripping connections below write to sockets that the server may close at any
    // moment, so the signal is ignored and such a write reports an error instead. The setting
    // holds for the whole process.
    RealServer() { std::signal(SIGPIPE, SIG_IGN); }

    // Read afresh on each call, because a start with other options can change its contents. A
    // server must have started on the folder before, or there is no file to read.
    Json Deployment() const { return Json::Parse(ReadFile(data.Path() / "deployment.json").value()); }

    // An empty `token` falls back to the deployment's default one, so a test acts as a guest until
    // it signs up. The path is appended to the base URL as it stands; callers pass it without a
    // leading slash.
    HttpTransfer Call(std::string method, const std::string& path, const Form& form = {}) {
        const Json deployment = Deployment();
        const auto transport = MakeCurlTransport(deployment["trustedCertificate"].AsString());
        return Fetch(*transport, std::move(method), deployment["ServerBaseURL"].AsString() + path,
                     token.empty() ? deployment["defaultAuthToken"].AsString() : token, form);
    }
    // Drops the status and any transfer failure; use `Call` where these matter.
    Json CallForJson(std::string method, const std::string& path, const Form& form = {}) {
        return Json::Parse(Call(std::move(method), path, form).response.body);
    }

    /// Registers as a guest would, takes the code from the mail and makes `token` the new account's.
    void SignUp(const std::string& email) {
        // Without this, a second sign-up in the same test would be sent with the first account's
        // token instead of the guest's.
        token.clear();
        Call("POST", "userinfos/register", Form().Add("email", email));
        std::string mail;
        // The outbox may hold mails to several accounts, and a directory is listed in no fixed
        // order, so the mail is picked by its recipient. The newline in the search text keeps an
        // address from matching a longer one that begins alike. Each test registers an address
        // once; with two mails to it, the last one listed would win.
        for (const auto& entry : std::filesystem::directory_iterator(data.Path() / "outbox"))
            if (const auto text = ReadFile(entry.path()); Contains(*text, "To: " + email + "\n")) mail = *text;
        // The code is the eight characters after the label. If "Code: " starts at 40, its six
        // characters end before 46, and `substr(46, 8)` gives the code.
        const Form code = Form().Add("registration_key", mail.substr(mail.find("Code: ") + 6, 8));
        token = CallForJson("POST", "userinfos/finish_registration", code)["auth_token"].AsString();
    }

    /// Gives the path of a new workspace.
    std::string SignUpAndCreateWorkspace() {
        SignUp("ann@example.org");
        const Json reply =
            CallForJson("POST", "workspaces/", Form().Add("workspace[asset_bundle_identifier]", "stage"));
        // Without a leading slash, ready for `Call`; tests append parts such as "/snapshot" to it.
        return "workspaces/" + reply["workspace"]["identifier"].AsString();
    }

    /// Gives the path of the new medium.
    std::string UploadPicture() {
        const Form form = Form().Add("name", "Photo").AddFile("media_file", std::string(pngBytes), "photo.png");
        const Json reply = CallForJson("POST", "media_objects/", form);
        EXPECT_EQ(reply["media_object"]["mime_type"], "image/png");
        return "media_objects/" + reply["media_object"]["identifier"].AsString();
    }

    /// Fetches without a token, as the room's media loader does.
    std::string Download(const std::string& url) const {
        return Fetch(*MakeCurlTransport(Deployment()["trustedCertificate"].AsString()), "GET", url).response.body;
    }

    // Runs the server as a process of its own, on the same folder, content and port that `options`
    // names, and returns once it is ready. The caller must pass the result to `Stop`, which also
    // reaps the process.
    pid_t StartProgram() {
        // Named strings, because the argument list needs writable character pointers that stay
        // valid until the spawn call returns.
        std::string program = ProgramFolder() / "orvane-server", folder = "--data=" + data.Path().string(),
                    seed = "--content=" + content.Path().string(), port = fmt::format("--port={}", options.port);
        char* arguments[] = {program.data(), folder.data(), seed.data(), port.data(), nullptr};
        pid_t process = 0;
        // `posix_spawn` returns an error number directly, so anything but zero is a failure.
        if (posix_spawn(&process, program.c_str(), nullptr, nullptr, arguments, environ)) throw Error("No server");
        // Readiness is judged by another process holding the lock, not by the file being there. A
        // file left in the folder by a killed run therefore does not count as ready.
        while (!FileLock(data.Path() / "ready.lock").IsHeldByOthers()) {
            // With WNOHANG the result is 0 while the child runs and its process id once it has
            // ended. Without this check, a server that fails during start-up would leave the loop
            // waiting for ever.
            if (waitpid(process, nullptr, WNOHANG) != 0) throw Error("The server has ended");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return process;
    }
    // Returns the raw wait status. It is 0 only if the process exited by itself with code 0, so
    // expecting 0 after SIGTERM shows that the server catches the signal and ends in order. The
    // blocking wait also ensures that the process is gone before a test starts the next one on the
    // same folder.
    static int Stop(pid_t process, int signal) {
        int status = 0;
        kill(process, signal);
        waitpid(process, &status, 0);
        return status;
    }

    // Gives `objects` equal entries. The name holds characters that a URL-encoded form must
    // escape: a bare "&" would end the field, a bare "+" would be read as a space, and "%" starts
    // an escape. The umlauts take two bytes each in UTF-8.
    static Json SnapshotOf(int objects) {
        return Json::Members{{"data", Json::Array(objects, Json::Members{{"name", "Grüße & Co + 100 %"}})}};
    }

    SampleContent content;
    TempFolder data;
    // Must stay below `content` and `data`: members are initialised in the order of their
    // declaration, and this one reads both paths.
    services::ServerOptions options{data.Path(), {content.Path()}, "127.0.0.1", TestPort()};
    std::string token;
};

TEST_F(RealServer, CarriesLargeFormsFilesAndEmptyBodies) {
    const services::Server server(options);
    const std::string path = SignUpAndCreateWorkspace();
    // Five thousand objects of about 30 bytes each make a field of more than 150,000 bytes, even
    // before escaping.
    EXPECT_EQ(Call("POST", path + "/snapshot", Form().Add("snapshot_data", SnapshotOf(5000).Dump())).response.status,
              200);
    EXPECT_EQ(CallForJson("GET", path + "/snapshot"), SnapshotOf(5000));
    // This call and the next send no form. The 204 has no body either, so the client must finish
    // without waiting for one.
    EXPECT_EQ(Call("POST", path + "/generate_invite_code").response.status, 200);
    EXPECT_EQ(Call("DELETE", path).response.status, 204);

    const auto upload = [&](std::size_t size) {
        return Call("POST", "media_objects/",
                    Form().Add("name", "a").AddFile("media_file", std::string(size, '\0'), "a"));
    };
    // 5 << 20 is 5,242,880 bytes and must pass, while 12 << 20 is 12,582,912 bytes and must not,
    // so the limit lies somewhere between. The refusal has to reach the client as a reply with a
    // message, not merely as a broken upload.
    EXPECT_EQ(upload(5 << 20).response.status, 200);
    const HttpTransfer refused = upload(12 << 20);
    EXPECT_EQ(refused.response.status, 413);
    EXPECT_THAT(refused.response.body, HasSubstr("message"));

    const auto transport = MakeCurlTransport(Deployment()["trustedCertificate"].AsString());
    // Room assets have a base URL of their own, so this goes past `Call`. A HEAD reply states the
    // length that a GET would deliver, here 8, but carries no body.
    const HttpTransfer head =
        Fetch(*transport, "HEAD", Deployment()["roomAssetBundleBaseURL"].AsString() + "/Android/hall", token);
    EXPECT_EQ(head.response.headers.Get("content-length"), "8");
    EXPECT_EQ(head.response.body, "");
}

TEST_F(RealServer, TheOperatorMayNameTheLatestRelease) {
    // The first server lives only inside this lambda. It has to be gone before the second one
    // starts, since both use the same folder and port.
    const Json seeded = [&] {
        const services::Server server(options);
        return CallForJson("GET", "app_versions/latest")["app_version"];
    }();
    options.latestVersion = "2.0.0";
    const services::Server server(options);
    const Json named = CallForJson("GET", "app_versions/latest")["app_version"];
    EXPECT_NE(seeded["app_version"], "2.0.0");
    EXPECT_EQ(named["app_version"], "2.0.0");
    EXPECT_EQ(named["app_name"], seeded["app_name"]) << "the rest of the seed's record stays";
}

TEST_F(RealServer, TheSpeechServiceHearsTheKeyAndTheOrganisation) {
    const services::Server server(options);
    const Json deployment = Deployment();
    // Builds the request by hand, because the speech service expects its own "Key" authorisation
    // and an organisation header.
    const auto transcribe = [&](std::string_view organisation) {
        // A tenth of a second of silence, 16-bit mono at 16 kHz.
        std::string silence;
        // Appends the lowest `size` bytes, least significant first, as RIFF demands: 16000 is
        // 0x3E80 and becomes 80 3E 00 00.
        const auto put = [&](std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i) silence.push_back(char(value >> (8 * i)));
        };
        // The RIFF length leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format block
        // and 8 for the data block's head make 36, plus the samples. The comma operator runs from
        // left to right, which keeps the fields in order.
        silence += "RIFF", put(36 + 3200, 4), silence += "WAVEfmt ", put(16, 4), put(1, 2), put(1, 2);
        // 16,000 samples of 2 bytes make 32,000 bytes a second, so a tenth of a second takes 3200
        // bytes.
        put(16000, 4), put(32000, 4), put(2, 2), put(16, 2), silence += "data", put(3200, 4);
        silence.append(3200, '\0');
        const Form::Encoded form = Form().AddFile("file", silence, "audio.wav").Encode();
        const auto transport = MakeCurlTransport(deployment["trustedCertificate"].AsString());
        const auto transfer = std::make_shared<HttpTransfer>();
        transfer->request = {"POST", deployment["speechServiceURL"].AsString() + "transcriptions", {}, form.body};
        transfer->request.headers.Set("Content-Type", form.contentType);
        transfer->request.headers.Set("Authorization", "Key " + deployment["speechServiceApiKey"].AsString());
        transfer->request.headers.Set("X-Organization", organisation);
        // The transfer moves on as the loop below polls it; the response is read only after `done`
        // is set.
        transport->Start(transfer);
        const SystemClock clock;
        while (!transfer->done) transport->Poll(clock.Now());
        return transfer->response;
    };
    // Silence is a valid recording without words: the service must answer 200 with an empty text
    // and not refuse it.
    const HttpResponse heard = transcribe("home");
    EXPECT_EQ(heard.status, 200) << heard.body;
    EXPECT_EQ(Json::Parse(heard.body)["text"].AsString(), "");
    EXPECT_EQ(transcribe("elsewhere").status, 403);
}

TEST_F(RealServer, TheSessionServiceAsksTheBackEndWhoMayJoin) {
    const services::Server server(options);
    // The session service names a workspace's room "ws-" plus the identifier, where the HTTP path
    // has "workspaces/" before it.
    const std::string workspace = ReplaceAll(SignUpAndCreateWorkspace(), "workspaces/", "ws-");
    const Json deployment = Deployment();
    SecureDialer dialer({deployment["sessionHost"].AsString(), std::uint16_t(deployment["sessionPort"].AsInteger()),
                         deployment["trustedCertificate"].AsString()});
    // Gives "joined" as soon as a first message arrives, or else the text of the failure. The
    // client is driven by hand: `Update` and `Flush` have to be called in turn until one of the
    // two happens.
    const auto join = [&](const std::string& presented, const std::string& session) {
        wire::Join request;
        request.token = presented;
        request.session = session;
        SessionClient client(dialer.Dial(), request, SystemClock().Now());
        while (client.Inbox().empty() && !client.Failure()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            client.Update(SystemClock().Now());
            client.Flush();
        }
        return client.Failure().value_or("joined");
    };
    const std::string guest = deployment["defaultAuthToken"].AsString();
    // The owner enters her workspace. The guest token opens the hall but not that workspace, and
    // an unknown token does not even open the hall.
    EXPECT_EQ(join(token, workspace), "joined");
    EXPECT_EQ(join(guest, "hall"), "joined");
    EXPECT_THAT(join(guest, workspace), HasSubstr("no access"));
    EXPECT_THAT(join("unknown", "hall"), HasSubstr("not valid"));
}

TEST_F(RealServer, TheCertificateFollowsThePublicNameAndIsVerified) {
    // Starts a server under the given public name, probes it and returns its deployment. The
    // server stops when the lambda returns, so the next call can use the same folder and port.
    const auto start = [&](std::string name) {
        options.publicAddress = std::move(name);
        const services::Server server(options);
        const Json deployment = Deployment();
        const auto transport = MakeCurlTransport(deployment["trustedCertificate"].AsString());
        // Any HTTP status, even 404, proves that the TLS handshake succeeded. The certificate must
        // thus be good for localhost as well, whatever the public name is.
        EXPECT_EQ(Fetch(*transport, "GET", fmt::format("https://localhost:{}/", options.port)).response.status, 404);
        return deployment;
    };
    const Json first = start("");
    EXPECT_EQ(first["sessionHost"], "127.0.0.1");
    // A restart with unchanged options must give an equal deployment, certificate and tokens
    // included, or clients set up earlier would be locked out.
    EXPECT_EQ(start(""), first);
    options.listenAddress = "0.0.0.0";
    char host[256] = {};
    // `gethostname` need not end a shortened name with a zero byte. Passing one byte less than the
    // buffer holds keeps the last zero in place.
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(start("")["sessionHost"], host) << "a wildcard is no address that others could use";
    options.listenAddress = "127.0.0.1";
    const Json renamed = start("orvane.example");
    EXPECT_EQ(renamed["sessionHost"], "orvane.example");
    // Renaming replaces the certificate, which has to carry the new name, but leaves the token
    // alone.
    EXPECT_EQ(renamed["defaultAuthToken"], first["defaultAuthToken"]);
    EXPECT_NE(renamed["trustedCertificate"], first["trustedCertificate"]);

    const services::Server server(options);
    // The server now presents the certificate made for the new name, so a client that trusts only
    // the earlier one must fail on the certificate before any HTTP exchange.
    for (const std::string& trusted : {std::string(), first["trustedCertificate"].AsString()}) {
        const HttpTransfer transfer = Fetch(*MakeCurlTransport(trusted), "GET", first["ServerBaseURL"].AsString());
        EXPECT_THAT(transfer.failure, HasSubstr("certificate"));
    }
}

TEST_F(RealServer, TheDatabaseIsForItsOwnerAlone) {
    // The file is put there beforehand, readable by all. The test thus shows that a start tightens
    // an existing database, not only that a new one is created with the right mode.
    WriteFile(data.Path() / "server.sqlite", "");
    std::filesystem::permissions(data.Path() / "server.sqlite", std::filesystem::perms(0644));
    const services::Server server(options);
    SignUpAndCreateWorkspace();
    // SQLite keeps the -wal and -shm files beside the database while it is open in WAL mode and
    // normally removes them at the last close, so they are checked while the server runs and after
    // something has been written.
    for (const char* name : {"server.sqlite", "server.sqlite-wal", "server.sqlite-shm"})
        EXPECT_EQ(std::filesystem::status(data.Path() / name).permissions(), std::filesystem::perms(0600)) << name;
}

TEST_F(RealServer, RefusesAFolderOrPortInUseAndAnOddName) {
    const services::Server server(options);
    TempFolder other;
    // Each attempt has a single thing wrong: first the folder that the running server holds, then
    // its port, and last, with a free folder and port, a name that is not a plain host name.
    EXPECT_THROW(services::Server({data.Path(), {content.Path()}, "127.0.0.1", options.port + 2}), Error);
    EXPECT_THROW(services::Server({other.Path(), {content.Path()}, "127.0.0.1", options.port}), std::runtime_error);
    EXPECT_THROW(services::Server({other.Path(), {content.Path()}, "127.0.0.1", options.port + 2, "a,DNS:b"}), Error);
}

TEST_F(RealServer, WhatWasAcknowledgedSurvivesAKill) {
    pid_t process = StartProgram();
    const std::string path = SignUpAndCreateWorkspace();
    Call("POST", path + "/snapshot", Form().Add("snapshot_data", SnapshotOf(3).Dump()));
    const std::string medium = UploadPicture();
    // SIGKILL cannot be caught, so no shutdown code runs. Whatever the next process finds must
    // already have been stored when the replies were sent.
    Stop(process, SIGKILL);

    process = StartProgram();
    // `token` still holds the value from before the kill, so this also checks that the account and
    // its sign-in survived.
    EXPECT_EQ(Call("GET", path + "/snapshot").response.body, SnapshotOf(3).Dump());
    EXPECT_EQ(Download(CallForJson("GET", medium + "/url")["media_file_url"].AsString()), pngBytes);
    EXPECT_EQ(Stop(process, SIGTERM), 0);
}

/// A connection that sends a byte now and then and never finishes: raw TCP, or TLS and then an unfinished request.
class Dawdler {
public:
    // On Linux the whole 127/8 block is loopback. Binding to `from` before connecting makes the
    // server see that address as the client's, so one machine can play many neighbours. Port 0
    // lets the kernel choose a free one.
    Dawdler(asio::io_context& io, asio::ssl::context& tls, const std::string& from, int port, bool overTls)
        : stream(io, tls), overTls(overTls) {
        asio::ip::tcp::socket& socket = stream.next_layer();
        socket.open(asio::ip::tcp::v4());
        socket.bind({asio::ip::make_address(from), 0});
        socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)});
        if (overTls) stream.handshake(asio::ssl::stream_base::client);
    }

    /// False once the server has ended the connection.
    bool Drip() {
        if (!open) return false;
        asio::error_code error;
        // The first 40 characters end just after "HTTP/1.1", so the index wraps before the line
        // break: byte 41 is "G" again. The request line therefore never ends.
        const char byte = "GET /api/v1/app_versions/latest HTTP/1.1\r\n"[sent++ % 40];
        if (overTls)
            asio::write(stream, asio::buffer(&byte, 1), error);
        else
            asio::write(stream.next_layer(), asio::buffer(&byte, 1), error);
        // A write can still succeed after the peer has closed, because the kernel merely queues
        // the byte, so the socket is polled too. Once `open` is false, later calls return at once
        // without writing.
        return open = !error && !HasHungUp();
    }

    // The timeout of 0 makes `poll` return immediately. An end of stream counts as readable, so a
    // closed connection gives 1; an error or waiting bytes do the same.
    bool HasHungUp() {
        pollfd watched{stream.next_layer().native_handle(), POLLIN, 0};
        return poll(&watched, 1, 0) == 1;
    }

private:
    // Serves both kinds: raw connections skip the handshake and write straight to the socket in
    // `next_layer()`.
    asio::ssl::stream<asio::ip::tcp::socket> stream;
    bool overTls;
    bool open = true;
    size_t sent = 0;
};

TEST_F(RealServer, SlowAndSilentClientsLeaveRoomForOthers) {
    // The limits are small enough for the 1000 connections below to reach them. The hundred from
    // the honest client's own address exceed the 64 allowed per address, and all of them together
    // exceed the total of 600.
    options.httpsLimits.headers = std::chrono::seconds(2);
    options.httpsLimits.perAddress = 64;
    options.httpsLimits.total = 600;
    options.httpsLimits.reservedForEstablished = 100;
    const services::Server server(options);
    asio::io_context io;
    asio::ssl::context tls(asio::ssl::context::tls_client);
    std::vector<std::unique_ptr<Dawdler>> slow, silent;
    // A hundred beside the honest client, the others from twenty neighbours.
    for (int count = 0; count < 100; ++count)
        slow.push_back(std::make_unique<Dawdler>(io, tls, "127.0.0.1", options.port, true));
    // Twenty neighbours with 45 connections each stay below 64 apiece, so only the total can stop
    // them. Odd counts drip and even ones stay silent, 450 of each.
    for (int count = 0; count < 900; ++count)
        (count % 2 ? slow : silent)
            .push_back(
                std::make_unique<Dawdler>(io, tls, fmt::format("127.0.0.{}", 2 + count % 20), options.port, false));
    std::atomic<bool> honestDone = false;
    std::thread dripping([&] {
        while (!honestDone)
            for (const auto& connection : slow) {
                // Until `join`, only this thread touches the slow connections. The flag is looked
                // at after each one, so the thread ends soon after it is set instead of finishing
                // the round.
                connection->Drip();
                if (honestDone) break;
            }
    });

    const std::string path = SignUpAndCreateWorkspace();
    const HttpTransfer saved = Call("POST", path + "/snapshot", Form().Add("snapshot_data", SnapshotOf(40).Dump()));
    EXPECT_EQ(saved.response.status, 200) << saved.failure;
    EXPECT_EQ(CallForJson("GET", path + "/snapshot"), SnapshotOf(40));
    // The join has to come before the connections are counted below, since a `Dawdler` has no lock
    // of its own.
    honestDone = true;
    dripping.join();

    // Dripping does not stretch the time for a request's headers.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    // The pause of 3.5 s exceeds the 2 s allowed for headers. Slow connections are tested with one
    // more byte, while silent ones are only polled, because a write would end their silence.
    size_t stillOpen = 0;
    for (const auto& connection : slow) stillOpen += connection->Drip();
    for (const auto& connection : silent) stillOpen += !connection->HasHungUp();
    EXPECT_EQ(stillOpen, 0);
}

// The walk-through of docs/server.md, against the program: a colleague gets nothing of a workspace until invited,
// and even then only reads and saves it.
TEST_F(RealServer, AColleagueIsRefusedUntilInvited) {
    const pid_t process = StartProgram();
    // Ann's token is kept aside, since signing Bob up overwrites `token`.
    const std::string workspace = SignUpAndCreateWorkspace(), ann = token;
    EXPECT_EQ(Call("GET", workspace + "/snapshot").response.body, R"({"data":[]})");
    EXPECT_EQ(Call("POST", workspace + "/snapshot", Form().Add("snapshot_data", SnapshotOf(2).Dump())).response.status,
              200);
    const std::string medium = UploadPicture();
    const std::string code =
        CallForJson("POST", workspace + "/generate_invite_code")["workspace"]["invite_code"].AsString();

    SignUp("bob@example.org");
    // Sends nine requests under the current `token` and returns their statuses in the order
    // listed, which is the order `ElementsAre` compares. A call can change the workspace: once the
    // snapshot request is allowed, it replaces what was saved.
    const auto statuses = [&] {
        std::vector<int> replies;
        for (const auto& [method, path, form] : std::vector<std::tuple<std::string, std::string, Form>>{
                 {"GET", workspace, {}},
                 {"GET", workspace + "/snapshot", {}},
                 {"POST", workspace + "/snapshot", Form().Add("snapshot_data", SnapshotOf(1).Dump())},
                 {"PUT", workspace, Form().Add("workspace[name]", "Mine")},
                 {"PUT", workspace + "/access", Form().Add("workspace[remove][]", "x")},
                 {"POST", workspace + "/generate_invite_code", {}},
                 {"DELETE", workspace, {}},
                 {"PUT", medium, Form().Add("name", "Mine")},
                 {"DELETE", medium, {}},
             }) {
            const HttpTransfer reply = Call(method, path, form);
            // Each body contains the empty string, so a 200 passes here without a condition, while
            // every other status must come with a message.
            EXPECT_THAT(reply.response.body, HasSubstr(reply.response.status == 200 ? "" : "\"message\""));
            replies.push_back(reply.response.status);
        }
        return replies;
    };
    using testing::ElementsAre;
    // To an outsider the workspace appears not to exist (404 for its seven requests), whereas the
    // medium is refused openly (403 for both).
    EXPECT_THAT(statuses(), ElementsAre(404, 404, 404, 404, 404, 404, 404, 403, 403));
    // Presenting the code is what makes Bob a member, so this has to stand between the two rounds.
    EXPECT_EQ(CallForJson("POST", "workspaces/check_invite_code", Form().Add("invite_code", code))["workspace"]["name"],
              "Stage");
    // Reading the workspace, reading its snapshot and saving it now work. Renaming, changing
    // access, inviting and deleting stay forbidden, as does touching Ann's picture.
    EXPECT_THAT(statuses(), ElementsAre(200, 200, 200, 403, 403, 403, 403, 403, 403));

    token = ann;
    // Ann saved two objects and Bob's permitted save replaced them with one. That the workspace
    // and picture can still be read shows that his refused deletions had no effect.
    EXPECT_EQ(CallForJson("GET", workspace + "/snapshot"), SnapshotOf(1));
    EXPECT_EQ(Download(CallForJson("GET", medium + "/url")["media_file_url"].AsString()), pngBytes);
    EXPECT_EQ(Stop(process, SIGTERM), 0);
}

}  // namespace
