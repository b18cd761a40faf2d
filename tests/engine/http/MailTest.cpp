/*
 * Sends mail to a small SMTP server on a thread of the same process and checks the bytes that
 * arrive. A test creates MailDrop, which listens on a free port, passes its Url to SendMail and
 * then looks at conversation. MailDrop takes a single connection and its destructor waits for that
 * to end, so a test that creates one must also connect to it.
 */
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/core/Error.h"
#include "engine/http/Mail.h"

namespace engine {
namespace {

using testing::HasSubstr;

/// A mail server on loopback that takes one mail, or refuses its recipient, and keeps what it was told.
class MailDrop {
public:
    explicit MailDrop(bool refuseRecipient = false) : refuseRecipient(refuseRecipient) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // From here on the system queues a connection, so a client may connect before the thread
        // reaches accept.
        listen(listener, 1);
        socklen_t length = sizeof address;
        // Port 0 let the system choose a free port, which is read back here for Url.
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~MailDrop() {
        // Serve uses the listener, so it has to end before that is closed. It waits in accept
        // until a client comes, and without one this join would never return.
        thread.join();
        close(listener);
    }

    std::string Url() const { return fmt::format("smtp://127.0.0.1:{}", port); }

    std::string conversation;  ///< What the client sent; read it once `SendMail` has returned.

private:
    // Answers command by command. TCP may deliver half a line or several at once, so what has no
    // terminator yet stays in pending until more arrives.
    void Serve() {
        const int client = accept(listener, nullptr, nullptr);
        const auto say = [&](std::string_view line) { (void)write(client, line.data(), line.size()); };
        say("220 drop\r\n");
        std::string pending;
        bool inData = false;
        char buffer[4096];
        for (ssize_t n; (n = read(client, buffer, sizeof buffer)) > 0;) {
            conversation.append(buffer, n);
            pending.append(buffer, n);
            // A command ends in CR LF, 2 bytes, and the mail's text in a line with a single dot, 5
            // bytes with its line ends. The length erased below has to match the terminator found
            // here.
            for (std::size_t end; (end = pending.find(inData ? "\r\n.\r\n" : "\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + (inData ? 5 : 2));
                if (inData) {
                    inData = false;
                    say("250 queued\r\n");
                } else if (line.starts_with("EHLO") || line.starts_with("HELO") || line.starts_with("MAIL")) {
                    // A bare 250 offers no extensions, so the client goes on with the basic
                    // commands.
                    say("250 ok\r\n");
                } else if (line.starts_with("RCPT")) {
                    say(refuseRecipient ? "550 no such user\r\n" : "250 ok\r\n");
                } else if (line == "DATA") {
                    inData = true;
                    say("354 go on\r\n");
                } else if (line == "QUIT") {
                    say("221 bye\r\n");
                    close(client);
                    return;
                } else {
                    say("502 not here\r\n");
                }
            }
        }
        // Reached when the client hangs up without QUIT.
        close(client);
    }

    bool refuseRecipient;
    int listener = -1;
    int port = 0;
    std::thread thread;
};

TEST(Mail, IsHandedToTheServerWithItsHeadersAndBody) {
    MailDrop drop;
    SendMail({.url = drop.Url(), .from = "orvane@example.org"},
             {.to = "ann@example.org", .subject = "Your code", .body = "Code: 1234\n\n.hidden\nBye"});
    EXPECT_THAT(drop.conversation, HasSubstr("MAIL FROM:<orvane@example.org>"));
    EXPECT_THAT(drop.conversation, HasSubstr("RCPT TO:<ann@example.org>"));
    EXPECT_THAT(drop.conversation, HasSubstr("Subject: Your code\r\n"));
    // The empty line parts the headers from the body. An undoubled dot at the start of a line
    // could be taken for the end of the mail.
    EXPECT_THAT(drop.conversation, HasSubstr("\r\n\r\nCode: 1234\r\n\r\n..hidden\r\nBye\r\n.\r\n"))
        << "the body's lines end in CR LF, and a leading dot is doubled";
}

TEST(Mail, ARefusalOrABadAddressThrowsWithTheReason) {
    {
        // The block ends this server, and joins its thread, before the other cases begin.
        MailDrop drop(true);
        EXPECT_THROW(SendMail({.url = drop.Url(), .from = "o@example.org"}, {.to = "nobody@example.org"}), Error);
    }
    EXPECT_THROW(SendMail({.url = "smtp://127.0.0.1:1", .from = "o@example.org"},
                          {.to = "ann@example.org\r\nBcc: eve@example.org"}),
                 Error);
    EXPECT_THROW(SendMail({.url = "https://example.org", .from = "o@example.org"}, {.to = "a@example.org"}), Error);
    // Catches by hand because the message is checked as well as the type.
    try {
        SendMail({.url = "smtp://127.0.0.1:1", .from = "o@example.org", .timeout = std::chrono::seconds(5)},
                 {.to = "ann@example.org"});
        ADD_FAILURE() << "nobody listens on port 1";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("did not take the mail"));
    }
}

}  // namespace
}  // namespace engine
