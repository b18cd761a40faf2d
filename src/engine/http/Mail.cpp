#include "engine/http/Mail.h"

#include <curl/curl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <memory>

#include "engine/core/Error.h"
#include "engine/http/Url.h"

namespace engine {
namespace {

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

/// Headers, then the body with every line ending in CR LF, as the wire wants it.
std::string Compose(const MailServer& server, const Mail& mail) {
    std::string text = fmt::format(
        "Date: {:%a, %d %b %Y %H:%M:%S} +0000\r\nFrom: <{}>\r\nTo: <{}>\r\nSubject: {}\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n",
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()), server.from, mail.to, mail.subject);
    for (std::size_t start = 0; start < mail.body.size();) {
        const std::size_t end = std::min(mail.body.find('\n', start), mail.body.size());
        std::string_view line(mail.body.data() + start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        text.append(line).append("\r\n");
        start = end + 1;
    }
    return text;
}

struct Upload {
    std::string text;
    std::size_t sent = 0;

    static std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* self) {
        auto& upload = *static_cast<Upload*>(self);
        const std::size_t n = std::min(size * count, upload.text.size() - upload.sent);
        std::copy_n(upload.text.data() + upload.sent, n, buffer);
        upload.sent += n;
        return n;
    }
};

}  // namespace

void SendMail(const MailServer& server, const Mail& mail) {
    if (HoldsLineBreak(server.from) || HoldsLineBreak(mail.to) || HoldsLineBreak(mail.subject))
        throw Error("A mail's address or subject holds a line break");
    const bool secure = server.url.starts_with("smtps://");
    if (!secure && !server.url.starts_with("smtp://"))
        throw Error("\"{}\" is not an smtp or smtps address", server.url);
    // The address reads like an http one after its scheme; only its host is wanted here.
    const auto url = Url::Parse("http" + server.url.substr(server.url.find("://")));
    if (!url) throw Error("\"{}\" is not an smtp or smtps address", server.url);

    const std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) throw Error("Mail cannot be sent: libcurl did not start");
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipients(
        curl_slist_append(nullptr, fmt::format("<{}>", mail.to).c_str()), curl_slist_free_all);
    Upload upload{Compose(server, mail)};
    char error[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, server.url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(server.timeout.count()));
    const bool loopback = IsLoopback(url->host);
    curl_easy_setopt(handle, CURLOPT_USE_SSL, loopback ? CURLUSESSL_TRY : CURLUSESSL_ALL);
    if (server.certificateFile) curl_easy_setopt(handle, CURLOPT_CAINFO, server.certificateFile->c_str());
    if (server.user) curl_easy_setopt(handle, CURLOPT_USERNAME, server.user->c_str());
    if (server.password) curl_easy_setopt(handle, CURLOPT_PASSWORD, server.password->c_str());
    const std::string from = fmt::format("<{}>", server.from);
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &Upload::Read);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK)
        throw Error("The mail server did not take the mail: {}", error[0] ? error : curl_easy_strerror(code));
}

}  // namespace engine
