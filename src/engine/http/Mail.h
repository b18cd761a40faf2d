#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

/// Where outgoing mail is handed over, e.g. "smtps://mail.example.org" or "smtp://mail.example.org:587".
/// TLS is required (implicit for smtps, STARTTLS for smtp) unless the host is loopback, so that the password never
/// crosses the network in clear.
struct MailServer {
    std::string url;
    std::string from;  ///< The sender's address, as in "orvane@example.org".
    std::optional<std::string> user, password;
    std::optional<std::string> certificateFile;  ///< Trusted in place of the system's authorities.
    std::chrono::seconds timeout{20};
};

struct Mail {
    std::string to;
    std::string subject;
    std::string body;  ///< Plain UTF-8 text; lines may end in "\n".
};

/// Delivers one mail, blocking the calling thread for up to the server's timeout; any thread may call it.
/// Throws `Error` with the mail server's or the connection's reason when it is not accepted, and for addresses or
/// a subject that hold a line break.
void SendMail(const MailServer& server, const Mail& mail);

}  // namespace engine
