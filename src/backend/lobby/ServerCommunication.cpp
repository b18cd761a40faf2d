#include "backend/lobby/ServerCommunication.h"

#include "engine/core/Log.h"
#include "engine/core/records/JsonRecord.h"

namespace Quendral::Orvane::Lobby {
namespace {

using engine::JsonRecord;

constexpr std::string_view API_GET_SESSIONS = "sessions/";
constexpr std::string_view API_GET_ORG_SESSIONS = "sessions/?org_id={0}";
constexpr std::string_view API_POST_JOIN_SESSION = "sessions/join";
constexpr std::string_view API_POST_NEW_SESSION = "sessions/new";
constexpr std::string_view API_POST_KEEP_ALIVE = "sessions/keep_alive";
constexpr std::string_view API_POST_LEAVE_SESSION = "sessions/leave";

template <class T>
T ReadReply(const std::string& body) {
    return JsonRecord::Read<T>(Json::Parse(body, "reply"));
}

template <>
std::string ReadReply(const std::string& body) {
    const std::string message = Trim(body).starts_with('{') ? ReadReply<ApiMessage>(body).message : "";
    return message.empty() ? body : message;
}

}  // namespace

void ServerCommunication::Describe(Type<ServerCommunication>& type) {
    type.Field("ServerBaseURL", &ServerCommunication::ServerBaseURL);
    type.Field("TestBaseURL", &ServerCommunication::TestBaseURL);
    type.Field("useTestURL", &ServerCommunication::useTestURL);
}

template <class T>
void ServerCommunication::Send(std::string_view path, std::optional<Form> form, OnSuccess<T> onSuccess,
                               OnFailure onFailure) {
    if (!isDone()) throw Error("You tried to send another request before the last one has finished.");
    const std::string url = BaseURL() + std::string(path);
    Log::Info("Sending {} Request URL: {}", form ? "Post" : "Get", url);
    _isDone = false;
    webRequest = form ? WebRequest::Post(url, *form) : WebRequest::Get(url);
    Run(std::move(onSuccess), std::move(onFailure));
}

// A task, not a routine: deactivating the object must not leave the client busy for ever.
template <class T>
Task<> ServerCommunication::Run(OnSuccess<T> onSuccess, OnFailure onFailure) {
    co_await webRequest->Send();
    std::optional<T> reply;
    std::string error = webRequest->ErrorText();
    if (!webRequest->Succeeded()) {
        Log::Error("{} (HTTP {})", error, webRequest->Status());
    } else {
        Log::Info("{}", webRequest->Body());
        try {
            reply = ReadReply<T>(webRequest->Body());
        } catch (const Error& unreadable) {
            Log::Exception(unreadable, this);
            error = unreadable.what();
        }
    }
    Guarded(this, [&] { reply ? onSuccess(*reply) : onFailure(error); });
    _isDone = true;
}

void ServerCommunication::GetSessions(OnSuccess<SessionList> onSuccess, OnFailure onFailure, int org_id) {
    const std::string path = org_id == -1 ? std::string(API_GET_SESSIONS) : fmt::format(API_GET_ORG_SESSIONS, org_id);
    Send(path, std::nullopt, onSuccess, onFailure);
}

void ServerCommunication::PostNewSessionRequest(OnSuccess<ClientInfo> onSuccess, OnFailure onFailure,
                                                std::string room_name, std::string title, int org_id) {
    Form form;
    form.Add("room_name", std::move(room_name)).Add("title", std::move(title));
    if (org_id != -1) form.Add("org_id", std::to_string(org_id));
    Send(API_POST_NEW_SESSION, form, onSuccess, onFailure);
}

void ServerCommunication::PostJoinSessionRequest(OnSuccess<ClientInfo> onSuccess, OnFailure onFailure,
                                                 std::string session_code) {
    Send(API_POST_JOIN_SESSION, Form().Add("session_code", std::move(session_code)), onSuccess, onFailure);
}

void ServerCommunication::PostKeepAliveRequest(OnSuccess<std::string> onSuccess, OnFailure onFailure, int client_id) {
    Send(API_POST_KEEP_ALIVE, Form().Add("client_id", std::to_string(client_id)), onSuccess, onFailure);
}

void ServerCommunication::PostLeaveSessionRequest(OnSuccess<std::string> onSuccess, OnFailure onFailure,
                                                  int client_id) {
    Send(API_POST_LEAVE_SESSION, Form().Add("client_id", std::to_string(client_id)), onSuccess, onFailure);
}

}  // namespace Quendral::Orvane::Lobby
