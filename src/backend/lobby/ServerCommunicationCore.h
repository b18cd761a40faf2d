#pragma once

#include "common/Prelude.h"
#include "engine/core/records/JsonRecord.h"
#include "engine/http/WebRequest.h"

namespace Quendral::Orvane::Platform {

template <class T>
using OnSuccess = Delegate<void(const T&)>;
/// Receives the error in words for a user.
using OnFailure = Delegate<void(const std::string&)>;

/// Sends requests with the sign-in token, logs them, and reads their replies into records. Each request calls one of
/// its two callbacks, in a later frame; either may be empty. There is no retry.
class ServerCommunicationCore : public Component {
public:
    /// For callers that poll. It stays readable for as long as it is held.
    class PlatformRequest {
    public:
        /// True once the callback has run.
        bool isDone() const { return !webRequest || _isDone; }
        /// Says only that the server answered with success: the reply may still have been unreadable.
        bool success() const { return result() == HttpResult::Success; }
        HttpResult result() const { return webRequest ? webRequest->Result() : HttpResult::InProgress; }
        float uploadProgress() const { return webRequest ? webRequest->UploadProgress() : 0; }
        float downloadProgress() const { return webRequest ? webRequest->DownloadProgress() : 0; }
        /// Nothing for a DELETE.
        std::optional<std::string> GetResponseText() const;

        std::string url;
        std::optional<Form> form;
        std::optional<std::string> authorization_token;
        Shared<WebRequest> webRequest;
        bool _isDone = false;
    };

    using Request = Shared<PlatformRequest>;

    template <class T>
    Request SendRequest(std::string url, OnSuccess<T> onSuccess, OnFailure onFailure) {
        return Send("GET", std::move(url), std::nullopt, ReaderFor(onSuccess), onFailure);
    }
    template <class T>
    Request SendPostRequest(std::string url, Form form, OnSuccess<T> onSuccess, OnFailure onFailure) {
        return Send("POST", std::move(url), std::move(form), ReaderFor(onSuccess), onFailure);
    }
    template <class T>
    Request SendPutRequest(std::string url, Form form, OnSuccess<T> onSuccess, OnFailure onFailure) {
        return Send("PUT", std::move(url), std::move(form), ReaderFor(onSuccess), onFailure);
    }
    /// The form is not sent, and `onSuccess` gets an empty record.
    template <class T>
    Request SendDeleteRequest(std::string url, Form form, OnSuccess<T> onSuccess, OnFailure onFailure) {
        return Send("DELETE", std::move(url), std::move(form), ReaderFor(onSuccess), onFailure);
    }
    /// A GET that is sent when the routine is run, and whose callback has run when the routine ends.
    template <class T>
    Routine SendCoroutineRequest(std::string url, OnSuccess<T> onSuccess, OnFailure onFailure) {
        co_await Run(Create("GET", std::move(url), std::nullopt), ReaderFor(onSuccess), onFailure);
    }

    /// All guests share one token, so the server tells them apart by this. It is secret, and new in every run.
    static const std::string& GuestId();

    /// Goes with every request created from now on.
    std::optional<std::string> authorization_token;

protected:
    /// In place of an address: the request fails without being sent.
    static constexpr std::string_view refusedAddress = "(refused)";

private:
    /// Reads a reply, or makes an empty record for null, and gives the call that delivers it. Throws if it does not
    /// fit.
    using Reader = std::function<std::function<void()>(const Json& reply)>;

    template <class T>
    static Reader ReaderFor(OnSuccess<T> onSuccess) {
        return [onSuccess](const Json& reply) -> std::function<void()> {
            if (reply.IsNull()) return [onSuccess] { onSuccess(T{}); };
            if constexpr (requires { T::FromJson(reply); }) {
                return [onSuccess, record = T::FromJson(reply)] { onSuccess(record); };
            } else {
                return [onSuccess, record = engine::JsonRecord::Read<T>(reply)] { onSuccess(record); };
            }
        };
    }

    Request Create(std::string method, std::string url, std::optional<Form> form) const;
    Request Send(std::string method, std::string url, std::optional<Form> form, Reader read, OnFailure onFailure);
    Routine Run(Request request, Reader read, OnFailure onFailure);
    std::function<void()> Outcome(const PlatformRequest& request, const Reader& read, const OnFailure& onFailure) const;
};

/// The body with the values of its tokens, access keys and invite codes replaced. It need not be well-formed.
std::string MaskSecrets(std::string body);

}  // namespace Quendral::Orvane::Platform
