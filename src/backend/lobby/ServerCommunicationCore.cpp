/*
 * Carries a request from address to callback. `Send` has `Create` build and log it, then starts
 * `Run`, which adds the sign-in headers, waits for the answer and has `Outcome` turn it into a
 * single call to either the reader's delivery or the failure callback. `SendCoroutineRequest`
 * takes the same path without `Send`. Bodies pass through `MaskSecrets` before they are logged.
 */
#include "backend/lobby/ServerCommunicationCore.h"

#include "engine/core/Log.h"
#include "engine/core/storage/Hash.h"

namespace Quendral::Orvane::Platform {
namespace {

constexpr std::string_view unparsable = "Failed to parse response data.";

const Static<std::string> guestId;

/// The position of the quote that closes the text starting at `from`, or the end.
std::size_t EndOfText(std::string_view body, std::size_t from) {
    while (from < body.size() && body[from] != '"') from += body[from] == '\\' ? 2 : 1;
    // An escape skips two characters, so a body cut off after a backslash can step past its end;
    // the clamp brings that back.
    return std::min(from, body.size());
}

void MaskMember(std::string& body, std::string_view key) {
    for (std::size_t at = 0; (at = body.find(key, at)) != body.npos;) {
        at += key.size();
        const std::size_t value = body.find_first_not_of(": \t\r\n", at);
        // Without a colon in between, the match was itself a value, as in `["invite_code", 5]`,
        // and nothing is replaced.
        if (value == body.npos || !Contains(std::string_view(body).substr(at, value - at), ":")) continue;
        const bool quoted = body[value] == '"';
        const std::size_t start = quoted ? value + 1 : value;
        // A quoted value keeps its quotes: `"invite_code": "a\"b"` becomes `"invite_code": "***"`.
        // An unquoted one ends before the next `,`, `}` or `]`, or with the body.
        const std::size_t end =
            quoted ? EndOfText(body, start) : std::min(body.find_first_of(",}]", start), body.size());
        body.replace(start, end - start, "***");
    }
}

}  // namespace

std::string MaskSecrets(std::string body) {
    // The quotes belong to the key, so `"old_auth_token"` does not match.
    for (const char* key : {R"("auth_token")", R"("asset_bundle_access_key")", R"("invite_code")"})
        MaskMember(body, key);
    return body;
}

std::optional<std::string> ServerCommunicationCore::PlatformRequest::GetResponseText() const {
    if (!webRequest || webRequest->Method() == "DELETE") return std::nullopt;
    return webRequest->Body();
}

const std::string& ServerCommunicationCore::GuestId() {
    if (guestId().empty()) guestId() = ToHex(SecretBytes(16));
    return guestId();
}

ServerCommunicationCore::Request ServerCommunicationCore::Create(std::string method, std::string url,
                                                                 std::optional<Form> form) const {
    if (method == "GET") {
        Log::Info("Sending Get Request URL: {}", url);
    } else {
        Log::Info("Sending {} Request to URL: {}", method, url);
    }
    auto request = std::make_shared<PlatformRequest>(PlatformRequest{url, std::move(form), authorization_token});
    // Must be worked out before `method` is moved from below. A DELETE keeps its form on the
    // request for callers to read, but hands an empty one to the web request.
    const bool sendsForm = request->form && method != "DELETE";
    request->webRequest = std::make_shared<WebRequest>(std::move(method), url, sendsForm ? *request->form : Form());
    if (url == refusedAddress) request->webRequest->Abort("This identifier is not valid");
    return request;
}

ServerCommunicationCore::Request ServerCommunicationCore::Send(std::string method, std::string url,
                                                               std::optional<Form> form, Reader read,
                                                               OnFailure onFailure) {
    const Request request = Create(std::move(method), std::move(url), std::move(form));
    StartRoutine(Run(request, std::move(read), std::move(onFailure)));
    return request;
}

Routine ServerCommunicationCore::Run(Request request, Reader read, OnFailure onFailure) {
    if (request->authorization_token) {
        request->webRequest->SetHeader("Authorization", "Token " + *request->authorization_token);
        request->webRequest->SetHeader("X-Guest-Id", GuestId());
    }
    co_await request->webRequest->Send();
    // `Outcome` only picks the call; the callback itself runs in here, outside the `try` that
    // covers parsing, so its own exceptions are not taken for an unreadable reply. `_isDone`
    // follows, so pollers see the callback's effects.
    Guarded(this, Outcome(*request, read, onFailure));
    request->_isDone = true;
}

std::function<void()> ServerCommunicationCore::Outcome(const PlatformRequest& request, const Reader& read,
                                                       const OnFailure& onFailure) const {
    // Copies both values, because the returned call outlives this method.
    const auto failure = [&](std::string text) { return [onFailure, text] { onFailure(text); }; };
    const WebRequest& web = *request.webRequest;
    const auto body = request.GetResponseText();
    if (!request.success()) {
        const std::string logged =
            web.Status() ? fmt::format("{} (HTTP {})", web.ErrorText(), web.Status()) : web.ErrorText();
        if (web.Status() == 404) {
            Log::Warning("{}", logged);
        } else {
            Log::Error("{}", logged);
        }
        if (!IsEmpty(body)) Log::Info("{}", MaskSecrets(*body));
        return failure(web.ErrorText());
    }
    if (!body) {
        Log::Info("Result: SUCCESS (without body)");
        return read(Json());
    }

    Log::Info("{}", MaskSecrets(*body));
    try {
        // A blank body and a literal `null` both end up in the failure below, whereas a DELETE has
        // already succeeded above with a null reply.
        const Json reply = Trim(*body).empty() ? Json() : Json::Parse(*body, "reply");
        if (!reply.IsNull()) return read(reply);
    } catch (const Error& error) {
        Log::Exception(error, this);
        return failure(error.what());
    }
    Log::Error("{}", unparsable);
    return failure(std::string(unparsable));
}

}  // namespace Quendral::Orvane::Platform
